// Tests of the skeleton processor: control commands and the condition
// stack, -d comments, skeleton files (Windows line ends, long lines, early
// end) and the fatal errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// Puts back the switches these tests change. They are globals shared by the whole binary, so a
// test calls this before setting one and again at its end; otherwise a value such as ddebug = 1
// would leak into the next test. skelfile and yydmap_buf are not covered and have to be restored
// separately.
void default_settings()
{
	ddebug = C_plus_plus = reentrant = bison_bridge_lval = tablesext = 0;
	tablesname = nullptr;
	program_name = "vorn";
}

/* Opens `text` as the -S skeleton. */
void use_skeleton_file(const std::string &text)
{
	skelfile = tmpfile();
	// A failed ASSERT returns from this helper only, so the calling test goes on with a null
	// skelfile.
	ASSERT_NE(skelfile, nullptr);
	fwrite(text.data(), 1, text.size(), skelfile);
	// The stream was just written; the C library needs a repositioning call between writing and
	// reading, and skelout has to start at the first line.
	rewind(skelfile);
}

void close_skeleton_file()
{
	// The null test lets callers close without checking whether the file was ever opened.
	if (skelfile)
		fclose(skelfile);
	// A null skelfile selects the built-in skeleton, so clearing it also keeps later calls of
	// skelout from reading a closed stream.
	skelfile = nullptr;
}

/* The output of one call of skelout on a fresh skeleton file. */
std::string one_section(const std::string &text)
{
	use_skeleton_file(text);
	CaptureStdout();
	skelout();
	std::string result = GetCapturedStdout();
	close_skeleton_file();
	return result;
}

/* The jump value of a call that ends the run, 0 if it returns. */
int section_jump_value(const std::string &text, std::string *err)
{
	use_skeleton_file(text);
	int value = 0;
	CaptureStdout();
	CaptureStderr();
	// A fatal error arrives here as a vorn_exit_jump exception. Catching it inside the helper
	// means both captures are ended and the file is closed on either path.
	try {
		skelout();
	} catch (const vorn_exit_jump &jump) {
		value = jump.value;
	}
	*err = GetCapturedStderr();
	// The text is thrown away, but the call is still needed: googletest allows one stdout capture
	// at a time, and the next CaptureStdout would abort if this one stayed open.
	GetCapturedStdout();
	close_skeleton_file();
	return value;
}

// ---- template lines and stop points ----

TEST(Skelout, StopPointsAreConsumedInOrder)
{
	default_settings();
	use_skeleton_file("a\n%% [1.0] first\nb\nc\n%% [2.0] second\nd\n");
	std::vector<std::string> sections;
	// Two stop lines divide the text into three sections, so the fourth call finds the file
	// already at its end and must simply write nothing.
	for (int i = 0; i < 4; ++i) {
		CaptureStdout();
		skelout();
		sections.push_back(GetCapturedStdout());
	}
	close_skeleton_file();
	/* a file that ends early leaves the later calls empty */
	EXPECT_EQ(sections, (std::vector<std::string>{"a\n", "b\nc\n", "d\n", ""}));
}

// ---- conditions ----

TEST(Skelout, Conditions)
{
	// Each case gives the four switches in the order C++, reentrant, bison bridge, tables, then
	// one section of skeleton text and exactly what skelout must write for it.
	struct Case {
		const char *name;
		int cxx, reent, bison, tables;
		std::string skel, expected;
	} cases[] = {
		{"language regions", 0, 0, 0, 0,
		 "%if-c-only\nc\n%endif\n%if-c++-only\ncxx\n%endif\n%if-c-or-c++\nboth\n%endif\n",
		 "c\nboth\n"},
		{"language regions, C++", 1, 0, 0, 0,
		 "%if-c-only\nc\n%endif\n%if-c++-only\ncxx\n%endif\n", "cxx\n"},
		{"reentrancy", 0, 1, 0, 0,
		 "%if-reentrant\nr\n%endif\n%if-not-reentrant\nn\n%endif\n", "r\n"},
		{"bison bridge", 0, 0, 1, 0,
		 "%if-bison-bridge\nb\n%endif\n%if-not-bison-bridge\nn\n%endif\n", "b\n"},
		/* a language command switches copying on inside a region that a
		 * reentrancy test has switched off */
		{"c-only inside if-reentrant", 0, 0, 0, 0,
		 "%if-reentrant\nr\n%if-c-only\nx\n%endif\nr2\n%endif\nafter\n", "x\nafter\n"},
		/* a reentrancy test only narrows an outer language region */
		{"if-reentrant inside c-only, C++", 1, 1, 0, 0,
		 "%if-c-only\n%if-reentrant\ny\n%endif\n%endif\nafter\n", "after\n"},
		/* tables serialization narrows without pushing: its %endif pops
		 * the section's initial entry and copying resumes */
		{"tables off", 0, 0, 0, 0,
		 "%if-tables-serialization\nt\n%endif\nafter\n", "after\n"},
		{"tables on", 0, 0, 0, 1,
		 "%if-tables-serialization\nt\n%endif\nafter\n", "t\nafter\n"},
		{"comments", 0, 0, 0, 0, "%# a comment\nx\n%#\n", "x\n"},
		{"command text followed by a comment", 0, 0, 0, 0,
		 "%if-c++-only and more words\nno\n%endif here\nyes\n", "yes\n"},
		{"header brackets", 0, 0, 0, 0,
		 "%if-c++-only\n%not-for-header\nx\n%ok-for-header\n%endif\n",
		 "m4_ifdef( [[M4_YY_IN_HEADER]],,[[\n]])\n"},
		{"define-yytables without tables", 0, 0, 0, 0,
		 "%if-c++-only\n%define-yytables\n%endif\n",
		 "#define YYTABLES_NAME \"yytables\"\n"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		// Done for each case so that the switches of the previous one cannot affect it.
		default_settings();
		C_plus_plus = c.cxx;
		reentrant = c.reent;
		bison_bridge_lval = c.bison;
		tablesext = c.tables;
		EXPECT_EQ(one_section(c.skel), c.expected);
	}
	default_settings();
}

// The first section ends with its %if-c++-only region still open. The next call must not inherit
// that state: "shown" is written although no %endif was met. Both calls share one capture, so the
// comparison also proves that "hidden" was not written.
TEST(Skelout, EachSectionStartsWithCopyingOn)
{
	default_settings();
	use_skeleton_file("%if-c++-only\nhidden\n%%\nshown\n");
	CaptureStdout();
	skelout();
	skelout();
	EXPECT_EQ(GetCapturedStdout(), "shown\n");
	close_skeleton_file();
}

// %push and %pop write their line end even where copying is switched off, and a backslash ending
// the command is repeated before it, so a continued macro stays continued. With ddebug set, that
// line also carries the copying state in a comment, after the comment that echoes the command
// itself.
TEST(Skelout, PushAndPopAlwaysWriteOneLine)
{
	struct Case {
		int debug;
		std::string skel, expected;
	} cases[] = {
		{0, "%push\n%pop\n", "\n\n"},
		{0, "%if-c++-only\n%push \\\n%pop \\\n%endif\n", "\\\n\\\n"},
		{1, "%if-c++-only\n%push\n%pop\n%endif\n",
		 "/* %if-c++-only */\n/* %push */\n/*(state = (false) */\n"
		 "/* %pop */\n/*(state = (false) */\n/* %endif */\n"},
		{1, "%push \\\n", "/* %push \\ */\\\n/*(state = (true) */\\\n"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.skel);
		default_settings();
		ddebug = c.debug;
		EXPECT_EQ(one_section(c.skel), c.expected);
	}
	default_settings();
}

// Under ddebug a command line is echoed as a comment, and so is the %% line that ends the section.
// A %# line leaves no trace.
TEST(Skelout, DebugCommentsIncludeStopLinesButNotSkeletonComments)
{
	default_settings();
	ddebug = 1;
	EXPECT_EQ(one_section("%# note\n%if-c-only\nx\n%endif\n%% [1.0] stop\n"),
		  "/* %if-c-only */\nx\n/* %endif */\n/* %% [1.0] stop */\n");
	default_settings();
}

TEST(Skelout, TablesYydmap)
{
	default_settings();
	// yydmap_buf is a global that may hold text from elsewhere, so it is rebuilt empty before the
	// test.
	buf_destroy(&yydmap_buf);
	buf_init(&yydmap_buf, sizeof(char));
	EXPECT_EQ(one_section("%tables-yydmap\n"), "");
	buf_strappend(&yydmap_buf, "\t{YYTD_ID_EC, YY_TABLE_ADDRESS(yy_ec), sizeof(vorn_int32_t)},\n");
	// The buffer now has text, but with tablesext off the command still writes nothing.
	EXPECT_EQ(one_section("%tables-yydmap\n"), "");

	tablesext = 1;
	char name[] = "footables";
	tablesname = name;
	// With tablesext on, the text comes out even inside a region that is switched off, followed by
	// one extra newline. The table name now comes from tablesname instead of the default
	// "yytables".
	EXPECT_EQ(one_section("%if-c++-only\n%tables-yydmap\n%define-yytables\n%endif\n"),
		  "\t{YYTD_ID_EC, YY_TABLE_ADDRESS(yy_ec), sizeof(vorn_int32_t)},\n\n"
		  "#define YYTABLES_NAME \"footables\"\n");
	buf_destroy(&yydmap_buf);
	buf_init(&yydmap_buf, sizeof(char));
	// tablesname still points into the local array name, so it has to be reset before this
	// function returns.
	default_settings();
}

// ---- skeleton files ----

TEST(Skelout, WindowsLineEnds)
{
	default_settings();
	// The commands are recognised despite the carriage return, and copied lines end in a bare
	// newline. "three" lies behind the stop point and is not reached by this single call.
	EXPECT_EQ(one_section("one\r\n%if-c-only\r\ntwo\r\n%endif\r\n%%\r\nthree\r\n"),
		  "one\ntwo\n");
}

TEST(Skelout, LongLinesArriveInPieces)
{
	default_settings();
	std::string line(3000, 'a');
	// At most 2047 characters are taken at a time, and each piece gets its own newline: 3000 =
	// 2047 + 953, so one input line becomes two output lines.
	EXPECT_EQ(one_section(line + "\n"),
		  std::string(2047, 'a') + "\n" + std::string(953, 'a') + "\n");
}

TEST(Chomp, StripsEveryTrailingLineEnd)
{
	struct Case {
		const char *in, *out;
	} cases[] = {
		{"", ""}, {"abc", "abc"}, {"abc\n", "abc"}, {"abc\r\n", "abc"},
		{"abc\n\r\n\r", "abc"}, {"\r\n", ""}, {"a\rb\n", "a\rb"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.in);
		std::string buf = c.in;
		std::vector<char> text(buf.begin(), buf.end());
		// The vector was filled from the string's characters only, so the terminator has to be
		// added by hand. The copy gives chomp a writable buffer.
		text.push_back('\0');
		EXPECT_STREQ(chomp(text.data()), c.out);
	}
	EXPECT_EQ(chomp(nullptr), nullptr);
}

// ---- fatal errors ----

TEST(Skelout, BadLine)
{
	default_settings();
	std::string err;
	EXPECT_EQ(section_jump_value("ok\n%if-unknown\n", &err), 2);
	EXPECT_EQ(err, "vorn: fatal internal error, bad line in skeleton file\n");
}

TEST(Skelout, PopOfAnEmptyStack)
{
	default_settings();
	std::string err;
	// The first %endif pops the entry that the section starts with; the second finds the stack
	// empty and ends the run.
	EXPECT_EQ(section_jump_value("%endif\n%endif\n", &err), 2);
	EXPECT_NE(err.find("vorn: fatal internal error at "), std::string::npos) << err;
	EXPECT_NE(err.find(" peek attempt when sko stack is empty\n"), std::string::npos) << err;
}

} // namespace
