// dfa_test.cpp: the subset construction against a brute-force NFA model.
//
// Each case builds rules straight from the NFA constructors and runs
// ntod() with full tables (the worlds and the model are in dfa_world.h);
// every string up to length 5 over {a, b, c} is run through both the DFA
// and a plain simulation of the NFA sets, and the accepting rule (or the
// whole accepting set with REJECT) must agree at every step.  Further
// tests check the start-state numbering, the NUL table and the backing-up
// report.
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

#include "dfa_world.h"
#include "vorndef.h"

using namespace dfa_world;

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
