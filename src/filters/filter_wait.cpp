// filter_wait.cpp: reaping the stages of an output chain.
//
// The process that started a chain waits for every stage before it ends,
// and the run fails if any stage did.  Each failure is told once, by the
// process best placed to tell it:
//  - a stage of our own (a copy of the generator) that exits non-zero has
//    already printed why;
//  - a stage killed by SIGPIPE stopped because the stage after it stopped
//    reading; that other stage is the one to tell about;
//  - an external program may fail without a word, so the reaper names it
//    and how it ended, unless a stage of our own has already told of a
//    failure (the header tee tells of the same program failing on the
//    header stream);
//  - a program that could not be started is told as such;
//  - a stream that reached the line-directive filter cut short (an m4
//    that ended early, even with exit status 0) is told as the failure of
//    the stage before that filter, unless that stage's own failure is.
// A run that has failed for its own reasons stops its stages and does not
// report on them (see the exit point in run.cpp).  When the last stage
// itself was killed by SIGPIPE, the reader of the output stopped reading
// (vorn -t | head): nothing is told, and the run ends the way any writer
// into a closed pipe does.
#include <csignal>
#include <sys/wait.h>

#include "vorndef.h"

static struct filter *stage_of(struct filter *chain, pid_t pid)
{
	for (struct filter *f = chain; f; f = f->next)
		if (f->pid == pid)
			return f;
	return nullptr;
}

static bool ended_well(int status)
{
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static const char *stage_name(const struct filter *f)
{
	return f->argv ? f->argv[0] : program_name;
}

static bool got_cut_input(const struct filter *f)
{
	return !f->argv && WIFEXITED(f->status) && WEXITSTATUS(f->status) == FILTER_INPUT_CUT;
}

/* Whether the failure of stage f is still to be told: not a consequence
 * of a later stage's failure, and not already told by the stage itself. */
static bool untold(const struct filter *f)
{
	if (f->pid <= 0 || ended_well(f->status))
		return false;
	if (WIFSIGNALED(f->status))
		return WTERMSIG(f->status) != SIGPIPE;
	return f->argv != nullptr || got_cut_input(f);
}

/* writer: the stage before f. */
static void tell_failure(const struct filter *f, const struct filter *writer)
{
	char msg[MAXLINE];
	int status = f->status;
	if (got_cut_input(f)) {
		snprintf(msg, sizeof msg, _("%s did not process all of its input"),
			 writer ? stage_name(writer) : program_name);
	} else if (WIFSIGNALED(status)) {
		snprintf(msg, sizeof msg, _("%s terminated by signal %d"), stage_name(f),
			 WTERMSIG(status));
	} else if (WEXITSTATUS(status) == FILTER_EXEC_FAILED) {
		snprintf(msg, sizeof msg, _("exec of %s failed"), stage_name(f));
		report_run_internal(msg);
		return;
	} else {
		snprintf(msg, sizeof msg, _("%s failed with exit status %d"), stage_name(f),
			 WEXITSTATUS(status));
	}
	report_run_error(nullptr, msg);
}

static bool own_stage_told(struct filter *chain)
{
	for (struct filter *f = chain; f; f = f->next)
		if (f->pid > 0 && !f->argv && WIFEXITED(f->status) && WEXITSTATUS(f->status) != 0 &&
		    !got_cut_input(f))
			return true;
	return false;
}

static bool ended_by_sigpipe(const struct filter *f)
{
	return f->pid > 0 && WIFSIGNALED(f->status) && WTERMSIG(f->status) == SIGPIPE;
}

bool filter_output_closed(const struct filter *chain)
{
	if (!chain)
		return false;
	while (chain->next)
		chain = chain->next;
	return ended_by_sigpipe(chain);
}

/* One message is enough: the first stage whose failure is untold.  When
 * the output's reader stopped reading, nothing is told (run.cpp). */
static void report_failed_stages(struct filter *chain)
{
	if (own_stage_told(chain) || filter_output_closed(chain))
		return;
	const struct filter *writer = nullptr;
	for (struct filter *f = chain; f; writer = f, f = f->next)
		if (untold(f)) {
			tell_failure(f, writer);
			return;
		}
}

bool filter_wait_chain(struct filter *chain, bool report)
{
	bool all_ok = true;
	int status;
	pid_t pid;
	while ((pid = wait(&status)) > 0) {
		if (struct filter *f = stage_of(chain, pid))
			f->status = status;
		if (!ended_well(status))
			all_ok = false;
	}
	if (!all_ok && report)
		report_failed_stages(chain);
	return all_ok;
}
