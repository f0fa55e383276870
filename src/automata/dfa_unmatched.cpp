// dfa_unmatched.cpp: for a rule that can never be matched, the earlier
// rules that take its matches, so that the warning can name them.
//
// A DFA state accepts the lowest-numbered rule among the accepting NFA
// states of its set.  A rule that never wins lies in the sets of some
// states all the same (unless its pattern matches nothing); each rule
// those states accept instead takes some of its text.  Several may share
// it (`a`, `b` and then `[ab]`), so every one is collected, in rule order.
// One pass over every state's set serves all the unmatched rules.  Under
// REJECT every rule in a set counts as matched, so there is nothing to
// name.
#include <set>

#include "vorndef.h"

std::vector<std::vector<int>> rules_matching_instead()
{
	std::vector<std::vector<int>> instead(static_cast<size_t>(num_rules) + 1);
	if (reject)
		return instead;
	std::vector<std::set<int>> winners(static_cast<size_t>(num_rules) + 1);
	for (int ds = 1; ds <= lastdfa; ++ds) {
		int winner = dfaacc[ds].dfaacc_state;
		if (winner <= 0 || winner > num_rules)
			continue;
		for (int k = 1; k <= dfasiz[ds]; ++k) {
			int rule = accptnum[dss[ds][k]];
			if (rule > 0 && rule <= num_rules && !rule_useful[rule])
				winners[static_cast<size_t>(rule)].insert(winner);
		}
	}
	for (size_t rule = 1; rule < winners.size(); ++rule)
		instead[rule].assign(winners[rule].begin(), winners[rule].end());
	return instead;
}
