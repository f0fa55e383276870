// dfa_test.cpp: the subset construction against a brute-force NFA model.
//
// Each case builds rules straight from the NFA constructors (no scanner
// involved), numbers the equivalence classes as the input phase does and
// runs ntod() with full tables.  The rows of yy_nxt are read back from the
// generated text; then every string up to length 5 over {a, b, c} is run
// through both the DFA and a plain simulation of the NFA sets, and the
// accepting rule (or the whole accepting set with REJECT) must agree at
// every step.  Further tests check the start-state numbering, the NUL
// table and the backing-up report.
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

namespace {

template <typename T>
void fresh_array(T **array, int size)
{
	vorn_free(*array);
	*array = static_cast<T *>(allocate_array(size, sizeof(T)));
}

/* Members of each class as the rules meant them, kept for the model. */
std::vector<std::bitset<256>> class_members;
std::vector<bool> class_negated;

void reset_world(bool with_ecs, int size = 256)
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

void add_start_condition()
{
	++lastsc;
	scset[lastsc] = mkstate(EPSILON_SYMBOL);
	scbol[lastsc] = mkstate(EPSILON_SYMBOL);
}

/* A class of the class store, split into equivalence classes the way the
 * grammar does when a pattern uses it. */
int make_class(std::vector<int> members, bool negated)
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

int chr(int c)
{
	return mkstate(c);
}

int str(const char *text)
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
void add_rule(const std::function<int()> &build, bool anchored = false)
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
void add_every_character_rule()
{
	new_rule();
	int mach = make_class({}, true);
	add_accept(mach, num_rules);
	for (int sc = 1; sc <= lastsc; ++sc)
		scset[sc] = mkbranch(scset[sc], mach);
}

void number_classes()
{
	numecs = useecs ? cre8ecs(nextecm, ecgroup, csize) : csize;
	ecgroup[0] = ecgroup[csize];
	NUL_ec = std::abs(ecgroup[0]);
	if (useecs)
		ccl2ecl();
}

/* Runs ntod() and reads the full table's rows back from its text. */
std::vector<std::vector<int>> run_full_table_ntod()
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
nfa_set closure_of(nfa_set states)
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

bool moves_on(int s, int c)
{
	int sym = transchar[s];
	if (sym == EPSILON_SYMBOL)
		return false;
	if (sym >= 0)
		return sym == c;
	return class_members[-sym].test(c) != class_negated[-sym];
}

nfa_set step(const nfa_set &states, int c)
{
	nfa_set next;
	for (int s : states)
		if (moves_on(s, c))
			next.insert(trans1[s]);
	return closure_of(next);
}

std::vector<int> accepting_numbers(const nfa_set &states)
{
	std::vector<int> acc;
	for (int s : states)
		if (accptnum[s] != 0)
			acc.push_back(accptnum[s]);
	std::sort(acc.begin(), acc.end());
	return acc;
}

std::vector<int> dfa_accepting_numbers(int ds)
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
void compare_with_model(const std::vector<std::vector<int>> &rows)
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

std::vector<rule_set_case> rule_set_cases()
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

void build_rule_set(const rule_set_case &c, bool with_ecs)
{
	reset_world(with_ecs);
	add_start_condition();
	for (const auto &rule : c.rules)
		add_rule(rule);
	add_every_character_rule();
	number_classes();
}

} // namespace

// ---- the DFA agrees with the NFA ------------------------------------------

TEST(DfaTest, FullTableMatchesTheNfaModel)
{
	for (bool with_ecs : {true, false}) {
		for (bool with_reject : {false, true}) {
			for (const auto &c : rule_set_cases()) {
				SCOPED_TRACE(testing::Message() << c.name << (with_ecs ? " -Ce" : "")
					<< (with_reject ? " REJECT" : ""));
				build_rule_set(c, with_ecs);
				reject = with_reject;
				auto rows = run_full_table_ntod();
				ASSERT_FALSE(rows.empty());
				compare_with_model(rows);
				for (int s = 1; s <= lastnfa; ++s)
					ASSERT_GE(trans1[s], 0) << "visit mark left on " << s;
			}
		}
	}
}

// ---- numbering and the rows' fixed columns --------------------------------

TEST(DfaTest, StartStatesAndEndOfBufferState)
{
	build_rule_set({"abc", {[] { return str("abc"); }}}, true);
	auto rows = run_full_table_ntod();
	/* One condition without "^" rules still gets two start states: the
	 * second one's seed is the branch state made last. */
	EXPECT_EQ(dss[2][dfasiz[2]], lastnfa);
	EXPECT_EQ(end_of_buffer_state, 3);
	/* Only the state after "ab" counts; the end-of-buffer state never. */
	EXPECT_EQ(num_backing_up, 1);
	EXPECT_EQ(dfasiz[3], 0);
	ASSERT_GT(rows.size(), 4u);
	EXPECT_TRUE(std::all_of(rows[0].begin(), rows[0].end(),
		[](int v) { return v == 0; }));
	for (int ds = 1; ds <= lastdfa; ++ds) {
		SCOPED_TRACE(ds);
		EXPECT_EQ(rows[ds][0], ds == 3 ? -3 : 3);
	}
	EXPECT_EQ(numecs + 1, static_cast<int>(rows[0].size()));
}

TEST(DfaTest, TwoConditionsNumberTheirStartStatesInPairs)
{
	reset_world(true);
	fulltbl = 0;
	add_start_condition();
	add_start_condition();
	add_rule([] { return str("ab"); });
	add_rule([] { return chr('b'); }, true);
	add_every_character_rule();
	number_classes();
	ntod();
	EXPECT_EQ(end_of_buffer_state, 5);
	/* Seeds: scset[1], bol branch of 1, scset[2], bol branch of 2. */
	EXPECT_TRUE(std::binary_search(dss[1] + 1, dss[1] + dfasiz[1] + 1, scset[1]));
	EXPECT_TRUE(std::binary_search(dss[3] + 1, dss[3] + dfasiz[3] + 1, scset[2]));
	EXPECT_GT(dfasiz[2], dfasiz[1]);
	EXPECT_EQ(jamstate, lastdfa + 1);
}

TEST(DfaTest, FastTablesHaveNoEndOfBufferState)
{
	build_rule_set({"abc", {[] { return str("abc"); }}}, true);
	fulltbl = 0;
	fullspd = 1;
	ntod();
	EXPECT_GT(dfasiz[3], 0);
	EXPECT_EQ(base[0], 1);
	EXPECT_EQ(num_backing_up, 1);
}

// ---- the NUL table ------------------------------------------------------------

TEST(DfaTest, NulTableDecision)
{
	struct {
		const char *name;
		bool ecs, full, nul_rule;
		bool expect_table;
	} const cases[] = {
		{"no ecs: NUL is the last class", false, true, false, true},
		{"ecs, NUL shares a class", true, true, false, false},
		{"ecs, NUL alone, 3 classes, full", true, true, true, false},
		{"ecs, NUL alone, compressed", true, false, true, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		reset_world(c.ecs);
		fulltbl = c.full;
		add_start_condition();
		add_rule([] { return chr('a'); });
		if (c.nul_rule)
			add_rule([] { return chr(0); });
		add_every_character_rule();
		number_classes();
		testing::internal::CaptureStdout();
		ntod();
		testing::internal::GetCapturedStdout();
		EXPECT_EQ(nultrans != nullptr, c.expect_table);
	}
}

TEST(DfaTest, PowerOfTwoClassesUseTheNulTableInFullTables)
{
	/* 'a', NUL and the rest: with 'b' split off too there are 4 classes. */
	reset_world(true);
	add_start_condition();
	add_rule([] { return str("ab"); });
	add_rule([] { return chr(0); });
	add_every_character_rule();
	number_classes();
	ASSERT_EQ(numecs, 4);
	ASSERT_EQ(ecgroup[0], 4);
	auto rows = run_full_table_ntod();
	ASSERT_NE(nultrans, nullptr);
	EXPECT_EQ(rows[0].size(), 4u);
	/* The start state moves on NUL only through the NUL table. */
	EXPECT_GT(nultrans[1], 0);
	int after_a = rows[1][std::abs(ecgroup[int{'a'}])];
	ASSERT_GT(after_a, 0);
	EXPECT_EQ(nultrans[after_a], 0);
}

// ---- backing up ---------------------------------------------------------------

TEST(DfaTest, BackingUpReportForAbc)
{
	build_rule_set({"abc", {[] { return str("abc"); }}}, true);
	backing_up_report = 1;
	backing_up_file = tmpfile();
	ASSERT_NE(backing_up_file, nullptr);
	auto rows = run_full_table_ntod();
	EXPECT_EQ(num_backing_up, 1);

	int after_a = rows[1][std::abs(ecgroup[int{'a'}])];
	int after_ab = rows[after_a][std::abs(ecgroup[int{'b'}])];
	std::string expected = "State #" + std::to_string(after_ab) +
		" is non-accepting -\n"
		" associated rule line numbers:\n"
		"\t1\n"
		" out-transitions: [ c ]\n"
		" jam-transitions: EOF [ \\000-b  d-\\377 ]\n"
		"\n";

	rewind(backing_up_file);
	std::string report;
	for (int ch; (ch = getc(backing_up_file)) != EOF;)
		report += static_cast<char>(ch);
	fclose(backing_up_file);
	backing_up_file = nullptr;
	backing_up_report = 0;
	EXPECT_EQ(report, expected);
}

TEST(DfaTest, RulesAreMarkedUseful)
{
	reset_world(true);
	add_start_condition();
	add_rule([] { return chr('a'); });
	add_rule([] { return chr('a'); });  /* shadowed by the first */
	add_every_character_rule();
	number_classes();
	run_full_table_ntod();
	EXPECT_TRUE(rule_useful[1]);
	EXPECT_FALSE(rule_useful[2]);
	EXPECT_TRUE(rule_useful[3]);
}

// ---- closure details ----------------------------------------------------------

TEST(DfaTest, SameTargetTwiceIsHashedOnceAndStoredTwice)
{
	reset_world(true);
	add_start_condition();
	add_rule([] { int a = chr('a'); return mkor(a, chr('a')); });
	number_classes();

	int *set = static_cast<int *>(allocate_array(current_max_dfa_size, sizeof(int)));
	set[1] = scset[1];
	int numstates = 1, nacc = 0, hashval = 0;
	int accset[8];
	set = epsclosure(set, &numstates, accset, &nacc, &hashval);

	index_class_members();
	int follow = symfollowset(set, numstates, std::abs(ecgroup[int{'a'}]), set);
	ASSERT_EQ(follow, 2);
	EXPECT_EQ(set[1], set[2]);
	int end = set[1];
	set = epsclosure(set, &follow, accset, &nacc, &hashval);
	EXPECT_EQ(hashval, end);
	EXPECT_EQ(follow, 2);
	EXPECT_EQ(nacc, 1);
	vorn_free(set);
}

// ---- finding existing states ------------------------------------------------------

namespace {

/* snstods() on a copy of the set, whose members stand for NFA states;
 * returns the state, negated if new. */
int look_up(std::vector<int> set)
{
	lastnfa = std::max(lastnfa, *std::max_element(set.begin(), set.end()));
	int hash = 0;
	for (int s : std::set<int>(set.begin(), set.end()))
		hash += s;
	set.insert(set.begin(), 0);
	int accset[1], ds;
	bool made = snstods(set.data(), static_cast<int>(set.size()) - 1, accset, 0,
		hash, &ds);
	return made ? -ds : ds;
}

} // namespace

TEST(DfaTest, LookupComparesEqualHashesInStateOrder)
{
	/* {1,4}, {2,3} and {5} all hash to 5: every state of that hash up to
	 * the match is compared, in number order, and counted as a collision
	 * (same size) or as saved (other size). */
	struct {
		std::vector<int> set;
		int state;  /* negated when new */
		int hshcol, hshsave, dfaeql;
	} const steps[] = {
		{{1, 4}, -1, 0, 0, 0},
		{{2, 3}, -2, 1, 0, 0},
		{{5}, -3, 1, 2, 0},
		{{6}, -4, 1, 2, 0},
		{{3, 2}, 2, 2, 2, 1},
		{{4, 1}, 1, 2, 2, 2},
		{{5}, 3, 2, 4, 3},
		{{2, 2, 3}, -5, 2, 7, 3},
	};
	reset_world(true);
	hshcol = hshsave = dfaeql = 0;
	for (const auto &step : steps) {
		SCOPED_TRACE(testing::Message() << "lookup of set " << step.set[0] << "...");
		EXPECT_EQ(look_up(step.set), step.state);
		EXPECT_EQ(hshcol, step.hshcol);
		EXPECT_EQ(hshsave, step.hshsave);
		EXPECT_EQ(dfaeql, step.dfaeql);
	}
	EXPECT_EQ(std::vector<int>(dss[5] + 1, dss[5] + 4), (std::vector<int>{2, 2, 3}));
}

TEST(DfaTest, LookupFindsEveryStateOfALargeConstruction)
{
	/* Enough states and distinct hashes to grow every array, many of them
	 * sharing a hash.  The second construction numbers the same sets the
	 * other way round, and must not find the first one's states. */
	auto set_of = [](int i) { return std::vector<int>{i % 1000 + 1, i}; };
	for (int round = 0; round < 2; ++round) {
		SCOPED_TRACE(round);
		reset_world(true);
		auto nth = [&](int i) { return set_of(round == 0 ? i : 3001 - i); };
		for (int i = 1; i <= 3000; ++i)
			ASSERT_EQ(look_up(nth(i)), -i);
		for (int i = 3000; i >= 1; --i) {
			std::vector<int> set = nth(i);
			ASSERT_EQ(look_up({set[1], set[0]}), i);
		}
		EXPECT_EQ(look_up({1, 2, 3}), -3001);
	}
}

// ---- the -T dump ------------------------------------------------------------------

TEST(DfaTest, TraceListsEachStatesTransitions)
{
	reset_world(true);
	trace = 1;
	add_start_condition();
	add_rule([] { return chr('a'); });
	add_every_character_rule();
	number_classes();
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	ntod();
	testing::internal::GetCapturedStdout();
	std::string err = testing::internal::GetCapturedStderr();
	trace = 0;

	std::string nfa_head = "\n\n********** beginning dump of nfa with start state " +
		std::to_string(scset[1]) + "\n";
	EXPECT_EQ(err.rfind(nfa_head, 0), 0u) << err;
	size_t dfa_part = err.find("********** end of dump\n\n\nDFA Dump:\n\n");
	ASSERT_NE(dfa_part, std::string::npos);
	EXPECT_EQ(err.substr(dfa_part + 23),
		"\n\nDFA Dump:\n\n"
		"state # 1:\n\t1\t4\n\t2\t5\n"
		"state # 2:\n\t1\t4\n\t2\t5\n"
		"state # 3:\n"
		"state # 4:\n"
		"state # 5:\n");
}

// ---- dangerous trailing context -------------------------------------------------

namespace {

/* The rule a* / a* as the grammar builds it: the head's end is marked, the tail's
 * states are trailing ones. */
void add_variable_trailing_rule(int kind)
{
	new_rule();
	int head = mkclos(chr('a'));
	current_state_type = STATE_KIND_TRAILING;
	int tail = mkclos(chr('a'));
	if (transchar[lastst[tail]] != EPSILON_SYMBOL)
		tail = link_machines(tail, mkstate(EPSILON_SYMBOL));
	mark_beginning_as_normal(tail);
	current_state_type = STATE_KIND_NORMAL;
	add_accept(head, num_rules | YY_TRAILING_HEAD_MASK);
	int mach = link_machines(head, tail);
	add_accept(mach, num_rules);
	rule_type[num_rules] = kind;
	scset[1] = mkbranch(scset[1], mach);
}

} // namespace

TEST(DfaTest, DangerousTrailingContextWarning)
{
	for (int kind : {RULE_KIND_VARIABLE, RULE_KIND_NORMAL}) {
		SCOPED_TRACE(kind);
		reset_world(true);
		reject = 1;
		variable_trailing_context_rules = 1;
		nowarn = 0;
		add_start_condition();
		linenum = 7;
		add_variable_trailing_rule(kind);
		add_every_character_rule();
		number_classes();
		testing::internal::CaptureStderr();
		run_full_table_ntod();
		std::string err = testing::internal::GetCapturedStderr();
		bool warned = err.find(":7: warning, dangerous trailing context\n") !=
			std::string::npos;
		EXPECT_EQ(warned, kind == RULE_KIND_VARIABLE) << err;
	}
	variable_trailing_context_rules = 0;
}

// ---- former faults ------------------------------------------------------------------

TEST(DfaTest, RowWhoseOnlyTransitionWentToTheNulTableStaysAlive)
{
	/* Without equivalence classes NUL's class is csize, so the NUL table is
	 * used; the state after "a" moves on NUL alone. */
	reset_world(false);
	fulltbl = 0;
	add_start_condition();
	add_rule([] { int a = chr('a'); return link_machines(a, chr(0)); });
	add_every_character_rule();
	number_classes();
	ntod();
	ASSERT_NE(nultrans, nullptr);

	int nul_state = 0;
	for (int s = 1; s <= lastnfa; ++s)
		if (transchar[s] == 0)
			nul_state = s;
	int after_a = 0;
	for (int ds = 1; ds <= lastdfa; ++ds)
		if (dfasiz[ds] > 0 && dss[ds][1] == nul_state)
			after_a = ds;
	ASSERT_GT(after_a, 0);
	EXPECT_GT(nultrans[after_a], 0);
	/* No entry, the jam default, and a base other than the jam state's,
	 * so that the matcher goes on to read the NUL. */
	EXPECT_EQ(base[after_a], 0);
	EXPECT_EQ(def[after_a], JAM_MARKER);
	for (int i = 1; i <= tblend; ++i)
		ASSERT_NE(chk[i], after_a) << "slot " << i;
}
