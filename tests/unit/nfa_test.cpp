// nfa_test.cpp: the NFA constructors build the machines they promise.
//
// The store is reset before every test; tests build machines with the
// constructors and check the resulting states, transitions and machine
// bookkeeping, the -T dump text of a tiny machine, the growth limits and
// the action text that finish_rule() writes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "test_stores.h"

namespace {

// Clears the store along with the counters that the constructors raise, so tests can expect the
// first state to be number 1 and compare numeps, eps2 and num_reallocs with exact values.
void reset_nfa_and_counts()
{
	reset_nfa_store();
	numeps = eps2 = num_reallocs = 0;
	csize = 256;
	useecs = 0;
}

// Puts the rule arrays back to their starting size. With num_rules at 0 the next new_rule() makes
// rule 1.
void reset_rules()
{
	reset_rule_arrays(INITIAL_MAX_RULES);
	num_rules = 0;
	linenum = 1;
}

// Gives finish_rule() an empty text to append to. The old block is released first; on a first call
// that may be null, which vorn_free accepts.
void reset_action_text()
{
	vorn_free(action_array);
	action_size = MAXLINE;
	action_array = static_cast<char *>(allocate_array(action_size, 1));
	action_array[0] = '\0';
	action_index = action_offset = prolog_offset = defs1_offset = 0;
}

/* A machine matching the characters of text one after the other. */
int string_machine(const char *text)
{
	// 0 stands for no machine, and link_machines(0, m) returns m, so the first character needs no
	// special case. An empty text returns 0. In an empty store "ab" becomes states 1 and 2.
	int mach = 0;
	for (const char *p = text; *p; ++p)
		mach = link_machines(mach, mkstate(static_cast<unsigned char>(*p)));
	return mach;
}

/* A state on sym followed by an open epsilon state, made in that order. */
int with_open_end(int sym)
{
	// The result is a machine whose final state is an epsilon state with no transitions yet.
	// Several constructors reuse such a state instead of adding one, which is what the tests below
	// count.
	int s = mkstate(sym);
	return link_machines(s, mkstate(EPSILON_SYMBOL));
}

/* sym1|sym2 with the operands made in order, as the grammar makes them. */
int either(int sym1, int sym2)
{
	// C++ leaves the order in which arguments are evaluated open. Separate statements fix it, so
	// sym1 gets the lower state number that the tests rely on.
	int first = mkstate(sym1);
	int second = mkstate(sym2);
	return mkor(first, second);
}

// Takes a plain function pointer, so the callers' lambdas cannot capture and must name states by
// literal number. 0 means that the action returned without ending the run.
int exit_value_of(void (*action)())
{
	try {
		action();
	} catch (const vorn_exit_jump &jump) {
		return jump.value;
	}
	return 0;
}

class NfaTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		reset_nfa_and_counts();
		reset_rules();
	}
	/* A test that ends the run leaves the store as the run left it,
	 * which later tests must not inherit. */
	void TearDown() override
	{
		reset_nfa_and_counts();
		reset_rules();
	}
};

} // namespace

// ---- single states and links -------------------------------------------

TEST_F(NfaTest, FreshStateIsItsOwnMachine)
{
	// The rule number and the kind are set before the state is made, because mkstate copies both
	// into the new state.
	num_rules = 4;
	current_state_type = STATE_KIND_TRAILING;
	int s = mkstate('x');
	EXPECT_EQ(s, 1);
	EXPECT_EQ(firstst[s], s);
	EXPECT_EQ(lastst[s], s);
	EXPECT_EQ(finalst[s], s);
	EXPECT_EQ(transchar[s], 'x');
	EXPECT_EQ(trans1[s], 0);
	EXPECT_EQ(trans2[s], 0);
	EXPECT_EQ(accptnum[s], 0);
	EXPECT_EQ(assoc_rule[s], 4);
	EXPECT_EQ(state_type[s], STATE_KIND_TRAILING);
	EXPECT_EQ(numeps, 0);
	// Of these two states only the epsilon one raises numeps; the state on the negative symbol
	// leaves it alone. Both take a number, so lastnfa reaches 3.
	mkstate(EPSILON_SYMBOL);
	mkstate(-3);
	EXPECT_EQ(numeps, 1);
	EXPECT_EQ(lastnfa, 3);
}

TEST_F(NfaTest, ZeroOperandReturnsTheOtherAndMakesNoState)
{
	// With 0 for either operand the three constructors hand back the other one. lastnfa staying at
	// 1 shows that no joining state was spent on it.
	int m = mkstate('a');
	struct {
		const char *name;
		int (*op)(int, int);
	} const cases[] = {
		{"link_machines", link_machines},
		{"mkbranch", mkbranch},
		{"mkor", mkor},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.op(0, m), m);
		EXPECT_EQ(c.op(m, 0), m);
		EXPECT_EQ(lastnfa, 1);
	}
}

TEST_F(NfaTest, LinkJoinsFinalStateToSecondStart)
{
	// A machine is known by the number of its start state. Linking adds a transition from the
	// final state of "a" to state 2 and then updates the final state and the range recorded under
	// state 1.
	int ab = string_machine("ab");
	EXPECT_EQ(ab, 1);
	EXPECT_EQ(trans1[1], 2);
	EXPECT_EQ(finalst[ab], 2);
	EXPECT_EQ(firstst[ab], 1);
	EXPECT_EQ(lastst[ab], 2);
}

TEST_F(NfaTest, MkxtionRefusesAThirdTransition)
{
	// An epsilon state has room for two transitions, and the second one is counted in eps2. The
	// third ends the run.
	int eps = mkstate(EPSILON_SYMBOL);
	mkxtion(eps, 1);
	mkxtion(eps, 1);
	EXPECT_EQ(eps2, 1);
	EXPECT_EQ(exit_value_of([] { mkxtion(1, 1); }), 2);

	// A state on a character has room for one transition only, so here the second is already
	// refused. The failed calls leave eps2 at 1.
	int ch = mkstate('a');
	mkxtion(ch, ch);
	EXPECT_EQ(exit_value_of([] { mkxtion(2, 2); }), 2);
	EXPECT_EQ(eps2, 1);
}

// ---- alternation, closures, options ------------------------------------

TEST_F(NfaTest, MkoptOnOpenEpsilonFinalAddsOneStateTwoTransitions)
{
	// m is made of state 1 on 'a' and the open epsilon state 2. mkopt adds state 3 as the new
	// start, with one transition to 1 and one straight to 2, which skips the 'a'.
	int m = with_open_end('a');
	int before = lastnfa;
	int opt = mkopt(m);
	EXPECT_EQ(lastnfa, before + 1);
	EXPECT_EQ(opt, lastnfa);
	EXPECT_EQ(trans1[opt], m);
	EXPECT_EQ(trans2[opt], 2);
	EXPECT_EQ(finalst[opt], 2);
}

TEST_F(NfaTest, MkorReusesAFreeFinalState)
{
	/* Both ends free: the first one's final state ends the alternation. */
	int first = with_open_end('a');
	// The operands take states 1 to 4 and the new start is 5. State 2 becomes the common end,
	// reached from state 4 by an epsilon transition, so no join state is needed.
	int second = with_open_end('b');
	int alt = mkor(first, second);
	EXPECT_EQ(alt, 5);
	EXPECT_EQ(trans1[alt], first);
	EXPECT_EQ(trans2[alt], second);
	EXPECT_EQ(finalst[alt], 2);
	EXPECT_EQ(trans1[4], 2);
	EXPECT_EQ(lastnfa, 5);
}

TEST_F(NfaTest, MkorSkipsAnAcceptingFinalState)
{
	int first = with_open_end('a');
	// An accepting number on state 2 rules it out as the common end, since the second operand
	// would then accept for the first one's rule. State 4 is used instead and 2 links to it.
	accptnum[2] = 1;
	int second = with_open_end('b');
	int alt = mkor(first, second);
	EXPECT_EQ(finalst[alt], 4);
	EXPECT_EQ(trans1[2], 4);
	EXPECT_EQ(lastnfa, 5);
}

TEST_F(NfaTest, MkorWithoutFreeEndsAddsAJoinState)
{
	// Both operands end in a character state, so two states are added: 3 branches to 1 and 2, and
	// 4 joins them. The recorded range 1 to 4 must cover them all, because dupmachine copies by
	// that range.
	int alt = either('a', 'b');
	EXPECT_EQ(lastnfa, 4);
	EXPECT_EQ(finalst[alt], 4);
	EXPECT_EQ(trans1[1], 4);
	EXPECT_EQ(trans1[2], 4);
	EXPECT_EQ(lastst[alt], 4);
	EXPECT_EQ(firstst[alt], 1);
}

TEST_F(NfaTest, PositiveClosureLoopsBackToTheStart)
{
	// The final state is on a character, so epsilon state 2 is added to carry the loop: 1 goes to
	// 2, and 2 goes back to 1.
	int m = mkposcl(mkstate('a'));
	EXPECT_EQ(m, 1);
	EXPECT_EQ(finalst[m], 2);
	EXPECT_EQ(trans1[1], 2);
	EXPECT_EQ(trans1[2], 1);

	/* An open epsilon final state takes the loop itself. */
	int n = with_open_end('b');
	int before = lastnfa;
	EXPECT_EQ(mkposcl(n), n);
	EXPECT_EQ(lastnfa, before);
	EXPECT_EQ(trans1[finalst[n]], n);
}

// ---- copies and repeats -------------------------------------------------

TEST_F(NfaTest, DupmachineCopiesAcceptingNumbersNotKindOrRule)
{
	// The rule number and the kind change between building and copying, so the test can tell
	// values that are copied from values taken from the current globals.
	num_rules = 1;
	int m = either('a', 'b');
	accptnum[finalst[m]] = 7;
	num_rules = 2;
	current_state_type = STATE_KIND_TRAILING;
	int copy = dupmachine(m);
	// The original fills states 1 to 4 with its start at 3, so the copy starts at 7 and every
	// number in it is 4 higher.
	int offset = copy - m;
	EXPECT_EQ(offset, 4);
	for (int i = firstst[m]; i <= lastst[m]; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(transchar[i + offset], transchar[i]);
		// A transition of 0 means none and must stay 0. Adding the offset to it would make it
		// point at a real state.
		EXPECT_EQ(trans1[i + offset], trans1[i] ? trans1[i] + offset : 0);
		EXPECT_EQ(trans2[i + offset], trans2[i] ? trans2[i] + offset : 0);
		EXPECT_EQ(accptnum[i + offset], accptnum[i]);
		EXPECT_EQ(assoc_rule[i + offset], 2);
		EXPECT_EQ(state_type[i + offset], STATE_KIND_TRAILING);
	}
	EXPECT_EQ(finalst[copy], finalst[m] + offset);
	EXPECT_EQ(firstst[copy], firstst[m] + offset);
	EXPECT_EQ(lastst[copy], lastst[m] + offset);
}

TEST_F(NfaTest, RepeatCopiesCount)
{
	/* Characters in the store tell how many copies of 'a' were made. */
	struct {
		// {2,4} needs four copies, counting the original. {3,} also needs four: three that must
		// match and one more for the closure. {1,1} leaves the single original.
		int lb, ub, copies_of_a;
	} const cases[] = {
		{1, 1, 1}, {2, 4, 4}, {3, UNBOUNDED_REPEAT, 4}, {1, 3, 3},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "{" << c.lb << "," << c.ub << "}");
		reset_nfa_and_counts();
		// The machine returned is not looked at. The count runs over the whole store, so a copy
		// made but left unlinked would be noticed too.
		mkrep(mkstate('a'), c.lb, c.ub);
		int copies = 0;
		for (int s = 1; s <= lastnfa; ++s)
			copies += transchar[s] == 'a';
		EXPECT_EQ(copies, c.copies_of_a);
	}
}

TEST_F(NfaTest, CopysinglOfNothingIsALoneEpsilon)
{
	int m = mkstate('a');
	// A count of 0 gives a machine that matches the empty string, not the value 0. It is a new
	// state, and the original stays untouched.
	int copy = copysingl(m, 0);
	EXPECT_EQ(copy, 2);
	EXPECT_EQ(transchar[copy], EPSILON_SYMBOL);
	EXPECT_EQ(finalst[copy], copy);
}

// ---- accepting and re-marking ------------------------------------------

TEST_F(NfaTest, AddAcceptUsesAnEpsilonFinalOrAddsOne)
{
	// State 1 is on a character and cannot take the number itself, so epsilon state 2 is added for
	// it. The second call finds an epsilon final state and simply overwrites 3 with 5.
	int a = mkstate('a');
	add_accept(a, 3);
	EXPECT_EQ(lastnfa, 2);
	EXPECT_EQ(accptnum[2], 3);
	EXPECT_EQ(finalst[a], 2);

	add_accept(a, 5);
	EXPECT_EQ(lastnfa, 2);
	EXPECT_EQ(accptnum[2], 5);
}

TEST_F(NfaTest, MarkBeginningAsNormalFollowsEpsilons)
{
	current_state_type = STATE_KIND_TRAILING;
	// The states are 1 and 2 for the characters, 3 for the branch and 4 for the join. Marking
	// starts at 3, passes over its epsilon transitions to 1 and 2, and stops there because those
	// leave on characters.
	int tail = either('a', 'b');
	mark_beginning_as_normal(tail);
	EXPECT_EQ(state_type[tail], STATE_KIND_NORMAL);
	EXPECT_EQ(state_type[1], STATE_KIND_NORMAL);
	EXPECT_EQ(state_type[2], STATE_KIND_NORMAL);
	/* The join state lies behind character transitions. */
	EXPECT_EQ(state_type[4], STATE_KIND_TRAILING);

	/* A kind that is neither normal nor trailing ends the run. */
	int bad = mkstate(EPSILON_SYMBOL);
	state_type[bad] = 0;
	// State 4 is still of the trailing kind, so marking from it goes on to the bad state behind it
	// and ends the run there.
	mkxtion(4, bad);
	testing::internal::CaptureStderr();
	EXPECT_EQ(exit_value_of([] { mark_beginning_as_normal(4); }), 2);
	EXPECT_NE(testing::internal::GetCapturedStderr().find(
		"bad state type in mark_beginning_as_normal()"), std::string::npos);
}

// ---- growth limits -------------------------------------------------------

TEST_F(NfaTest, StateLimitStopsAtTheThirtyOneThousandthState)
{
	// The store grows by 1000 at a time: 2000 + 29 * 1000 = 31000, which has room for state 30999.
	// One more state would take the size to 32000, the figure in the message.
	for (int i = 1; i <= 30999; ++i)
		mkstate(EPSILON_SYMBOL);
	EXPECT_EQ(lastnfa, 30999);
	EXPECT_EQ(current_mns, 31000);
	EXPECT_EQ(num_reallocs, 29);
	testing::internal::CaptureStderr();
	EXPECT_EQ(exit_value_of([] { mkstate(EPSILON_SYMBOL); }), 2);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("input rules are too complicated (>= 32000 NFA states)"),
		std::string::npos) << err;
}

TEST_F(NfaTest, RuleLimitIs8191)
{
	num_rules = RULE_LIMIT - 1;
	// The arrays are made larger than the limit beforehand, so growth plays no part and the second
	// new_rule() fails on the limit alone. The first still succeeds with rule 8191.
	reset_rule_arrays(RULE_LIMIT + 100);
	new_rule();
	EXPECT_EQ(num_rules, 8191);
	testing::internal::CaptureStderr();
	EXPECT_EQ(exit_value_of([] { new_rule(); }), 2);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("too many rules (> 8191)!"), std::string::npos) << err;
}

TEST_F(NfaTest, NewRuleGrowsTheRuleArraysAndClearsFlags)
{
	linenum = 12;
	// Rules count from 1, so a hundred of them need index 100 and thus at least 101 slots. One
	// growth brings the arrays to 200.
	for (int i = 1; i <= 100; ++i)
		new_rule();
	EXPECT_EQ(current_max_rules, 200);
	EXPECT_EQ(num_reallocs, 1);
	EXPECT_EQ(rule_linenum[100], 12);
	EXPECT_FALSE(rule_useful[100]);
	EXPECT_FALSE(rule_has_nl[100]);
}

// ---- the -T dump ---------------------------------------------------------

TEST_F(NfaTest, DumpOfATinyMachine)
{
	// States 1 and 2 carry the codes of 'a' and 'b', 97 and 98. add_accept adds the epsilon state,
	// shown as 257, with its rule number in brackets. The two columns after the colon are the
	// transitions, 0 for none.
	int m = string_machine("ab");
	add_accept(m, 1);
	testing::internal::CaptureStderr();
	dumpnfa(m);
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
		"\n\n********** beginning dump of nfa with start state 1\n"
		"state #    1\t 97:     2,    0\n"
		"state #    2\t 98:     3,    0\n"
		"state #    3\t257:     0,    0  [1]\n"
		"********** end of dump\n");
}

// ---- finish_rule's action text ------------------------------------------

TEST_F(NfaTest, FinishRuleWritesTheCaseHead)
{
	// A fixed head of 3 sets the end of the match forward from yy_bp, and a fixed tail of 2 moves
	// it back from yy_cp. With a variable trail the tail count is ignored in the text. A continued
	// action gets the case label but no YY_RULE_SETUP.
	struct {
		const char *name;
		int variable_trail, headcnt, trailcnt, continued, array;
		const char *expected;
	} const cases[] = {
		{"plain rule", 0, 0, 0, 0, 0, "case 1:\nYY_RULE_SETUP\n"},
		{"fixed head", 0, 3, 0, 0, 0,
			"case 1:\n"
			"*yy_cp = YY_G(yy_hold_char); /* undo effects of setting up yytext */\n"
			"YY_G(yy_c_buf_p) = yy_cp = yy_bp + 3;\n"
			"YY_DO_BEFORE_ACTION; /* set up yytext again */\n"
			"YY_RULE_SETUP\n"},
		{"fixed tail", 0, 0, 2, 0, 0,
			"case 1:\n"
			"*yy_cp = YY_G(yy_hold_char); /* undo effects of setting up yytext */\n"
			"YY_G(yy_c_buf_p) = yy_cp -= 2;\n"
			"YY_DO_BEFORE_ACTION; /* set up yytext again */\n"
			"YY_RULE_SETUP\n"},
		{"fixed head, %array", 0, 3, 0, 0, 1,
			"case 1:\n"
			"*yy_cp = YY_G(yy_hold_char); /* undo effects of setting up yytext */\n"
			"YY_RESTORE_YY_MORE_OFFSET\n"
			"YY_G(yy_c_buf_p) = yy_cp = yy_bp + 3;\n"
			"YY_DO_BEFORE_ACTION; /* set up yytext again */\n"
			"YY_RULE_SETUP\n"},
		{"variable trail", 1, 0, 2, 0, 0, "case 1:\nYY_RULE_SETUP\n"},
		{"continued action", 0, 0, 0, 1, 0, "case 1:\n"},
	};
	// Line directives would add text that the expected strings do not have.
	gen_line_dirs = 0;
	performance_report = 0;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		reset_nfa_and_counts();
		reset_rules();
		reset_action_text();
		variable_trailing_context_rules = 0;
		continued_action = c.continued;
		yytext_is_array = c.array;
		linenum = 5;
		// finish_rule works on the rule that new_rule has just opened, so the order matters. With
		// a fresh store and fresh rules this is rule 1 and state 1, the indexes used below.
		new_rule();
		finish_rule(mkstate('a'), c.variable_trail, c.headcnt, c.trailcnt, 0);
		EXPECT_EQ(std::string(action_array), c.expected);
		EXPECT_EQ(rule_type[1], c.variable_trail ? RULE_KIND_VARIABLE
			: RULE_KIND_NORMAL);
		EXPECT_EQ(variable_trailing_context_rules, c.variable_trail);
		EXPECT_EQ(rule_linenum[1], c.continued ? 4 : 5);
		EXPECT_EQ(accptnum[finalst[1]], 1);
	}
	// The fixture does not reset these globals, so they are cleared here for the tests that
	// follow.
	continued_action = 0;
	variable_trailing_context_rules = 0;
	yytext_is_array = 0;
}

TEST_F(NfaTest, ContinuedActionInheritsCanMatchEol)
{
	gen_line_dirs = 0;
	continued_action = 0;
	reset_action_text();
	new_rule();
	// The flag is set by hand here, so rule 1 counts as matching a newline whatever machine it is
	// given.
	rule_has_nl[1] = true;
	finish_rule(mkstate('\n'), 0, 0, 0, 0);
	new_rule();
	// The last argument says that the previous action was continued into this rule. Rule 2 matches
	// only 'a', yet it takes over rule 1's flag and gets the same comment in its text.
	finish_rule(mkstate('a'), 0, 0, 0, 1);
	EXPECT_TRUE(rule_has_nl[2]);
	EXPECT_EQ(std::string(action_array),
		"case 1:\n/* rule 1 can match eol */\nYY_RULE_SETUP\n"
		"case 2:\n/* rule 2 can match eol */\nYY_RULE_SETUP\n");
}
