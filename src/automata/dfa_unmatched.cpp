// dfa_unmatched.cpp: for a rule that can never be matched, the earlier
// rule that takes its matches, so that the warning can name it.
//
// A DFA state accepts the lowest-numbered rule among the accepting NFA
// states of its set.  A rule that never wins lies in the sets of some
// states all the same (unless its pattern matches nothing); the rule those
// states accept instead is the one to name.  The first such state in
// number order decides: states are made in order of the input's length, so
// it is the shortest text on which the earlier rule takes over.  One pass
// over every state's set serves all the unmatched rules.  Under REJECT
// every rule in a set counts as matched, so there is nothing to name.
#include "vorndef.h"

std::vector<int> rules_matching_instead()
{
	std::vector<int> instead(static_cast<size_t>(num_rules) + 1, 0);
	if (reject)
		return instead;
	for (int ds = 1; ds <= lastdfa; ++ds) {
		int winner = dfaacc[ds].dfaacc_state;
		if (winner <= 0 || winner > num_rules)
			continue;
		for (int k = 1; k <= dfasiz[ds]; ++k) {
			int rule = accptnum[dss[ds][k]];
			if (rule > 0 && rule <= num_rules && !rule_useful[rule] &&
			    instead[static_cast<size_t>(rule)] == 0)
				instead[static_cast<size_t>(rule)] = winner;
		}
	}
	return instead;
}
