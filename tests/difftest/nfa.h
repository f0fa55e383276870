// nfa.h: the reference model's automaton for one pattern.
//
// A Thompson automaton over bytes, simulated directly: the model never
// builds a DFA, so it shares no construction with the generator.
#ifndef DIFFTEST_NFA_H
#define DIFFTEST_NFA_H

#include <string>
#include <vector>

#include "pattern.h"

namespace difftest {

class Nfa {
public:
	/* The automaton of a pattern, characters limited to csize; tail,
	 * when given, is matched right after the pattern. */
	Nfa(const Node &pattern, const Defs &defs, int csize, const Node *tail = nullptr);

	/* Every end p (from <= p <= text.size()) such that text[from, p)
	 * matches, in increasing order. */
	std::vector<size_t> match_ends(const std::string &text, size_t from) const;

	bool matches_empty() const;

private:
	struct State {
		ByteSet on;          /* the characters of the transition */
		int next = -1;       /* its target */
		int eps[2] = {-1, -1};
	};
	struct Fragment {
		int start, end;
	};

	int add_state();
	Fragment build(const Node &n, const Defs &defs, int csize);
	Fragment build_set(const ByteSet &set);
	Fragment build_repeat(const Node &kid, int lo, int hi, const Defs &defs, int csize);
	void add_eps(int from, int to);
	void close(std::vector<int> &set, std::vector<char> &in_set) const;

	std::vector<State> states_;
	int start_ = -1, final_ = -1;
};

} // namespace difftest

#endif
