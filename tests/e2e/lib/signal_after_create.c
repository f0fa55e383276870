/* signal_after_create.c: a preloaded library that sends the process
 * SIGUSR1 the moment a temporary file or directory has been made, before
 * the caller has had a chance to note it anywhere.  A signal that arrives
 * from outside while the system call is under way is delivered at that
 * very point too; this makes the moment certain.
 *
 * VORN_SIGNAL_AFTER names the call: "mkstemp", "mkdtemp", "fopen" (an
 * fopen for writing of a name that contains "vorn-tables-"), or "truncate"
 * (an open that empties an existing file without creating one: the start
 * of a copy into an existing output).  Each call signals once per
 * process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int signalled;

static void signal_after(const char *call)
{
	const char *wanted = getenv("VORN_SIGNAL_AFTER");
	if (!signalled && wanted && strcmp(wanted, call) == 0) {
		signalled = 1;
		raise(SIGUSR1);
	}
}

int mkstemp(char *name)
{
	int (*real)(char *) = (int (*)(char *)) dlsym(RTLD_NEXT, "mkstemp");
	int fd = real(name);
	if (fd != -1)
		signal_after("mkstemp");
	return fd;
}

char *mkdtemp(char *name)
{
	char *(*real)(char *) = (char *(*)(char *)) dlsym(RTLD_NEXT, "mkdtemp");
	char *made = real(name);
	if (made)
		signal_after("mkdtemp");
	return made;
}

FILE *fopen(const char *name, const char *mode)
{
	FILE *(*real)(const char *, const char *) =
		(FILE *(*)(const char *, const char *)) dlsym(RTLD_NEXT, "fopen");
	FILE *file = real(name, mode);
	if (file && mode[0] == 'w' && strstr(name, "vorn-tables-"))
		signal_after("fopen");
	return file;
}

static int open_and_signal(const char *real_name, const char *name, int flags, va_list args)
{
	int (*real)(const char *, int, ...) =
		(int (*)(const char *, int, ...)) dlsym(RTLD_NEXT, real_name);
	mode_t mode = (flags & O_CREAT) ? (mode_t) va_arg(args, int) : 0;
	int fd = real(name, flags, mode);
	if (fd != -1 && (flags & O_TRUNC) && !(flags & O_CREAT))
		signal_after("truncate");
	return fd;
}

int open(const char *name, int flags, ...)
{
	va_list args;
	va_start(args, flags);
	int fd = open_and_signal("open", name, flags, args);
	va_end(args);
	return fd;
}

int open64(const char *name, int flags, ...)
{
	va_list args;
	va_start(args, flags);
	int fd = open_and_signal("open64", name, flags, args);
	va_end(args);
	return fd;
}
