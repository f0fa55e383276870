// nfa.cpp: Thompson construction and set simulation.
#include "nfa.h"

namespace difftest {

namespace {

/* '.' under utf8: every scalar value, newline too or not. */
std::shared_ptr<const CpBits> any_character(bool newline)
{
	auto make = [](bool with_newline) {
		auto any = std::make_shared<CpBits>();
		for (int32_t c = 0; c < kCodePoints; ++c)
			if (is_scalar(c) && (with_newline || c != '\n'))
				any->set(static_cast<size_t>(c));
		return std::shared_ptr<const CpBits>(std::move(any));
	};
	// Both sets are built on the first call and then shared, so the walk over all code points is
	// not repeated for each dot in a pattern.
	static const std::shared_ptr<const CpBits> dot = make(false), dot_all = make(true);
	return newline ? dot_all : dot;
}

} // namespace

Nfa::Nfa(const Node &pattern, const Defs &defs, int csize, const Node *tail,
	const Reading &reading)
	: reading_(reading)
{
	Fragment f = build(pattern, defs, csize);
	if (tail) {
		Fragment t = build(*tail, defs, csize);
		// Pattern and tail live in the same states_ vector, so one epsilon edge is enough to join
		// them.
		add_eps(f.end, t.start);
		f.end = t.end;
	}
	start_ = f.start;
	final_ = f.end;
}

int Nfa::add_state()
{
	states_.emplace_back();
	return static_cast<int>(states_.size()) - 1;
}

// Slot 0 is filled first, then slot 1; a third edge would overwrite the second. Every fragment is
// therefore returned with a free slot in its end state, which the caller uses to link what
// follows.
void Nfa::add_eps(int from, int to)
{
	State &s = states_[from];
	(s.eps[0] < 0 ? s.eps[0] : s.eps[1]) = to;
}

Nfa::Fragment Nfa::build_set(const ByteSet &set)
{
	int a = add_state(), b = add_state();
	states_[a].on = set;
	states_[a].next = b;
	return {a, b};
}

Nfa::Fragment Nfa::build_code_point(int32_t cp)
{
	Fragment f = build_set(ByteSet());
	states_[f.start].cp = cp;
	return f;
}

Nfa::Fragment Nfa::build_code_points(std::shared_ptr<const CpBits> set)
{
	Fragment f = build_set(ByteSet());
	states_[f.start].cps = std::move(set);
	return f;
}

/* Under utf8 a transition takes the character cp, else the byte. */
bool Nfa::takes(const State &s, unsigned char byte, int32_t cp) const
{
	if (!reading_.utf8)
		return s.on.test(byte);
	if (s.cps)
		return s.cps->test(static_cast<size_t>(cp));
	// States that only carry epsilon edges keep cp at -1 and must take nothing.
	return s.cp >= 0 && same_character(cp, s.cp, reading_);
}

// Every round gets its own copy of kid. For x{2,4} two copies stand in a row, then two more, each
// behind a fork that can skip to last; x{0,0} is just start linked to last and matches the empty
// text.
Nfa::Fragment Nfa::build_repeat(const Node &kid, int lo, int hi, const Defs &defs, int csize)
{
	int start = add_state(), end = start;
	for (int i = 0; i < lo; ++i) {
		Fragment k = build(kid, defs, csize);
		add_eps(end, k.start);
		end = k.end;
	}
	// The loop both begins and ends at join, so it can be left after zero or more rounds. Join
	// spends one epsilon slot on the loop and keeps the other for the caller.
	if (hi < 0) {
		Fragment k = build(kid, defs, csize);
		int join = add_state();
		add_eps(end, join);
		add_eps(join, k.start);
		add_eps(k.end, join);
		return {start, join};
	}
	int last = add_state();
	for (int i = lo; i < hi; ++i) {
		Fragment k = build(kid, defs, csize);
		int fork = add_state();
		add_eps(end, fork);
		add_eps(fork, k.start);
		add_eps(fork, last);
		end = k.end;
	}
	add_eps(end, last);
	return {start, last};
}

Nfa::Fragment Nfa::build(const Node &n, const Defs &defs, int csize)
{
	auto one = [&](int c) {
		if (reading_.utf8)
			return build_code_point(c);
		ByteSet set;
		// A character at or above csize leaves the set empty: the transition exists but is never
		// taken, so that branch cannot match.
		if (c < csize)
			set.set(c);
		return build_set(set);
	};
	switch (n.kind) {
	case NodeKind::Byte: return one(n.byte);
	case NodeKind::CodePoint: return one(n.cps.front());
	case NodeKind::Dot:
	case NodeKind::DotAll: {
		if (reading_.utf8)
			return build_code_points(any_character(n.kind == NodeKind::DotAll));
		ByteSet set;
		for (int c = 0; c < csize; ++c)
			set.set(c);
		if (n.kind == NodeKind::Dot)
			set.reset('\n');
		return build_set(set);
	}
	case NodeKind::Class:
		if (reading_.utf8)
			return build_code_points(class_codepoints(n.cls, reading_));
		return build_set(class_members(n.cls, csize));
	case NodeKind::Quoted:
	case NodeKind::CpQuoted:
	case NodeKind::Seq: {
		Fragment f{add_state(), 0};
		// Starting with end equal to start makes an empty sequence or an empty quoted text match
		// the empty string.
		f.end = f.start;
		size_t count = n.kind == NodeKind::Quoted ? n.text.size()
			: n.kind == NodeKind::CpQuoted ? n.cps.size() : n.kids.size();
		for (size_t i = 0; i < count; ++i) {
			Fragment k = n.kind == NodeKind::Quoted
				? one(static_cast<unsigned char>(n.text[i]))
				: n.kind == NodeKind::CpQuoted ? one(n.cps[i])
				: build(n.kids[i], defs, csize);
			add_eps(f.end, k.start);
			f.end = k.end;
		}
		return f;
	}
	case NodeKind::Alt: {
		int start = add_state(), end = add_state();
		/* A chain of forks: each state has at most two epsilon edges. */
		int fork = start;
		for (size_t i = 0; i < n.kids.size(); ++i) {
			Fragment k = build(n.kids[i], defs, csize);
			add_eps(k.end, end);
			if (i + 1 == n.kids.size()) {
				add_eps(fork, k.start);
			} else {
				int next = add_state();
				add_eps(fork, k.start);
				add_eps(fork, next);
				fork = next;
			}
		}
		return {start, end};
	}
	case NodeKind::Star: return build_repeat(n.kids[0], 0, -1, defs, csize);
	case NodeKind::Plus: return build_repeat(n.kids[0], 1, -1, defs, csize);
	case NodeKind::Opt: return build_repeat(n.kids[0], 0, 1, defs, csize);
	case NodeKind::Repeat:
		return build_repeat(n.kids[0], n.lo, n.exact ? n.lo : n.hi, defs, csize);
	// A definition is expanded in place at each use, as one group, so definitions must not refer
	// to each other in a cycle.
	case NodeKind::Ref: return build(defs[n.ref].pattern, defs, csize);
	}
	return build_set(ByteSet());
}

// The set serves as its own work list and grows during the loop, hence the index instead of an
// iterator. On entry in_set must mark exactly the members of set.
void Nfa::close(std::vector<int> &set, std::vector<char> &in_set) const
{
	for (size_t i = 0; i < set.size(); ++i)
		for (int e : states_[set[i]].eps)
			if (e >= 0 && !in_set[e]) {
				in_set[e] = 1;
				set.push_back(e);
			}
}

// Advances all live states together and records p whenever the final state is among them. For a+
// on "aab" from 0 it returns 1 and 2. The start must not lie beyond the end of text.
std::vector<size_t> Nfa::match_ends(const std::string &text, size_t from) const
{
	std::vector<size_t> ends;
	std::vector<char> in_set(states_.size(), 0);
	std::vector<int> set{start_};
	in_set[start_] = 1;
	for (size_t p = from;; ++p) {
		close(set, in_set);
		if (in_set[final_])
			ends.push_back(p);
		if (p == text.size())
			break;
		unsigned char c = static_cast<unsigned char>(text[p]);
		Decoded unit{c, 1, true};
		if (reading_.utf8)
			unit = decode_utf8(text, p);
		if (!unit.ok)
			break;
		std::vector<int> next;
		// Marks of the old set are cleared before any target is marked, or a state live in both
		// steps would be dropped from the new set.
		for (int s : set)
			in_set[s] = 0;
		for (int s : set) {
			int t = states_[s].next;
			if (t >= 0 && takes(states_[s], c, unit.cp) && !in_set[t]) {
				in_set[t] = 1;
				next.push_back(t);
			}
		}
		if (next.empty())
			break;
		set.swap(next);
		// The loop header adds the last 1: a three-byte character at 4 moves p to 6 here and to 7
		// for the next round.
		p += unit.length - 1;
	}
	return ends;
}

bool Nfa::matches_empty() const
{
	std::vector<size_t> ends = match_ends(std::string(), 0);
	return !ends.empty();
}

} // namespace difftest
