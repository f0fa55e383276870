// parse_pattern_test.cpp: the grammar's pattern actions.
//
// The actions are called in the order the grammar reduces them, on a
// fresh NFA store, class store and rule arrays, and the tests check the
// trailing-context bookkeeping, the repeat forms and their errors, and the
// bracket-expression actions under the case-insensitive flag.  Messages
// are captured from stderr.
#include <gtest/gtest.h>

#include <bitset>
#include <functional>
#include <initializer_list>
#include <string>

#include "test_stores.h"
#include "parse.hpp"

namespace {

// Calls the pattern actions directly, with no parser, and compares the machine numbers they
// return, the global NFA and class tables and the text on stderr with expected values. The fixture
// resets all that shared state before each test, and tests that loop over a table reset it again
// for every case, so counts, marks and the error flag cannot leak between cases. A rule is
// normally opened with begin(), operand machines are built by the small helpers, and then the
// action under test runs. The file name and line number set here give the "spec.l:3:" prefix of
// the expected messages.
void reset_reader_state()
{
	reset_nfa_store();
	reset_rule_arrays(INITIAL_MAX_RULES);
	num_rules = 0;

	reset_class_store();
	madeany = 0;

	sf_init();
	csize = 256;
	useecs = 0;
	lex_compat = 0;
	continued_action = 0;
	syntaxerror = 0;
	nowarn = 0;
	linenum = 3;
	infilename = copy_string("spec.l");  /* freed by set_input_file */
}

/* Grammar-order helpers: each mirrors the action of one production. */
int chars(const char *text)
{
	// Machine 0 stands for "nothing yet": the first link joins 0 with the first character, so "ab"
	// is built as link(link(0, a), b), and an empty text returns 0.
	int mach = 0;
	for (const char *p = text; *p; ++p)
		mach = link_machines(mach,
			character_machine(static_cast<unsigned char>(*p)));
	return mach;
}

int star(int mach)
{
	// The closure call alone is not relied on for this flag; the trailing-context cases need it to
	// see a head such as a+ as having no fixed length.
	varlength = 1;
	return mkclos(mach);
}

int plus(int mach)
{
	varlength = 1;
	return mkposcl(mach);
}

struct Capture {
	std::string err;
	Capture() { testing::internal::CaptureStderr(); }
	// Ends the capture, so call it once and after the action under test. The reference points into
	// this object and is valid only while the Capture lives.
	const std::string &done()
	{
		err = testing::internal::GetCapturedStderr();
		return err;
	}
};

class ParsePatternTest : public ::testing::Test {
protected:
	void SetUp() override { reset_reader_state(); }

	void begin(bool after_continued_action = false)
	{
		// The flag is up only while begin_rule runs. Whatever later actions need to know about a
		// preceding '|' must therefore have been recorded by begin_rule.
		continued_action = after_continued_action;
		begin_rule();
		continued_action = 0;
	}
};

// ---- trailing context ----

struct TrailCase {
	const char *pattern;
	std::function<int()> head;
	std::function<int()> tail;
	bool lex_mode;
	bool after_continued_action;
	// A count of 0 means no fixed length was recorded for that side: a+/de expects 0 and 2, while
	// abc/de expects 3 and 2. The variable flag is 1 when both sides vary, in lex mode, or after a
	// '|' action.
	int headcnt, trailcnt, variable;
	// Set only where the '|' is what makes the context variable. a+/d* is variable already, so it
	// gives no warning even after '|'.
	bool warns;
};

TEST_F(ParsePatternTest, TrailingContextBookkeeping)
{
	const TrailCase cases[] = {
		{"abc/de", [] { return chars("abc"); }, [] { return chars("de"); },
			false, false, 3, 2, 0, false},
		/* (heads that cannot be empty: an empty one gets a warning of its own) */
		{"a+/de", [] { return plus(chars("a")); }, [] { return chars("de"); },
			false, false, 0, 2, 0, false},
		{"a+/d*", [] { return plus(chars("a")); }, [] { return star(chars("d")); },
			false, false, 0, 0, 1, false},
		{"abc/de lex", [] { return chars("abc"); }, [] { return chars("de"); },
			true, false, 3, 0, 1, false},
		{"y/z after |", [] { return chars("y"); }, [] { return chars("z"); },
			false, true, 0, 0, 1, true},
		{"a+/d* after |", [] { return plus(chars("a")); }, [] { return star(chars("d")); },
			false, true, 0, 0, 1, false},
	};
	for (const TrailCase &c : cases) {
		SCOPED_TRACE(c.pattern);
		reset_reader_state();
		// Must follow the reset, which clears lex_compat.
		lex_compat = c.lex_mode;
		begin(c.after_continued_action);

		int head = c.head();
		// The order matters: the head is built before this call and the tail after it, because new
		// states take the current state type, and the tail is checked to be of the trailing kind.
		head = begin_trailing_context(head);
		EXPECT_EQ(trlcontxt, 1);
		EXPECT_EQ(current_state_type, STATE_KIND_TRAILING);
		int tail = c.tail();
		EXPECT_EQ(state_type[tail], STATE_KIND_TRAILING);

		Capture capture;
		int mach = trailing_context_rule(head, tail);
		const std::string &err = capture.done();

		EXPECT_EQ(mach, head);
		EXPECT_EQ(headcnt, c.headcnt);
		EXPECT_EQ(trailcnt, c.trailcnt);
		EXPECT_EQ(variable_trail_rule, c.variable);
		EXPECT_EQ(current_state_type, STATE_KIND_NORMAL);
		EXPECT_EQ(state_type[tail], STATE_KIND_NORMAL);
		EXPECT_EQ(err, c.warns ? "spec.l:3: warning, trailing context made "
			"variable due to preceding '|' action\n" : "");
		// A variable rule needs its head's end marked, so some state must carry the rule number
		// combined with the head mask. With fixed lengths no state may carry it.
		bool head_marked = false;
		for (int s = 1; s <= lastnfa; ++s)
			if (accptnum[s] == (num_rules | YY_TRAILING_HEAD_MASK))
				head_marked = true;
		EXPECT_EQ(head_marked, c.variable == 1);
	}
}

// For foo$ only the tail length, 1, is recorded. The head count stays 0 although "foo" has three
// characters, since one known side is enough to find the split.
TEST_F(ParsePatternTest, EndOfLineIsOneNewlineOfContext)
{
	begin();
	int mach = end_of_line_rule(chars("foo"));
	EXPECT_EQ(headcnt, 0);
	EXPECT_EQ(trailcnt, 1);
	EXPECT_EQ(trlcontxt, 1);
	EXPECT_EQ(variable_trail_rule, 0);
	EXPECT_EQ(transchar[finalst[mach]], '\n');
	EXPECT_EQ(state_type[finalst[mach]], STATE_KIND_TRAILING);
}

// ---- repeats ----

struct RepeatCase {
	const char *pattern;
	std::function<int(int)> repeat;
	const char *error;  /* empty: the repeat is built */
};

TEST_F(ParsePatternTest, RepeatForms)
{
	const RepeatCase cases[] = {
		{"a{2,4}", [](int m) { return repeat_range(m, 2, 4); }, ""},
		{"a{0,3}", [](int m) { return repeat_range(m, 0, 3); }, ""},
		{"a{3}", [](int m) { return repeat_exactly(m, 3); }, ""},
		{"a{2,}", [](int m) { return repeat_at_least(m, 2); }, ""},
		{"a{0}", [](int m) { return repeat_exactly(m, 0); },
			"iteration value must be positive"},
		{"a{0,}", [](int m) { return repeat_at_least(m, 0); },
			"iteration value must be positive"},
		{"a{4,2}", [](int m) { return repeat_range(m, 4, 2); },
			"bad iteration values"},
		{"a{0,0}", [](int m) { return repeat_range(m, 0, 0); },
			"bad iteration values"},
	};
	for (const RepeatCase &c : cases) {
		SCOPED_TRACE(c.pattern);
		reset_reader_state();
		begin();
		int a = chars("a");
		// Taken after the operand is built, so any growth comes from the repeat alone. A rejected
		// repeat must add no states and hand back the operand unchanged.
		int states_before = lastnfa;
		Capture capture;
		int mach = c.repeat(a);
		const std::string &err = capture.done();
		// Expected in every case, including a{3}, whose length is fixed, and the rejected forms.
		EXPECT_EQ(varlength, 1);
		if (*c.error) {
			EXPECT_EQ(mach, a);
			EXPECT_EQ(err, std::string("spec.l:3: ") + c.error + "\n");
			EXPECT_EQ(syntaxerror, 1);
			EXPECT_EQ(lastnfa, states_before);
		} else {
			EXPECT_EQ(err, "");
			EXPECT_GT(lastnfa, states_before);
		}
	}
}

TEST_F(ParsePatternTest, ZeroLowerBoundIsOptionalRepeat)
{
	begin();
	int mach = repeat_range(chars("a"), 0, 3);
	/* mkopt puts a new epsilon state in front of the repeat. */
	EXPECT_EQ(transchar[mach], EPSILON_SYMBOL);
	// The second branch goes straight to the final state, which is the path for zero copies.
	EXPECT_EQ(trans2[mach], finalst[mach]);
}

// ---- characters and dots ----

TEST_F(ParsePatternTest, CaseInsensitiveCharacterMatchesBothCases)
{
	begin();
	sf_set_case_ins(1);
	int mach = character_machine('a');
	EXPECT_EQ(transchar[mach], EPSILON_SYMBOL);
	EXPECT_EQ(transchar[trans1[mach]], 'a');
	EXPECT_EQ(transchar[trans2[mach]], 'A');
	int digit = character_machine('1');
	EXPECT_EQ(transchar[digit], '1');
	// The letter counts once although it needed states for both cases; the digit is the second
	// character.
	EXPECT_EQ(rulelen, 2);
}

TEST_F(ParsePatternTest, NewlineMarksRule)
{
	begin();
	character_machine('x');
	EXPECT_EQ(rule_has_nl[num_rules], 0);
	character_machine('\n');
	EXPECT_EQ(rule_has_nl[num_rules], 1);
}

TEST_F(ParsePatternTest, DotExcludesNewlineUnlessDotAll)
{
	begin();
	int dot = any_character();
	// The push and pop confine the dot-all flag to the second dot.
	sf_push();
	sf_set_dot_all(1);
	int dot_all = any_character();
	sf_pop();
	// A state that matches a class holds the negated class number instead of a character.
	EXPECT_EQ(transchar[dot], -ccldot);
	EXPECT_EQ(transchar[dot_all], -cclany);
	EXPECT_EQ(ccl_contains(ccldot, '\n'), 0);
	EXPECT_EQ(ccl_contains(cclany, '\n'), 1);
	EXPECT_EQ(lastccl, 2);  /* made once */
	EXPECT_EQ(rulelen, 2);
}

// ---- bracket expressions ----

std::bitset<256> members_of(int cclp)
{
	std::bitset<256> set;
	for (int c = 0; c < 256; ++c)
		if (ccl_contains(cclp, c))
			set.set(c);
	return set;
}

std::bitset<256> range_set(int first, int last)
{
	std::bitset<256> set;
	// Both ends are included, and first > last gives the empty set.
	for (int c = first; c <= last; ++c)
		set.set(c);
	return set;
}

struct RangeCase {
	int first, last;
	bool case_ins;
	std::bitset<256> members;
	bool warns;
	bool negative;
};

TEST_F(ParsePatternTest, ClassRanges)
{
	// With the case flag on, a-z gains A-Z, but !-_ (33 to 95) covers only the upper-case letters,
	// so it is added as written with a warning. a-Z runs from 97 down to 90: it draws the warning,
	// then the negative-range error, and adds nothing. z-a is checked without the flag, so only
	// the error appears.
	const RangeCase cases[] = {
		{'a', 'z', false, range_set('a', 'z'), false, false},
		{'a', 'z', true, range_set('a', 'z') | range_set('A', 'Z'), false, false},
		{'0', '9', true, range_set('0', '9'), false, false},
		{'a', 'Z', true, {}, true, true},
		{'!', '_', true, range_set('!', '_'), true, false},
		{'a', '9', true, {}, true, true},
		{'z', 'a', false, {}, false, true},
	};
	for (const RangeCase &c : cases) {
		SCOPED_TRACE(std::string(1, static_cast<char>(c.first)) + "-" +
			static_cast<char>(c.last));
		reset_reader_state();
		sf_set_case_ins(c.case_ins);
		int cclp = cclinit();
		Capture capture;
		add_class_range(cclp, c.first, c.last);
		const std::string &err = capture.done();

		EXPECT_EQ(members_of(cclp), c.members);
		std::string expected;
		if (c.warns)
			expected += std::string("spec.l:3: warning, the character range [") +
				static_cast<char>(c.first) + "-" + static_cast<char>(c.last) +
				"] is ambiguous in a case-insensitive scanner\n";
		if (c.negative)
			expected += "spec.l:3: negative range in character class\n";
		EXPECT_EQ(err, expected);
		EXPECT_EQ(syntaxerror, c.negative ? 1 : 0);
	}
}

TEST_F(ParsePatternTest, ClassExpressions)
{
	struct Case {
		int token;
		bool case_ins;
		std::bitset<256> members;
		const char *warning;
	};
	// The complement spans all 256 values, so bytes from 128 up belong to it too.
	std::bitset<256> not_digit = ~range_set('0', '9');
	const Case cases[] = {
		{TOK_CLASS_DIGIT, false, range_set('0', '9'), ""},
		{TOK_CLASS_UPPER, false, range_set('A', 'Z'), ""},
		{TOK_CLASS_UPPER, true, range_set('A', 'Z') | range_set('a', 'z'), ""},
		{TOK_CLASS_LOWER, true, range_set('A', 'Z') | range_set('a', 'z'), ""},
		{TOK_CLASS_BLANK, false, range_set(' ', ' ') | range_set('\t', '\t'), ""},
		{TOK_CLASS_NOT_DIGIT, false, not_digit, ""},
		{TOK_CLASS_NOT_UPPER, true, {},
			"[:^upper:] ambiguous in case insensitive scanner"},
		{TOK_CLASS_NOT_LOWER, true, {},
			"[:^lower:] is ambiguous in case insensitive scanner"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.token);
		reset_reader_state();
		sf_set_case_ins(c.case_ins);
		// add_class_expression receives only the token; the class it fills is passed through this
		// global.
		currccl = cclinit();
		Capture capture;
		add_class_expression(c.token);
		const std::string &err = capture.done();
		EXPECT_EQ(members_of(currccl), c.members);
		EXPECT_EQ(err, *c.warning ? std::string("spec.l:3: warning, ") +
			c.warning + "\n" : "");
	}
}

TEST_F(ParsePatternTest, ClassMachineSortsMembersNulLast)
{
	begin();
	int cclp = cclinit();
	// Added out of order on purpose: the result must be newline, b, z and then NUL, which goes
	// last even though its value is the lowest.
	for (int c : {int('z'), 0, int('\n'), int('b')})
		add_class_character(cclp, c);
	int mach = class_machine(cclp);
	EXPECT_EQ(transchar[mach], -cclp);
	const unsigned char expected[] = {'\n', 'b', 'z', 0};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(ccltbl[cclmap[cclp] + i], expected[i]);
	// A newline inside a class marks the rule just as a plain newline character does.
	EXPECT_EQ(rule_has_nl[num_rules], 1);
}

} // namespace
