// dfa_limit.cpp: a bound on the subset construction.
//
// A few characters of pattern can ask for a DFA whose states are counted
// in millions ("a+[[:alpha:]]{3000}" remembers where each of the last 3000
// letters was an "a"), and the construction would then run until the
// machine's memory is gone.  Every new state is counted here: past
// max_dfa_states the run stops with a message that names the limit and
// the option that raises it.  No specification written by hand comes near
// the default; the large ones of the test suite have some tens of
// thousands of states.  Under -v a long construction says how far it has
// come, every DFA_PROGRESS_STEP states.
#include <cerrno>
#include <climits>

#include "vorndef.h"

int max_dfa_states = DEFAULT_MAX_DFA_STATES;

namespace {

constexpr int DFA_PROGRESS_STEP = 100000;

[[noreturn]] void report_dfa_limit()
{
	char msg[MAXLINE];
	snprintf(msg, sizeof msg,
		 _("the patterns need a DFA of more than %d states; a pattern such as "
		   "x+[a-z]{1000} makes one state for every mix of letters it must remember"),
		 max_dfa_states);
	vornerror_with_hint(msg, _("--max-dfa-states=N (or %option max-dfa-states=\"N\") "
				   "raises the limit"));
}

} // namespace

void set_max_dfa_states(const char *value)
{
	char *end;
	errno = 0;
	long n = strtol(value, &end, 10);
	if (end == value || *end != '\0' || errno == ERANGE || n < 1 || n > INT_MAX)
		lerrsf(_("max-dfa-states must be a positive number, not \"%s\""), value);
	max_dfa_states = static_cast<int>(n);
}

void count_new_dfa_state(int states)
{
	if (states > max_dfa_states)
		report_dfa_limit();
	if (printstats && states % DFA_PROGRESS_STEP == 0)
		fprintf(stderr, _("%s: %d DFA states so far, %d NFA states in their sets\n"),
			program_name, states, totnst);
}
