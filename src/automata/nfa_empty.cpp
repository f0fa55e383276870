// nfa_empty.cpp: whether a machine can match the empty text.
//
// A state's own symbol is read when the state is left, so the final state
// of a machine counts too: the machine matches the empty text when an
// all-epsilon path leads from its start to its final state, both ends
// included.
#include <vector>

#include "vorndef.h"

bool machine_matches_empty(int mach)
{
	std::vector<bool> seen(static_cast<size_t>(lastnfa) + 1, false);
	std::vector<int> pending{mach};
	seen[mach] = true;
	while (!pending.empty()) {
		int state = pending.back();
		pending.pop_back();
		if (transchar[state] != EPSILON_SYMBOL)
			continue;
		if (state == finalst[mach])
			return true;
		for (int target : {trans1[state], trans2[state]}) {
			if (target != 0 && !seen[target]) {
				seen[target] = true;
				pending.push_back(target);
			}
		}
	}
	return false;
}
