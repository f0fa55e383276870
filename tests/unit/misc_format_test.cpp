// Tests of the message formats: each message kind in the plain, gnu and
// sarif formats, the column that an excerpt gives the message it follows,
// colour, and -Werror.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Runs the message functions against fixed input globals and compares the exact bytes they write
// to stderr. Most tests hand a small lambda to printed_in, which picks the format, captures
// stderr, runs the lambda and flushes, since a message can be held back until an excerpt supplies
// its column. The reporting code works on globals, so the fixture sets the file name, line and
// counters before each test and resets the reporting state on both sides. A test that changes the
// format or colour in its middle keeps that setting until its next change.
class Formats : public testing::Test {
protected:
	void SetUp() override
	{
		saved_infilename = infilename;
		infilename = file_name;
		// The messages that take no line argument report this line, which is why the expected
		// texts below say lex.l:4.
		linenum = 4;
		nowarn = 0;
		syntaxerror = 0;
		program_name = "vorn";
		reset_diagnostics();
	}
	void TearDown() override
	{
		reset_diagnostics();
		infilename = saved_infilename;
	}

	// A writable array, because infilename is a plain char pointer and cannot point at a string
	// literal. It belongs to the fixture, so TearDown must put the old pointer back before the
	// object goes away.
	char file_name[8] = "lex.l";
	char *saved_infilename = nullptr;
};

/* What the messages of emit print in a format; the last held message is
 * flushed as at the end of a run. */
std::string printed_in(const char *format, const std::function<void()> &emit)
{
	set_diagnostics_format(format);
	CaptureStderr();
	emit();
	// The flush has to come before the capture ends. A message still held at that point would be
	// missing from the returned text and would turn up in a later capture.
	diagnostics_flush();
	return GetCapturedStderr();
}

// The column is a byte offset from zero and the width is the length of the marked part: 1 and 3 on
// a{X} mark {X}, printed as column 2 with ^~~ beneath. The strlen call means that text cannot
// contain a null byte.
void excerpt_under(int line, const char *text, size_t column, size_t width)
{
	print_source_excerpt(line, text, strlen(text), column, width);
}

TEST_F(Formats, EachKindInPlainAndGnu)
{
	struct {
		const char *name;
		std::function<void()> emit;
		const char *plain;
		const char *gnu;
	} cases[] = {
		// ---- about the specification
		{"syntax error", [] { synerr("bad character: @"); },
		 "lex.l:4: bad character: @\n", "lex.l:4: error: bad character: @\n"},
		{"warning", [] { line_warning("rule cannot be matched", 7); },
		 "lex.l:7: warning, rule cannot be matched\n",
		 "lex.l:7: warning: rule cannot be matched\n"},
		{"remark", [] { pinpoint_message("multiple <<EOF>> rules for start condition A"); },
		 "lex.l:4: multiple <<EOF>> rules for start condition A\n",
		 "lex.l:4: note: multiple <<EOF>> rules for start condition A\n"},
		{"note", [] { synerr("x"); line_note("the code block began here", 2); },
		 "lex.l:4: x\nlex.l:2: the code block began here\n",
		 "lex.l:4: error: x\nlex.l:2: note: the code block began here\n"},
		{"another file", [] { file_line_note("defs.l", 9, "the first definition is here"); },
		 "defs.l:9: the first definition is here\n",
		 "defs.l:9: note: the first definition is here\n"},
		// ---- about the run
		{"run error", [] { report_run_error(nullptr, "could not create x.c"); },
		 "vorn: could not create x.c\n", "vorn: error: could not create x.c\n"},
		{"run error of another name", [] { report_run_error("./vorn", "Unrecognized option `-q'"); },
		 "./vorn: Unrecognized option `-q'\n", "./vorn: error: Unrecognized option `-q'\n"},
		{"hint", [] { report_run_note(nullptr, "use -o"); }, "vorn: use -o\n",
		 "vorn: note: use -o\n"},
		{"line of its own", [] { report_run_note("", "Try `vorn --help'"); },
		 "Try `vorn --help'\n", "vorn: note: Try `vorn --help'\n"},
		{"internal error", [] { report_run_internal("dup2 failed"); },
		 "vorn: fatal internal error, dup2 failed\n",
		 "vorn: error: fatal internal error, dup2 failed\n"},
		// ---- the column comes from the excerpt of the message's line
		{"excerpt gives the column", [] { synerr("undefined definition {X}"); excerpt_under(4, "a{X}", 1, 3); },
		 "lex.l:4: undefined definition {X}\n    4 | a{X}\n      |  ^~~\n",
		 "lex.l:4:2: error: undefined definition {X}\n    4 | a{X}\n      |  ^~~\n"},
		{"columns count characters", [] { synerr("u"); excerpt_under(4, "\xc3\xa9\tb", 3, 1); },
		 "lex.l:4: u\n    4 | \xc3\xa9\tb\n      |  \t^\n",
		 "lex.l:4:3: error: u\n    4 | \xc3\xa9\tb\n      |  \t^\n"},
		{"excerpt of another line", [] { synerr("EOF encountered inside an action"); excerpt_under(2, "{", 0, 1); },
		 "lex.l:4: EOF encountered inside an action\n    2 | {\n      | ^\n",
		 "lex.l:4: error: EOF encountered inside an action\n    2 | {\n      | ^\n"},
		{"note's own column", [] { synerr("e"); line_note("began here", 3); excerpt_under(3, "ab", 1, 1); },
		 "lex.l:4: e\nlex.l:3: began here\n    3 | ab\n      |  ^\n",
		 "lex.l:4: error: e\nlex.l:3:2: note: began here\n    3 | ab\n      |  ^\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(printed_in("plain", c.emit), c.plain);
		EXPECT_EQ(printed_in("gnu", c.emit), c.gnu);
	}
}

// The limit covers the word "warning, " together with the message, but not the lex.l:1: in front.
// At most MAXLINE - 1 characters of that joined text are printed, and the newline still follows
// the cut.
TEST_F(Formats, PlainWarningIsCutAsBefore)
{
	std::string long_arg(3000, 'w');
	std::string got = printed_in("plain", [&] { line_warning(long_arg.c_str(), 1); });
	EXPECT_EQ(got, "lex.l:1: " + ("warning, " + long_arg).substr(0, MAXLINE - 1) + "\n");
}

// Under fatal_warnings the gnu format turns a warning into an error with a [-Werror] mark, while
// the plain text stays as it was. The end of the run is affected in both cases, through
// warnings_allow_success.
TEST_F(Formats, FatalWarnings)
{
	fatal_warnings = 1;
	EXPECT_EQ(printed_in("gnu", [] { warn("w"); }), "lex.l:4: error: w [-Werror]\n");
	EXPECT_EQ(printed_in("plain", [] { warn("w"); }), "lex.l:4: warning, w\n");
	// A new capture is needed because printed_in has already closed its own. The plain format set
	// by its last call is still in force here.
	CaptureStderr();
	EXPECT_FALSE(warnings_allow_success());
	EXPECT_EQ(GetCapturedStderr(), "vorn: warnings are treated as errors (-Werror)\n");

	reset_diagnostics();
	// Set again so that the next check tests a run with the option on and no warnings, whatever
	// the reset does to the flag.
	fatal_warnings = 1;
	EXPECT_TRUE(warnings_allow_success());  /* no warning given */
	nowarn = 1;
	// A warning suppressed by nowarn must not count against success either.
	warn("silenced");
	EXPECT_TRUE(warnings_allow_success());
}

// The colour span of the location takes in the column found from the excerpt, so the bold text is
// lex.l:4:2: and not just the line. In the marker line the green starts before the padding, and
// the source line itself has no colour. The plain format colours its own word with the comma, and
// leaves "fatal internal error" uncoloured.
TEST_F(Formats, ColorAlways)
{
	set_color_mode("always");
	EXPECT_EQ(printed_in("gnu", [] { synerr("e"); excerpt_under(4, "ab", 1, 1); line_note("n", 4); }),
		"\033[1mlex.l:4:2:\033[0m \033[1;31merror:\033[0m e\n"
		"    4 | ab\n      | \033[32m ^\033[0m\n"
		"\033[1mlex.l:4:\033[0m \033[1;36mnote:\033[0m n\n");
	EXPECT_EQ(printed_in("plain", [] { warn("w"); report_run_internal("i"); }),
		"\033[1mlex.l:4:\033[0m \033[1;35mwarning,\033[0m w\n"
		"\033[1mvorn:\033[0m fatal internal error, i\n");
	set_color_mode("never");
	EXPECT_EQ(printed_in("gnu", [] { warn("w"); }), "lex.l:4: warning: w\n");
}

TEST_F(Formats, SarifWritesOneDocumentAtTheEnd)
{
	set_diagnostics_format("sarif");
	CaptureStderr();
	// The text holds the cases that JSON must escape: a quote, a tab, a control character, and the
	// byte 0xff, which can never occur in UTF-8 and comes out as U+FFFD (EF BF BD).
	synerr("bad \"quote\"\tand \x01 \xff");
	excerpt_under(4, "x@y", 1, 1);
	line_note("began here", 2);
	report_run_error(nullptr, "could not create out.c");
	EXPECT_EQ(GetCapturedStderr(), "");  /* nothing before the end */

	CaptureStderr();
	// The argument 1 stands for a failed run and shows up as executionSuccessful false.
	EXPECT_TRUE(diagnostics_finish(1));
	std::string log = GetCapturedStderr();
	// Each part is searched for separately, so their order in the log is not checked. Offset 1
	// with width 1 becomes startColumn 2 and endColumn 3, the end being exclusive. The note is
	// nested in the error before it as a related location, and the run error closes straight after
	// its message because it has no place in a file.
	for (const char *part : {
		     "\"version\": \"2.1.0\"",
		     "\"name\": \"vorn\"",
		     "\"executionSuccessful\": false",
		     "{\"ruleId\": \"error\", \"level\": \"error\", \"message\": {\"text\": "
		     "\"bad \\\"quote\\\"\\tand \\u0001 \xEF\xBF\xBD\"}, \"locations\": [{\"physicalLocation\": "
		     "{\"artifactLocation\": {\"uri\": \"lex.l\"}, \"region\": {\"startLine\": 4, "
		     "\"startColumn\": 2, \"endColumn\": 3, \"snippet\": {\"text\": \"x@y\"}}}}], "
		     "\"relatedLocations\": [{\"id\": 1, \"physicalLocation\": {\"artifactLocation\": "
		     "{\"uri\": \"lex.l\"}, \"region\": {\"startLine\": 2}}, \"message\": {\"text\": \"began here\"}}]}",
		     "{\"ruleId\": \"error\", \"level\": \"error\", \"message\": {\"text\": \"could not create out.c\"}}",
	     }) {
		SCOPED_TRACE(part);
		EXPECT_NE(log.find(part), std::string::npos) << log;
	}
}

TEST_F(Formats, UnknownNamesEndTheRun)
{
	// Both lambdas are wrapped in std::function because a braced list needs one element type and
	// every lambda has its own.
	for (auto set : {std::function<void()>([] { set_diagnostics_format("xml"); }),
		     std::function<void()>([] { set_color_mode("maybe"); })}) {
		CaptureStderr();
		try {
			set();
			// This failure does not leave the test, so the capture is still closed below. Leaving
			// it open would break the next CaptureStderr, as only one may be active.
			ADD_FAILURE() << "the run did not end";
		} catch (const vorn_exit_jump &jump) {
			EXPECT_EQ(jump.value, 2);
		}
		EXPECT_NE(GetCapturedStderr().find("vorn: unknown"), std::string::npos);
	}
}

}  // namespace
