// dfa_world.h: the worlds of the subset construction's unit tests.
//
// A test builds rules straight from the NFA constructors (no scanner
// involved), numbers the equivalence classes as the input phase does and
// runs ntod() with full tables, whose rows of yy_nxt it reads back from
// the generated text.  The model beside it is a plain simulation of NFA
// sets: compare_with_model runs every string up to length 5 over {a, b, c}
// through both, and the accepting rule (or the whole accepting set with
// REJECT) must agree at every step.
#ifndef VORN_DFA_WORLD_H
#define VORN_DFA_WORLD_H

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "vorndef.h"

namespace dfa_world {

template <typename T>
inline void fresh_array(T **array, int size)
{
	vorn_free(*array);
	*array = static_cast<T *>(allocate_array(size, sizeof(T)));
}

/* Members of each class as the rules meant them, kept for the model. */
inline std::vector<std::bitset<256>> class_members;
inline std::vector<bool> class_negated;

inline void reset_world(bool with_ecs, int size = 256)
{
	csize = size;
	useecs = with_ecs;
	fulltbl = 1;
	fullspd = 0;
	reject = 0;
	trace = 0;
	gentables = 1;
	tablesext = 0;
	long_align = 0;
	backing_up_report = 0;
	backing_up_file = nullptr;
	variable_trailing_context_rules = 0;
	utf8 = 0;
	linenum = 1;

	maximum_mns = MAXIMUM_MNS;
	current_mns = INITIAL_MNS;
	for (int **a : {&firstst, &lastst, &finalst, &transchar, &trans1, &trans2,
			&accptnum, &assoc_rule, &state_type})
		fresh_array(a, current_mns);
	lastnfa = 0;
	current_state_type = STATE_KIND_NORMAL;

	current_max_rules = INITIAL_MAX_RULES;
	for (int **a : {&rule_type, &rule_linenum, &rule_useful, &rule_has_nl})
		fresh_array(a, current_max_rules);
	num_rules = 0;

	current_max_scs = 40;
	for (int **a : {&scset, &scbol, &scxclu, &sceof})
		fresh_array(a, current_max_scs);
	lastsc = 0;

	current_maxccls = 100;
	current_max_ccl_tbl_size = 500;
	for (int **a : {&cclmap, &ccllen, &cclng, &ccl_has_nl})
		fresh_array(a, current_maxccls);
	fresh_array(&ccltbl, current_max_ccl_tbl_size);
	lastccl = 0;
	class_members.assign(1, {});
	class_negated.assign(1, false);

	current_max_dfas = INITIAL_MAX_DFAS;
	current_max_dfa_size = INITIAL_MAX_DFA_SIZE;
	for (int **a : {&base, &def, &dfasiz, &accsiz, &dhash})
		fresh_array(a, current_max_dfas);
	fresh_array(&dss, current_max_dfas);
	fresh_array(&dfaacc, current_max_dfas);
	vorn_free(nultrans);
	nultrans = nullptr;
	lastdfa = 0;
	num_backing_up = 0;

	current_max_xpairs = 2000;
	fresh_array(&nxt, current_max_xpairs);
	fresh_array(&chk, current_max_xpairs);
	current_max_template_xpairs = 2500;
	fresh_array(&tnxt, current_max_template_xpairs);
	onesp = numprots = numtemps = 0;
	firstprot = 0;
	lastprot = 1;
	tblend = 0;
	buf_init(&yydmap_buf, 1);

	if (useecs) {
		ecgroup[1] = 0;
		for (int i = 2; i <= csize; ++i) {
			ecgroup[i] = i - 1;
			nextecm[i - 1] = i;
		}
		nextecm[csize] = 0;
	} else {
		for (int i = 1; i <= csize; ++i) {
			ecgroup[i] = i;
			nextecm[i] = -32767;
		}
	}
}

inline void add_start_condition()
{
	++lastsc;
	scset[lastsc] = mkstate(EPSILON_SYMBOL);
	scbol[lastsc] = mkstate(EPSILON_SYMBOL);
}

/* A class of the class store, split into equivalence classes the way the
 * grammar does when a pattern uses it. */
inline int make_class(std::vector<int> members, bool negated)
{
	std::sort(members.begin(), members.end(), [](int x, int y) {
		return (x == 0 ? 256 : x) < (y == 0 ? 256 : y);
	});
	int ccl = ++lastccl;
	cclmap[ccl] = ccl == 1 ? 0 : cclmap[ccl - 1] + ccllen[ccl - 1];
	ccllen[ccl] = static_cast<int>(members.size());
	cclng[ccl] = negated;
	std::bitset<256> set;
	for (size_t i = 0; i < members.size(); ++i) {
		ccltbl[cclmap[ccl] + i] = static_cast<unsigned char>(members[i]);
		set.set(members[i]);
	}
	class_members.push_back(set);
	class_negated.push_back(negated);
	if (useecs)
		mkeccl(ccltbl + cclmap[ccl], ccllen[ccl], nextecm, ecgroup, csize, csize);
	return mkstate(-ccl);
}

inline int chr(int c)
{
	return mkstate(c);
}

inline int str(const char *text)
{
	int mach = 0;
	for (const char *p = text; *p; ++p)
		mach = link_machines(mach, chr(static_cast<unsigned char>(*p)));
	return mach;
}

/* Operands are made before the operator, in pattern order, as the
 * grammar makes them (the constructors rely on that for state ranges). */

/* A rule of start condition 1 built by `build` (called after the rule
 * number is opened, so its states belong to the rule). */
inline void add_rule(const std::function<int()> &build, bool anchored = false)
{
	new_rule();
	int mach = build();
	add_accept(mach, num_rules);
	if (anchored)
		scbol[1] = mkbranch(scbol[1], mach);
	else
		scset[1] = mkbranch(scset[1], mach);
}

/* Every character, in every start condition, as the grammar's last rule. */
inline void add_every_character_rule()
{
	new_rule();
	int mach = make_class({}, true);
	add_accept(mach, num_rules);
	for (int sc = 1; sc <= lastsc; ++sc)
		scset[sc] = mkbranch(scset[sc], mach);
}

inline void number_classes()
{
	numecs = useecs ? cre8ecs(nextecm, ecgroup, csize) : csize;
	ecgroup[0] = ecgroup[csize];
	NUL_ec = std::abs(ecgroup[0]);
	if (useecs)
		ccl2ecl();
}

/* Runs ntod() and reads the full table's rows back from its text. */
inline std::vector<std::vector<int>> run_full_table_ntod()
{
	testing::internal::CaptureStdout();
	ntod();
	std::string text = testing::internal::GetCapturedStdout();

	std::smatch head;
	EXPECT_TRUE(std::regex_search(text, head, std::regex(R"(yy_nxt\[\]\[(\d+)\] =)")));
	int numcols = std::stoi(head[1]);
	std::string body = head.suffix();
	body = body.substr(0, body.find("} ;"));
	std::vector<int> values;
	std::regex number(R"(-?\d+)");
	for (auto it = std::sregex_iterator(body.begin(), body.end(), number);
			it != std::sregex_iterator(); ++it)
		values.push_back(std::stoi(it->str()));
	EXPECT_EQ(values.size(), static_cast<size_t>((lastdfa + 1) * numcols));

	std::vector<std::vector<int>> rows;
	for (size_t i = 0; i + numcols <= values.size(); i += numcols)
		rows.emplace_back(values.begin() + i, values.begin() + i + numcols);
	return rows;
}

// ---- the model: plain NFA sets -----------------------------------------

using nfa_set = std::set<int>;

/* NFA states are read after ntod(), whose visit marks must all be gone. */
inline nfa_set closure_of(nfa_set states)
{
	std::vector<int> work(states.begin(), states.end());
	while (!work.empty()) {
		int s = work.back();
		work.pop_back();
		if (transchar[s] != EPSILON_SYMBOL)
			continue;
		for (int t : {trans1[s], trans2[s]})
			if (t != 0 && states.insert(t).second)
				work.push_back(t);
	}
	return states;
}

inline bool moves_on(int s, int c)
{
	int sym = transchar[s];
	if (sym == EPSILON_SYMBOL)
		return false;
	if (sym >= 0)
		return sym == c;
	return class_members[-sym].test(c) != class_negated[-sym];
}

inline nfa_set step(const nfa_set &states, int c)
{
	nfa_set next;
	for (int s : states)
		if (moves_on(s, c))
			next.insert(trans1[s]);
	return closure_of(next);
}

inline std::vector<int> accepting_numbers(const nfa_set &states)
{
	std::vector<int> acc;
	for (int s : states)
		if (accptnum[s] != 0)
			acc.push_back(accptnum[s]);
	std::sort(acc.begin(), acc.end());
	return acc;
}

inline std::vector<int> dfa_accepting_numbers(int ds)
{
	if (reject) {
		const int *set = dfaacc[ds].dfaacc_set;
		if (!set)
			return {};
		return std::vector<int>(set + 1, set + accsiz[ds] + 1);
	}
	if (dfaacc[ds].dfaacc_state == 0)
		return {};
	return {dfaacc[ds].dfaacc_state};
}

/* Walks every string up to length 5 over {a, b, c} through both. */
inline void compare_with_model(const std::vector<std::vector<int>> &rows)
{
	int numcols = static_cast<int>(rows[0].size());
	std::function<void(const std::string &, const nfa_set &, int)> walk =
		[&](const std::string &input, const nfa_set &states, int ds) {
			SCOPED_TRACE("input \"" + input + "\"");
			std::vector<int> want = accepting_numbers(states);
			if (!reject && !want.empty())
				want.resize(1);
			ASSERT_EQ(dfa_accepting_numbers(ds), want);
			if (input.size() == 5)
				return;
			for (char c : {'a', 'b', 'c'}) {
				nfa_set next = step(states, c);
				int ec = std::abs(ecgroup[static_cast<int>(c)]);
				ASSERT_LT(ec, numcols);
				int target = rows[ds][ec];
				if (next.empty()) {
					ASSERT_EQ(target, -ds) << "on " << c;
					continue;
				}
				ASSERT_GT(target, 0) << "on " << c;
				walk(input + c, next, target);
			}
		};
	walk("", closure_of({scset[1]}), 1);
}

struct rule_set_case {
	const char *name;
	std::vector<std::function<int()>> rules;
};

inline std::vector<rule_set_case> rule_set_cases()
{
	return {
		{"abc", {[] { return str("abc"); }}},
		{"a|b", {[] { int a = chr('a'); return mkor(a, chr('b')); }}},
		{"a|a", {[] { int a = chr('a'); return mkor(a, chr('a')); }}},
		{"(ab)*c", {[] { int ab = mkclos(str("ab")); return link_machines(ab, chr('c')); }}},
		{"a+b?", {[] { int a = mkposcl(chr('a')); return link_machines(a, mkopt(chr('b'))); }}},
		{"[ab]{2,3}", {[] { return mkrep(make_class({'a', 'b'}, false), 2, 3); }}},
		{"a{3,}", {[] { return mkrep(chr('a'), 3, UNBOUNDED_REPEAT); }}},
		{"c{3}", {[] { int c = chr('c'); return link_machines(c, copysingl(c, 2)); }}},
		{"(a|bc){1,3}", {[] {
			int a = chr('a');
			int alt = mkor(a, str("bc"));
			return mkrep(alt, 1, 3);
		}}},
		{"(a*b){2,}", {[] {
			int a = mkclos(chr('a'));
			return mkrep(link_machines(a, chr('b')), 2, UNBOUNDED_REPEAT);
		}}},
		{"[^a]b", {[] { int na = make_class({'a'}, true); return link_machines(na, chr('b')); }}},
		{"priority: ab, a*, [a-c]+", {
			[] { return str("ab"); },
			[] { return mkclos(chr('a')); },
			[] { return mkposcl(make_class({'a', 'b', 'c'}, false)); },
		}},
		{"(a|ab)(c|bcd)", {[] {
			int a = chr('a');
			int head = mkor(a, str("ab"));
			int c = chr('c');
			return link_machines(head, mkor(c, str("bcd")));
		}}},
	};
}

inline void build_rule_set(const rule_set_case &c, bool with_ecs)
{
	reset_world(with_ecs);
	add_start_condition();
	for (const auto &rule : c.rules)
		add_rule(rule);
	add_every_character_rule();
	number_classes();
}

} // namespace dfa_world

#endif
