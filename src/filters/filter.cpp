// filter.cpp: the chain of output filters.
//
// The generator never writes the scanner file itself: it writes to
// standard output, and standard output is the head of a chain of filter
// processes joined by pipes.  A filter is either an in-process function
// run in a forked child or an external program started with execvp.
// filter_apply_chain starts the chain from its far end, so every stage is
// a child of the process that starts the chain (which therefore can reap
// them all), and each child inherits as its standard output the input of
// the stage forked just before it, the last stage writing to the standard
// output the caller had before.
//
// A stage that dies leaves its writer facing a pipe without a reader.
// The process that starts a chain ignores SIGPIPE, so such a write fails
// as an ordinary write error instead of killing the generator before it
// can reach its exit path; the stages themselves run with the default
// action, so a stage whose successor died ends quietly and the message
// that counts is the one about the stage that failed first.
//
// Each record remembers the process of its stage, in the process that
// started it only (a child forgets the stages it inherited), so that
// process can stop its stages (filter_stop_chain) and tell which of them
// failed when it reaps them (filter_wait.cpp).  A child in which an
// external program cannot be started exits with FILTER_EXEC_FAILED and
// leaves the message to the process that reaps it.
//
// Owns output_chain, the chain built by the option checks.
#include <csignal>
#include <cstdarg>
#include <unistd.h>

#if __has_include(<stdio_ext.h>)
#include <stdio_ext.h>
#endif

#include "vorndef.h"

struct filter *output_chain = nullptr;

/* Room for arguments is added this many entries at a time. */
static constexpr int ARGV_GROWTH = 8;

static void append_to_chain(struct filter *chain, struct filter *f)
{
	if (!chain)
		return;
	while (chain->next)
		chain = chain->next;
	chain->next = f;
}

struct filter *filter_create_ext(struct filter *chain, const char *cmd, ...)
{
	struct filter *f = static_cast<struct filter *>(vorn_alloc(sizeof *f));
	if (!f)
		vornerror(_("vorn_alloc failed (f) in filter_create_ext"));
	memset(f, 0, sizeof *f);
	append_to_chain(chain, f);

	int room = ARGV_GROWTH;
	f->argv = static_cast<const char **>(vorn_alloc(sizeof(char *) * (room + 1)));
	if (!f->argv)
		vornerror(_("vorn_alloc failed (f->argv) in filter_create_ext"));
	f->argv[f->argc++] = cmd;

	va_list ap;
	va_start(ap, cmd);
	while (const char *arg = va_arg(ap, const char *)) {
		if (f->argc >= room) {
			room += ARGV_GROWTH;
			f->argv = static_cast<const char **>(
				vorn_realloc(f->argv, sizeof(char *) * (room + 1)));
			if (!f->argv) {
				va_end(ap);
				vornerror(_("vorn_alloc failed (f->argv) in filter_create_ext"));
			}
		}
		f->argv[f->argc++] = arg;
	}
	va_end(ap);
	f->argv[f->argc] = nullptr;
	return f;
}

struct filter *filter_create_int(struct filter *chain,
				 int (*filter_func)(struct filter *), void *extra)
{
	struct filter *f = static_cast<struct filter *>(vorn_alloc(sizeof *f));
	if (!f)
		vornerror(_("vorn_alloc failed in filter_create_int"));
	memset(f, 0, sizeof *f);
	f->filter_func = filter_func;
	f->extra = extra;
	append_to_chain(chain, f);
	return f;
}

int filter_truncate(struct filter *chain, int max_len)
{
	if (!chain)
		return 0;
	int kept = 1;
	while (chain->next && kept < max_len) {
		chain = chain->next;
		++kept;
	}
	chain->next = nullptr;
	return kept;
}

static void discard_input_buffer(FILE *stream)
{
#if __has_include(<stdio_ext.h>)
	__fpurge(stream);
#else
	fpurge(stream);
#endif
}

/* In the child: the pipe's read end becomes standard input.  The stdin
 * stream may still hold text the generator had read ahead from its own
 * input (the specification, when it comes from standard input); that text
 * is discarded so the filter reads only what arrives through the pipe. */
static void connect_child_input(int pipes[2])
{
	close(pipes[1]);
	clearerr(stdin);
	if (dup2(pipes[0], 0) == -1)
		vornfatal(_("dup2(pipes[0],0)"));
	close(pipes[0]);
	fseek(stdin, 0, SEEK_CUR);
	discard_input_buffer(stdin);
}

/* A stage starts with the default actions for the signals the chain
 * relies on, and owns no stages of its own yet. */
static void reset_child_state(struct filter *chain)
{
	signal(SIGPIPE, SIG_DFL);
	signal(SIGTERM, SIG_DFL);
	sigset_t term;
	sigemptyset(&term);
	sigaddset(&term, SIGTERM);
	sigprocmask(SIG_UNBLOCK, &term, nullptr);
	for (struct filter *f = chain; f; f = f->next)
		f->pid = 0;
	diagnostics_enter_child();
}

/* A filter that finished its work leaves with _exit: the child is a copy
 * of the generator, and a normal process exit would flush or resynchronise
 * the stdio streams it inherited (the specification file among them),
 * which belong to the generator.  Besides 0 and -1 a filter function may
 * return an exit code that the reaper turns into a message
 * (FILTER_INPUT_CUT). */
[[noreturn]] static void run_filter_child(struct filter *chain)
{
	reset_child_state(chain);
	if (chain->filter_func) {
		int result = chain->filter_func(chain);
		if (result == -1)
			vornfatal(_("filter_func failed"));
		_exit(result);
	}
	execvp(chain->argv[0], const_cast<char *const *>(chain->argv));
	_exit(FILTER_EXEC_FAILED);
}

static void connect_parent_output(int pipes[2])
{
	close(pipes[0]);
	if (dup2(pipes[1], 1) == -1)
		vornfatal(_("dup2(pipes[1],1)"));
	close(pipes[1]);
	fseek(stdout, 0, SEEK_CUR);
}

bool filter_apply_chain(struct filter *chain)
{
	if (!chain)
		return true;

	filter_apply_chain(chain->next);

	fflush(stdout);
	diagnostics_before_fork();
	fflush(stderr);

	int pipes[2];
	if (pipe(pipes) == -1)
		vornerror(_("pipe failed"));
	pid_t pid = fork();
	if (pid == -1)
		vornerror(_("fork failed"));

	if (pid == 0) {
		connect_child_input(pipes);
		run_filter_child(chain);
	}

	signal(SIGPIPE, SIG_IGN);
	chain->pid = pid;
	chain->status = 0;
	connect_parent_output(pipes);
	return true;
}

/* From the far end: a stage must be gone before the one feeding it, or it
 * could still take that one's end as the end of its input. */
void filter_stop_chain(struct filter *chain)
{
	if (!chain)
		return;
	filter_stop_chain(chain->next);
	if (chain->pid > 0)
		kill(chain->pid, SIGTERM);
}
