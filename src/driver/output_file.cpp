// output_file.cpp: output files that a failed run never damages.
//
// A regular file (or a name that does not exist yet) is written under a
// temporary name in the same directory and renamed onto its name only
// after the whole run has succeeded.  So a failed run, whatever stopped
// it, leaves the previous file as it was and never leaves a half-written
// one behind for make to take as up to date.  Anything that is not a
// regular file (a device, a pipe, a terminal) is written straight through
// and is never removed or replaced.  A symbolic link to a regular file
// stays a link: the file it names is the one replaced.
//
// The generator's three outputs (scanner, header, tables) are the records
// of this file.  Filter processes are copies of the generator and inherit
// them, so only the process that opened a record commits or discards it.
// A run stopped by a signal (SIGHUP, SIGINT, SIGTERM) removes its
// temporary files as it goes.
//
// The inputs (specification files or standard input, and the skeleton
// file) are noted at start-up; an output that is the same file as one of
// them is refused before anything is written.
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vorndef.h"

struct output_file scanner_output, header_output, tables_output;

static struct output_file *const all_outputs[] = {&scanner_output, &header_output,
						  &tables_output};

static char **noted_inputs;
static int num_noted_inputs;

void note_input_files(char **files, int count)
{
	noted_inputs = files;
	num_noted_inputs = count;
}

static bool same_file(const struct stat &a, const struct stat &b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/* Only inputs that hold data (regular files) can be destroyed by writing
 * them; "-" and no file at all mean standard input. */
static bool is_input(const struct stat &out)
{
	struct stat in;
	bool read_stdin = num_noted_inputs == 0;
	for (int i = 0; i < num_noted_inputs; ++i) {
		if (strcmp(noted_inputs[i], "-") == 0)
			read_stdin = true;
		else if (stat(noted_inputs[i], &in) == 0 && S_ISREG(in.st_mode) &&
			 same_file(in, out))
			return true;
	}
	if (read_stdin && fstat(0, &in) == 0 && S_ISREG(in.st_mode) && same_file(in, out))
		return true;
	return skelname && stat(skelname, &in) == 0 && S_ISREG(in.st_mode) &&
	       same_file(in, out);
}

void refuse_input_as_output(const char *name)
{
	struct stat out;
	if (name && stat(name, &out) == 0 && is_input(out))
		lerrsf(_("refusing to overwrite input file %s"), name);
}

/* "dir/.base.XXXXXX" beside target, for mkstemp. */
static char *temp_name_beside(const char *target)
{
	const char *slash = strrchr(target, '/');
	size_t dir_len = slash ? static_cast<size_t>(slash - target) + 1 : 0;
	size_t len = strlen(target) + 9;
	char *temp = static_cast<char *>(allocate_array(static_cast<int>(len), 1));
	snprintf(temp, len, "%.*s.%s.XXXXXX", static_cast<int>(dir_len), target,
		 target + dir_len);
	return temp;
}

/* The mode a new file of that name gets: the existing file's permissions,
 * else those the umask leaves. */
static mode_t mode_for(const struct stat *existing)
{
	if (existing)
		return existing->st_mode & 0777;
	mode_t mask = umask(0);
	umask(mask);
	return 0666 & ~mask;
}

static int open_temp_for(struct output_file *of, const char *target,
			 const struct stat *existing)
{
	/* A write-protected file stays protected, as when it is opened. */
	if (existing && access(target, W_OK) != 0)
		return -1;
	of->temp = temp_name_beside(target);
	int fd = mkstemp(of->temp);
	if (fd == -1) {
		int reason = errno;
		vorn_free(of->temp);
		of->temp = nullptr;
		errno = reason;
		return -1;
	}
	fchmod(fd, mode_for(existing));
	/* The owner too, where the system lets us (root replacing someone
	 * else's file); elsewhere the new file is simply ours. */
	if (existing)
		(void) !fchown(fd, existing->st_uid, existing->st_gid);
	of->target = copy_string(target);
	return fd;
}

static int open_straight_through(const char *name)
{
	return open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

static bool owned_here(const struct output_file *of)
{
	return of->name && of->owner == getpid();
}

/* An interrupted run is a failed run: its filter stages stop and its
 * temporary files go.  Only async-signal-safe calls here. */
static void discard_and_die(int sig)
{
	filter_stop_chain(output_chain);
	for (struct output_file *of : all_outputs)
		if (owned_here(of) && of->temp)
			unlink(of->temp);
	signal(sig, SIG_DFL);
	raise(sig);
}

/* A signal the run was started with ignored stays ignored. */
static void discard_on_interrupts()
{
	static bool installed = false;
	if (installed)
		return;
	installed = true;
	static const int interrupts[] = {SIGHUP, SIGINT, SIGTERM};
	for (int sig : interrupts) {
		struct sigaction old;
		if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
			signal(sig, discard_and_die);
	}
}

int output_file_open(struct output_file *of, const char *name)
{
	discard_on_interrupts();
	of->name = copy_string(name);
	of->owner = getpid();

	struct stat st, lst;
	int fd;
	if (stat(name, &st) != 0) {
		/* A link to nothing: creating its file is left to the system. */
		bool dangling = lstat(name, &lst) == 0 && S_ISLNK(lst.st_mode);
		fd = dangling ? open_straight_through(name) : open_temp_for(of, name, nullptr);
	} else if (!S_ISREG(st.st_mode)) {
		fd = open_straight_through(name);
	} else if (lstat(name, &lst) == 0 && S_ISLNK(lst.st_mode)) {
		char resolved[PATH_MAX];
		fd = realpath(name, resolved) ? open_temp_for(of, resolved, &st)
					      : open_straight_through(name);
	} else {
		fd = open_temp_for(of, name, &st);
	}
	if (fd != -1)
		fcntl(fd, F_SETFD, FD_CLOEXEC);
	return fd;
}

const char *commit_output_files()
{
	for (struct output_file *of : all_outputs) {
		if (!owned_here(of) || !of->temp)
			continue;
		if (rename(of->temp, of->target) != 0)
			return of->name;
		vorn_free(of->temp);
		of->temp = nullptr;
	}
	return nullptr;
}

void discard_output_files()
{
	for (struct output_file *of : all_outputs) {
		if (!owned_here(of) || !of->temp)
			continue;
		unlink(of->temp);
		vorn_free(of->temp);
		of->temp = nullptr;
	}
}
