// Tests of the diagnostics: the three frames, the 2047-character cut,
// -w silencing warnings only, and the way each routine ends the run.
#include <gtest/gtest.h>

#include <cerrno>

#include <string>

#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class Diagnostics : public testing::Test {
protected:
	void SetUp() override
	{
		// The old pointer has to be saved before it is replaced. file_name is a member and dies
		// with the fixture object, so infilename must not go on pointing at it after the test.
		saved_infilename = infilename;
		infilename = file_name;
		linenum = 12;
		nowarn = 0;
		syntaxerror = 0;
		program_name = "vorn";
		/* Keep vornend's clean-up from touching files or reports. */
		printstats = 0;
		backing_up_report = 0;
		outfile_created = 0;
		skelfile = nullptr;
	}
	void TearDown() override { infilename = saved_infilename; }

	char file_name[8] = "lex.l";
	char *saved_infilename = nullptr;
};

/* Runs f, which must end the run, and returns the jump value. */
template <typename F>
int jump_value(F f)
{
	// The end of the run arrives here as a thrown vorn_exit_jump. An error gives the value 2, and
	// options_test.cpp gets 1 for --help, so 0 stays free to mean that nothing was thrown.
	try {
		f();
	} catch (const vorn_exit_jump &jump) {
		return jump.value;
	}
	// ADD_FAILURE records the failure without stopping the test. The 0 returned next also fails
	// the caller's comparison with 2.
	ADD_FAILURE() << "the run did not end";
	return 0;
}

// ---- messages about the specification ---------------------------------

TEST_F(Diagnostics, SpecificationFrames)
{
	// The lambdas capture nothing, so they convert to plain function pointers and fit in one
	// table. Their arguments must therefore be literals or globals.
	struct {
		const char *name;
		void (*emit)();
		const char *expected;
	} cases[] = {
		{"line_pinpoint", [] { line_pinpoint("msg", 3); }, "lex.l:3: msg\n"},
		{"pinpoint_message", [] { pinpoint_message("msg"); }, "lex.l:12: msg\n"},
		{"format_pinpoint_message",
		 [] { format_pinpoint_message("undeclared start condition %s", "X"); },
		 "lex.l:12: undeclared start condition X\n"},
		{"line_warning", [] { line_warning("rule cannot be matched", 5); },
		 "lex.l:5: warning, rule cannot be matched\n"},
		{"warn", [] { warn("w"); }, "lex.l:12: warning, w\n"},
		{"format_warn", [] { format_warn("<%s> specified twice", "A"); },
		 "lex.l:12: warning, <A> specified twice\n"},
		{"yyerror", [] { yyerror("syntax error"); }, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		// Only one stderr capture can be open at a time, so each CaptureStderr needs its
		// GetCapturedStderr before the next round starts.
		CaptureStderr();
		c.emit();
		EXPECT_EQ(GetCapturedStderr(), c.expected);
	}
	// None of the routines in the table marks the specification as wrong, not even yyerror, which
	// also prints nothing. synerr and format_synerr do that, as the next test shows.
	EXPECT_EQ(syntaxerror, 0);
}

TEST_F(Diagnostics, SynerrMarksTheSpecification)
{
	// Both calls share one capture, so the order of the two lines is checked as well as their
	// text.
	CaptureStderr();
	synerr("bad character");
	format_synerr("bad start condition %s", "Q");
	EXPECT_EQ(GetCapturedStderr(), "lex.l:12: bad character\nlex.l:12: bad start condition Q\n");
	EXPECT_EQ(syntaxerror, 1);
}

TEST_F(Diagnostics, NowarnDropsWarningsButNotErrors)
{
	// Set after SetUp has cleared it. Of the four calls below only synerr may print, and it must
	// still set syntaxerror.
	nowarn = 1;
	CaptureStderr();
	line_warning("rule cannot be matched", 5);
	warn("x");
	format_warn("%s", "y");
	synerr("still reported");
	EXPECT_EQ(GetCapturedStderr(), "lex.l:12: still reported\n");
	EXPECT_EQ(syntaxerror, 1);
}

TEST_F(Diagnostics, StandardInputIsNamedStdin)
{
	char stdin_name[] = "<stdin>";
	infilename = stdin_name;
	CaptureStderr();
	line_pinpoint("m", 1);
	EXPECT_EQ(GetCapturedStderr(), "<stdin>:1: m\n");
}

TEST_F(Diagnostics, LongMessagesAreCutAt2047)
{
	// 3000 characters exceed the message buffer. MAXLINE - 1 of them remain, since the last byte
	// holds the terminating null; the "lex.l:12: " in front and the newline behind are not counted
	// in the cut.
	std::string long_arg(3000, 'x');
	CaptureStderr();
	format_synerr("%s", long_arg.c_str());
	std::string got = GetCapturedStderr();
	EXPECT_EQ(got, "lex.l:12: " + std::string(MAXLINE - 1, 'x') + "\n");

	// Here the frame uses up part of the room: "warning, " takes 9 characters, so 2047 - 9 = 2038
	// of the x's are left.
	CaptureStderr();
	format_warn("%s", long_arg.c_str());
	got = GetCapturedStderr();
	// the "warning, " frame is formed in a buffer of the same size
	std::string framed = ("warning, " + long_arg).substr(0, MAXLINE - 1);
	EXPECT_EQ(got, "lex.l:12: " + framed + "\n");
}

TEST_F(Diagnostics, MessageOfExactly2047Survives)
{
	// The longest message that fits whole. Together with the test above it pins the limit from
	// both sides, so an off-by-one in the buffer size shows up.
	std::string arg(MAXLINE - 1, 'y');
	CaptureStderr();
	format_pinpoint_message("%s", arg.c_str());
	EXPECT_EQ(GetCapturedStderr(), "lex.l:12: " + arg + "\n");
}

// ---- errors that end the run -------------------------------------------

TEST_F(Diagnostics, DriverErrorsEndWithStatusOne)
{
	// The expected texts start with program_name and carry no file or line, unlike the messages
	// about the specification. errno is set inside the lambda, right before the call, because
	// opening the capture may itself change errno.
	struct {
		const char *name;
		void (*emit)();
		const char *expected;
	} cases[] = {
		{"vornerror", [] { vornerror("Can't use -+ with -l option"); },
		 "vorn: Can't use -+ with -l option\n"},
		{"lerrif", [] { lerrif("unknown -C option '%c'", 'z'); }, "vorn: unknown -C option 'z'\n"},
		{"lerrsf", [] { lerrsf("could not create %s", "out.c"); }, "vorn: could not create out.c\n"},
		{"lerrsf_syserr", [] { errno = EACCES; lerrsf_syserr("could not create %s", "out.c"); },
		 "vorn: could not create out.c: Permission denied\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		CaptureStderr();
		// jump_value runs while the capture is open, since the message is printed before the jump
		// is thrown.
		EXPECT_EQ(jump_value(c.emit), 2);
		EXPECT_EQ(GetCapturedStderr(), c.expected);
	}
}

TEST_F(Diagnostics, InternalErrorsEndWithoutCleanUp)
{
	CaptureStderr();
	// The "fatal internal error, " part is added by the routine, not passed by the caller.
	// lerrsf_fatal below puts its argument into the format first and then gets the same frame.
	EXPECT_EQ(jump_value([] { vornfatal("memory allocation failed in allocate_array()"); }), 2);
	EXPECT_EQ(GetCapturedStderr(),
		  "vorn: fatal internal error, memory allocation failed in allocate_array()\n");

	CaptureStderr();
	EXPECT_EQ(jump_value([] { lerrsf_fatal("exec of %s failed", "m4"); }), 2);
	EXPECT_EQ(GetCapturedStderr(), "vorn: fatal internal error, exec of m4 failed\n");
}

TEST_F(Diagnostics, DriverErrorIsCutAt2047)
{
	std::string long_arg(4000, 'z');
	CaptureStderr();
	// This lambda captures long_arg and so could not become a function pointer. It works because
	// jump_value is a template that accepts any callable.
	EXPECT_EQ(jump_value([&] { lerrsf("%s", long_arg.c_str()); }), 2);
	EXPECT_EQ(GetCapturedStderr(), "vorn: " + std::string(MAXLINE - 1, 'z') + "\n");
}

// ---- allocation ----------------------------------------------------------

TEST(Alloc, CopiesAndZeroing)
{
	char *s = copy_string("abc");
	EXPECT_STREQ(s, "abc");
	vorn_free(s);

	// 0xe9 lies above 0x7f, so a copy read back through a signed char would compare as negative
	// and fail.
	const unsigned char u[] = {0xe9, 'x', 0};
	unsigned char *c = copy_unsigned_string(u);
	EXPECT_EQ(c[0], 0xe9);
	EXPECT_EQ(c[1], 'x');
	EXPECT_EQ(c[2], 0);
	vorn_free(c);

	// Only three of the four bytes are cleared. The 'd' after them shows that zero_out stops at
	// the given length.
	char region[4] = {'a', 'b', 'c', 'd'};
	zero_out(region, 3);
	EXPECT_EQ(region[0], 0);
	EXPECT_EQ(region[2], 0);
	EXPECT_EQ(region[3], 'd');
}

TEST(Alloc, ArraysGrowAndKeepContents)
{
	int *a = static_cast<int *>(allocate_array(4, sizeof(int)));
	for (int i = 0; i < 4; ++i)
		a[i] = i * 10;
	// Growing from 4 to 1000 elements may move the block, so the returned pointer replaces the old
	// one. a[3] checks that the old contents came along, and a[999] uses the last new element.
	a = static_cast<int *>(reallocate_array(a, 1000, sizeof(int)));
	EXPECT_EQ(a[3], 30);
	a[999] = 7;
	vorn_free(a);
	vorn_free(nullptr);
}

TEST(Alloc, ImpossibleSizesAreInternalErrors)
{
	// These tests do not use the Diagnostics fixture, so the name that starts the expected
	// messages is set here.
	program_name = "vorn";
	CaptureStderr();
	EXPECT_EQ(jump_value([] { allocate_array(-1, sizeof(int)); }), 2);
	EXPECT_EQ(GetCapturedStderr(), "vorn: fatal internal error, memory allocation failed in allocate_array()\n");

	CaptureStderr();
	// The count times the element size is larger than size_t can hold. The message is fetched only
	// to close the capture; its text is not compared.
	EXPECT_EQ(jump_value([] { allocate_array(0x7fffffff, static_cast<size_t>(-1) / 2); }), 2);
	GetCapturedStderr();

	void *block = allocate_array(1, 1);
	CaptureStderr();
	// The jump leaves reallocate_array before the assignment happens, so block still holds the old
	// pointer and is freed below.
	EXPECT_EQ(jump_value([&] { block = reallocate_array(block, -5, 1); }), 2);
	EXPECT_EQ(GetCapturedStderr(), "vorn: fatal internal error, attempt to increase array size failed\n");
	vorn_free(block);

	CaptureStderr();
	EXPECT_EQ(jump_value([] { yy_vorn_xmalloc(-1); }), 2);
	EXPECT_EQ(GetCapturedStderr(), "vorn: fatal internal error, memory allocation failed in yy_vorn_xmalloc()\n");
}

}  // namespace

// ---- the line shown under a message, and "did you mean" ------------------

TEST(SourceExcerpt, CaretUnderThePlace)
{
	// Columns are byte offsets from 0. In the first row column 3 is the brace and width 3 gives
	// "^~~". In "ab" with column 1 and width 5 only one character is left, so no tilde follows the
	// caret. Column 2, just past the end, still gets a caret, while column 3 prints nothing. text
	// is a std::string because one row holds a null byte.
	struct {
		const char *name;
		std::string text;
		size_t column, width;
		const char *expected;
	} cases[] = {
		{"plain", "abc{X}d", 3, 3, "    7 | abc{X}d\n      |    ^~~\n"},
		{"tabs are copied", "a\tb\tc", 4, 1, "    7 | a\tb\tc\n      |  \t \t^\n"},
		{"a UTF-8 character is one column", "\xc3\xa9x", 2, 1, "    7 | \xc3\xa9x\n      |  ^\n"},
		{"after the last character", "ab", 2, 1, "    7 | ab\n      |   ^\n"},
		{"tildes stop at the end", "ab", 1, 5, "    7 | ab\n      |  ^\n"},
		{"carriage return dropped", "ab\r", 0, 1, "    7 | ab\n      | ^\n"},
		{"control characters shown as blanks", std::string("a\0b\x01", 4), 2, 1,
		 "    7 | a b \n      |   ^\n"},
		{"beyond the line: nothing", "ab", 3, 1, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		CaptureStderr();
		// Pointer and length are passed separately, so a null byte inside the line does not end
		// it.
		print_source_excerpt(7, c.text.data(), c.text.size(), c.column, c.width);
		EXPECT_EQ(GetCapturedStderr(), c.expected);
	}
}

TEST(Suggestion, NearestName)
{
	// Digits is there as a rival close to DIGIT, so the "digit" and "DIGI" rows check that the
	// nearer name wins and not merely a near one.
	const char *keywords[] = {"yylineno", "yywrap", "reentrant", "default", "DIGIT", "Digits", "A"};
	struct {
		const char *typed;
		const char *expected;  /* null: nothing close enough */
	} cases[] = {
		{"DIGTI", "DIGIT"},          /* two letters swapped */
		{"digit", "DIGIT"},          /* case only */
		{"reentrnat", "reentrant"},
		{"yylinenumber", "yylineno"},  /* a longer ending */
		{"yywrapx", "yywrap"},
		{"frobnicate", nullptr},
		{"x", nullptr},
		{"DIGI", "DIGIT"},
		{"B", nullptr},              /* one letter for another says nothing */
		{"yywrap", nullptr},         /* the name itself */
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.typed);
		name_suggestion s;
		// Starting afresh for each typed name keeps the best match of the previous row from
		// leaking into this one. The keywords are then offered one by one and s.best holds the
		// winner so far.
		suggestion_init(&s, c.typed);
		for (const char *k : keywords)
			suggestion_offer(&s, k);
		if (c.expected)
			EXPECT_STREQ(s.best, c.expected);
		else
			EXPECT_EQ(s.best, nullptr);
	}
}
