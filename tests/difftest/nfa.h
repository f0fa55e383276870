// nfa.h: the reference model's automaton for one pattern.
//
// A Thompson automaton over bytes, simulated directly: the model never
// builds a DFA, so it shares no construction with the generator.  Under
// utf8 its transitions are on code points, and the simulation reads the
// text one well-formed character at a time; it stops at an ill-formed
// sequence, which no pattern matches.
#ifndef DIFFTEST_NFA_H
#define DIFFTEST_NFA_H

#include <memory>
#include <string>
#include <vector>

#include "pattern.h"
#include "utf8_model.h"

namespace difftest {

class Nfa {
public:
	/* The automaton of a pattern, characters limited to csize; tail,
	 * when given, is matched right after the pattern. */
	Nfa(const Node &pattern, const Defs &defs, int csize, const Node *tail = nullptr,
		const Reading &reading = {});

	/* Every end p (from <= p <= text.size()) such that text[from, p)
	 * matches, in increasing order. */
	std::vector<size_t> match_ends(const std::string &text, size_t from) const;

	bool matches_empty() const;

private:
	struct State {
		ByteSet on;          /* the characters of the transition */
		int next = -1;       /* its target */
		int eps[2] = {-1, -1};
		/* utf8: the code point of the transition, or its class */
		int32_t cp = -1;
		std::shared_ptr<const CpBits> cps;
	};
	struct Fragment {
		int start, end;
	};

	int add_state();
	Fragment build(const Node &n, const Defs &defs, int csize);
	Fragment build_set(const ByteSet &set);
	Fragment build_code_point(int32_t cp);
	Fragment build_code_points(std::shared_ptr<const CpBits> set);
	bool takes(const State &s, unsigned char byte, int32_t cp) const;
	Fragment build_repeat(const Node &kid, int lo, int hi, const Defs &defs, int csize);
	void add_eps(int from, int to);
	void close(std::vector<int> &set, std::vector<char> &in_set) const;

	std::vector<State> states_;
	int start_ = -1, final_ = -1;
	Reading reading_;
};

} // namespace difftest

#endif
