// output_file_signals.cpp: a run ended by a signal is a failed run.
//
// Every signal whose default action ends the process, other than those
// that report a fault of the program itself (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS, whose core dumps and sanitizer reports
// must stay as they are), first stops the filter stages and removes the
// temporary files and the private directory of table text, then ends the
// process as the signal would have.  A signal the run was started with
// ignored stays ignored.  The filter chain ignores SIGPIPE in the
// generator once it runs (see filter.cpp); before, a SIGPIPE is handled as
// the others are.
//
// A file exists from the moment its system call returns, and a signal
// that arrived meanwhile is delivered right then, before the caller has
// noted the file where the handler looks.  So the signals wait while a
// temporary file or directory is made and noted (hold_fatal_signals).
#include <csignal>
#include <unistd.h>

#include "vorndef.h"

namespace {

const int fatal_signals[] = {
	SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
	SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGPOLL
	SIGPOLL,
#endif
#ifdef SIGPWR
	SIGPWR,
#endif
#ifdef SIGSTKFLT
	SIGSTKFLT,
#endif
};

/* Only async-signal-safe calls here. */
void discard_and_die(int sig)
{
	filter_stop_chain(output_chain);
	discard_temporaries_now();
	table_text_remove_files();
	signal(sig, SIG_DFL);
	raise(sig);
}

sigset_t held_signals, mask_before_hold;

} // namespace

void hold_fatal_signals()
{
	sigemptyset(&held_signals);
	for (int sig : fatal_signals)
		sigaddset(&held_signals, sig);
	sigprocmask(SIG_BLOCK, &held_signals, &mask_before_hold);
}

void release_fatal_signals()
{
	sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

void discard_outputs_on_fatal_signals()
{
	static bool installed = false;
	if (installed)
		return;
	installed = true;
	for (int sig : fatal_signals) {
		struct sigaction old;
		if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
			signal(sig, discard_and_die);
	}
}
