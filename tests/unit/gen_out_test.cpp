// Tests of the output primitives: the layout of numeric data arrays and
// transition pairs, #line directives, and the segments of the action buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// An array and not a literal, because infilename points to writable characters. It lives as long
// as the program, so tests can leave infilename pointing here when their own buffers go away.
char stdin_name[] = "<stdin>";

// The writers keep their place in the current line and block in these globals, so leftovers from
// an earlier array would shift the line breaks of the next one.
void reset_data_counters()
{
	datapos = dataline = 0;
	gentables = 1;
}

/* A fresh action buffer of `size` bytes holding one NUL. */
void reset_action_buffer(int size = 2048)
{
	vorn_free(action_array);
	action_size = size;
	action_array = static_cast<char *>(allocate_array(action_size, 1));
	action_array[0] = '\0';
	// The index is where the next text goes. The three segments all start at 0 until mark_defs1
	// and mark_prolog move their offsets.
	action_index = action_offset = prolog_offset = defs1_offset = 0;
}

/* The body written by mkdata for values 1..count, closed with dataend. */
std::string data_array(int count)
{
	// The counters are reset before capturing, and dataend must run before the capture ends
	// because it finishes the open line and writes the closing brace.
	reset_data_counters();
	CaptureStdout();
	for (int i = 1; i <= count; ++i)
		mkdata(i);
	dataend();
	return GetCapturedStdout();
}

/* The lines of an array reach m4 in one pair of quotes. */
std::string in_quotes(const std::string &text)
{
	return "[[" + text + "]]";
}

/* A line of elements. */
std::string elements(int from, int to, const char *end = "")
{
	std::string line = "    ";
	char buf[16];
	for (int i = from; i <= to; ++i) {
		// Only elements after the first have a comma in front. The width of 5 is a minimum, so
		// 100000 takes six columns. The caller passes a comma as the end when another line
		// follows.
		snprintf(buf, sizeof buf, i == from ? "%5d" : ",%5d", i);
		line += buf;
	}
	return line + end;
}

const std::string array_end = "    } ;\n\n";

std::string repeat(const std::string &piece, int times)
{
	std::string text;
	for (int i = 0; i < times; ++i)
		text += piece;
	return text;
}

// ---- element arrays ----

TEST(DataArray, Layouts)
{
	struct Case {
		int count;
		std::string expected;
	} cases[] = {
		/* no element after the head: only the closing line */
		{0, array_end},
		{3, in_quotes(elements(1, 3) + "\n") + array_end},
		/* exactly ten: the tenth ends its line without a comma */
		{10, in_quotes(elements(1, 10) + "\n") + array_end},
		/* an eleventh first ends the line with a comma */
		{11, in_quotes(elements(1, 10, ",") + "\n" + elements(11, 11) + "\n") + array_end},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.count);
		EXPECT_EQ(data_array(c.count), c.expected);
	}
}

TEST(DataArray, BlankLineAfterEveryTenLines)
{
	std::string lines;
	for (int line = 0; line < 20; ++line) {
		lines += elements(line * 10 + 1, line * 10 + 10, line == 19 ? "" : ",");
		lines += "\n";
		if (line == 9 || line == 19)
			lines += "\n";
	}
	EXPECT_EQ(data_array(200), in_quotes(lines) + array_end);
}

TEST(DataArray, RowsContinueTheLayoutAcrossLinesAndBlocks)
{
	std::vector<int> values(200);
	for (int i = 0; i < 200; ++i)
		values[i] = i + 1;
	const std::string expected = data_array(200);
	reset_data_counters();
	CaptureStdout();
	// The sizes add up to 200. The first four rows hold 11 values and so cross the end of the
	// first line, the row of 150 crosses a block of ten lines, and the empty row must not leave a
	// stray comma.
	const int row_sizes[] = {7, 1, 0, 3, 150, 39};
	const int *next = values.data();
	for (int size : row_sizes) {
		mkdata_row(next, size);
		next += size;
	}
	dataend();
	EXPECT_EQ(GetCapturedStdout(), expected);
}

TEST(DataArray, RowOfWideAndNegativeValues)
{
	// Wide values simply outgrow the five columns; only the 0 is padded. The row is copied out in
	// decimal with its signs, past the 16-bit range on both sides.
	const int values[] = {-70000, 70000, -65535, 65536, 0};
	reset_data_counters();
	CaptureStdout();
	mkdata_row(values, 5);
	dataend();
	EXPECT_EQ(GetCapturedStdout(),
		in_quotes("    -70000,70000,-65535,65536,    0\n") + array_end);
}

TEST(DataArray, MkdataAndMk2dataAgree)
{
	reset_data_counters();
	CaptureStdout();
	mk2data(-5);
	mk2data(70000);
	dataend();
	EXPECT_EQ(GetCapturedStdout(), in_quotes("       -5,70000\n") + array_end);
}

TEST(DataArray, NothingWrittenWithoutGentablesButCountersReset)
{
	reset_data_counters();
	gentables = 0;
	CaptureStdout();
	mkdata(1);
	dataflush();
	transition_struct_out(1, 2);
	// Set by hand to values other than zero, so that the reset by dataend shows even though it
	// writes nothing.
	datapos = 7;
	dataline = 3;
	dataend();
	EXPECT_EQ(GetCapturedStdout(), "");
	EXPECT_EQ(datapos, 0);
	EXPECT_EQ(dataline, 0);
	gentables = 1;
}

TEST(DataArray, LargeArrayGoesToFilesThatM4CopiesIn)
{
	// A writable array, since mkdtemp replaces the six X's in place.
	char dir[] = "/tmp/vorn-unit-XXXXXX";
	ASSERT_NE(mkdtemp(dir), nullptr);
	const char *old_tmpdir = getenv("TMPDIR");
	// Copied because setenv may invalidate the string that getenv returned. After that the old
	// pointer serves only to tell whether the variable was set.
	std::string saved = old_tmpdir ? old_tmpdir : "";
	setenv("TMPDIR", dir, 1);
	/* about 1.4 MB of text: more than one file */
	std::string text = data_array(200000);
	std::string copied;
	size_t at = 0;
	const std::string call = "m4_undivert([[";
	// Does what m4 would do: it reads the named files in the order of the calls and joins their
	// text. The position always stands just behind the last call handled, 3 being the length of
	// its closing brackets.
	while (text.compare(at, call.size(), call) == 0) {
		size_t end = text.find("]])", at);
		ASSERT_NE(end, std::string::npos);
		std::string name = text.substr(at + call.size(), end - at - call.size());
		FILE *f = fopen(name.c_str(), "r");
		ASSERT_NE(f, nullptr) << name;
		char buf[4096];
		for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
			copied.append(buf, n);
		fclose(f);
		at = end + 3;
	}
	// Only the closing brace of the array is written directly after the calls.
	EXPECT_EQ(text.substr(at), array_end);
	std::string lines;
	for (int line = 0; line < 20000; ++line) {
		lines += elements(line * 10 + 1, line * 10 + 10, line == 19999 ? "" : ",");
		lines += line % 10 == 9 ? "\n\n" : "\n";
	}
	EXPECT_EQ(copied, lines);
	EXPECT_GT(at, 2 * call.size()) << "one file only";

	// The files are removed only after they were read, and before rmdir, which fails on a
	// directory that is not empty.
	table_text_remove_files();
	EXPECT_EQ(rmdir(dir), 0) << "files left behind";
	// The environment belongs to the whole process, so a variable that was not set before is
	// removed rather than left empty.
	if (old_tmpdir)
		setenv("TMPDIR", saved.c_str(), 1);
	else
		unsetenv("TMPDIR");
}

// ---- transition pairs ----

TEST(TransitionPairs, FivePerLine)
{
	reset_data_counters();
	CaptureStdout();
	for (int i = 1; i <= 6; ++i)
		transition_struct_out(i, -i);
	transition_struct_end();
	std::string text = GetCapturedStdout();
	EXPECT_EQ(text, in_quotes(" {   1,  -1 }, {   2,  -2 }, {   3,  -3 }, {   4,  -4 }, {   5,  -5 },\n"
			       " {   6,  -6 },"));
	// One full line of five is counted in dataline, and the sixth pair takes 14 characters on the
	// open line. Unlike dataend, transition_struct_end leaves both counters as they are.
	EXPECT_EQ(datapos, 14);
	EXPECT_EQ(dataline, 1);
}

TEST(TransitionPairs, BlankLineAfterTenLines)
{
	reset_data_counters();
	CaptureStdout();
	for (int i = 0; i < 50; ++i)
		transition_struct_out(0, 0);
	transition_struct_end();
	std::string text = GetCapturedStdout();
	// Fifty pairs make exactly ten lines. The last one ends with its newline and the blank line,
	// so the closing quotes follow directly and the position is back at 0.
	EXPECT_EQ(text.substr(text.size() - 4), "\n\n]]");
	EXPECT_EQ(dataline, 10);
	EXPECT_EQ(datapos, 0);
}

// ---- line directives ----

TEST(LineDirective, Names)
{
	char dos_name[] = "C:\\specs\\a.l";
	char quoted_name[] = "we\"ird\\dir.l";
	struct Case {
		char *name;
		int do_infile;
		std::string expected;
	} cases[] = {
		{dos_name, 1, "#line 12 \"[[C:\\\\specs\\\\a.l]]\"\n"},
		{quoted_name, 1, "#line 12 \"[[we\\\"ird\\\\dir.l]]\"\n"},
		{nullptr, 1, "#line 12 \"[[<stdin>]]\"\n"},
		{dos_name, 0, "#line 0 \"M4_YY_OUTFILE_NAME\"\n"},
	};
	gen_line_dirs = 1;
	linenum = 12;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.expected);
		infilename = c.name;
		CaptureStdout();
		line_directive_out(stdout, c.do_infile);
		EXPECT_EQ(GetCapturedStdout(), c.expected);
	}
	// The names above are local arrays, so infilename must not keep pointing at them.
	infilename = stdin_name;
}

TEST(LineDirective, LongNameCutWithoutSplittingABackslash)
{
	// Lengths are those after escaping. An "a" with 1022 pairs makes 2045 bytes, so one more pair
	// still begins below 2046 and the result is 2047 bytes long. A plain name stops at 2046.
	struct Case {
		std::string name, expected_name;
	} cases[] = {
		/* 1023 doubled backslashes fill the 2046 bytes */
		{std::string(1500, '\\'), std::string(2046, '\\')},
		/* a doubled backslash that begins at byte 2045 is kept whole */
		{"a" + std::string(1500, '\\'), "a" + std::string(2046, '\\')},
		/* the same for an escaped double quote */
		{"a" + std::string(1500, '"'), "a" + repeat("\\\"", 1023)},
		{std::string(3000, 'n'), std::string(2046, 'n')},
	};
	gen_line_dirs = 1;
	linenum = 1;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name.size());
		// infilename needs writable, NUL-terminated characters. The buffer lives for one pass of
		// the loop, long enough for the call.
		std::vector<char> name_buf(c.name.begin(), c.name.end());
		name_buf.push_back('\0');
		infilename = name_buf.data();
		CaptureStdout();
		line_directive_out(stdout, 1);
		EXPECT_EQ(GetCapturedStdout(), "#line 1 \"[[" + c.expected_name + "]]\"\n");
	}
	infilename = stdin_name;
}

TEST(LineDirective, IntoActionBufferOrNowhere)
{
	reset_action_buffer();
	infilename = stdin_name;
	linenum = 4;
	gen_line_dirs = 1;
	// A null stream sends the directive to the action buffer instead of a file.
	line_directive_out(nullptr, 1);
	EXPECT_STREQ(action_array, "#line 4 \"[[<stdin>]]\"\n");

	gen_line_dirs = 0;
	// With directives switched off neither target may change: the stream stays empty and the
	// buffer's write position stays put.
	int index_before = action_index;
	CaptureStdout();
	line_directive_out(nullptr, 1);
	line_directive_out(stdout, 0);
	EXPECT_EQ(GetCapturedStdout(), "");
	EXPECT_EQ(action_index, index_before);
	gen_line_dirs = 1;
}

// ---- plain writers ----

TEST(Writers, FormatsAndM4Definitions)
{
	// outn adds a newline and out does not. A null value in out_m4_define gives an empty
	// definition.
	CaptureStdout();
	out("a");
	outn("b");
	outc('c');
	out_dec("[%d]", -3);
	out_dec2("[%d,%d]", 1, 2);
	out_hex("0x%x", 0x2000u);
	out_str("<%s>", "s");
	out_str_dec("%s[%d]", "yy_ec", 256);
	out_m4_define("M4_YY_X", "v");
	out_m4_define("M4_YY_Y", nullptr);
	EXPECT_EQ(GetCapturedStdout(), "ab\nc[-3][1,2]0x2000<s>yy_ec[256]"
				       "m4_define( [[M4_YY_X]], [[v]])m4_dnl\n"
				       "m4_define( [[M4_YY_Y]], [[]])m4_dnl\n");
}

// ---- action buffer ----

TEST(ActionBuffer, GrowsWhenTextReachesTheTenByteReserve)
{
	// The buffer doubles until the text fits below the reserve. For 100 bytes, 64 is still too
	// small because 100 >= 54, while 128 leaves 118.
	struct Case {
		int len;
		int expected_size;
	} cases[] = {
		{21, 32},  /* 21 + 0 < 32 - 10: fits */
		{22, 64},  /* 22 + 0 >= 22: "at least" triggers growth */
		{100, 128},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.len);
		reset_action_buffer(32);
		std::string text(c.len, 'x');
		add_action(text.c_str());
		EXPECT_EQ(action_size, c.expected_size);
		EXPECT_EQ(action_index, c.len);
		EXPECT_EQ(std::string(action_array), text);
	}
	// Gives later tests a buffer of the usual size again.
	reset_action_buffer();
}

TEST(ActionBuffer, ThreeSegments)
{
	reset_action_buffer();
	add_action("defs\n");
	mark_defs1();
	add_action("prolog\n");
	mark_prolog();
	add_action("case 1:\n");
	// Each mark steps over the NUL that ends its segment, so every segment reads as a string of
	// its own. "defs" and its newline fill bytes 0 to 4 with the NUL at 5, so the prolog starts at
	// 6; its 7 bytes and NUL put the actions at 14.
	EXPECT_EQ(defs1_offset, 0);
	EXPECT_EQ(prolog_offset, 6);
	EXPECT_EQ(action_offset, 14);
	EXPECT_STREQ(&action_array[defs1_offset], "defs\n");
	EXPECT_STREQ(&action_array[prolog_offset], "prolog\n");
	EXPECT_STREQ(&action_array[action_offset], "case 1:\n");
	reset_action_buffer();
}

TEST(ActionBuffer, EmptySectionOne)
{
	reset_action_buffer();
	// An empty segment still takes one byte for its NUL. The action offset moves along with the
	// prolog offset to 1, and mark_prolog then takes it to 2.
	mark_defs1();
	EXPECT_EQ(prolog_offset, 1);
	EXPECT_EQ(action_offset, 1);
	EXPECT_STREQ(&action_array[defs1_offset], "");
	EXPECT_STREQ(&action_array[prolog_offset], "");
	mark_prolog();
	EXPECT_EQ(action_offset, 2);
	EXPECT_STREQ(&action_array[action_offset], "");
	reset_action_buffer();
}

TEST(ActionBuffer, ActionDefine)
{
	reset_action_buffer();
	// The list is global and may already be in use, so it is set up only if it has no element size
	// yet, and the checks below count from the entries found.
	if (defs_buf.elt_size == 0)
		buf_init(&defs_buf, sizeof(char *));
	int names_before = defs_buf.nelts;
	action_define("YY_NO_INPUT", 1);
	EXPECT_STREQ(action_array, "#define YY_NO_INPUT 1\n");
	ASSERT_EQ(defs_buf.nelts, names_before + 1);
	EXPECT_STREQ(static_cast<char **>(defs_buf.elts)[names_before], "YY_NO_INPUT");

	/* a name longer than 1024 characters is reported and dropped */
	std::string long_name(1025, 'N');
	infilename = stdin_name;
	CaptureStderr();
	action_define(long_name.c_str(), 2);
	std::string err = GetCapturedStderr();
	EXPECT_NE(err.find("ridiculously long"), std::string::npos) << err;
	// The rejected name must leave no trace in either place: the buffer text and the number of
	// listed names are unchanged.
	EXPECT_STREQ(action_array, "#define YY_NO_INPUT 1\n");
	EXPECT_EQ(defs_buf.nelts, names_before + 1);

	/* exactly 1024 is still accepted */
	std::string max_name(1024, 'M');
	action_define(max_name.c_str(), 3);
	EXPECT_EQ(defs_buf.nelts, names_before + 2);
	reset_action_buffer();
}

} // namespace
