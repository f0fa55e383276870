// filter_test.cpp: the output filters run in-process on files: the
// line-directive fixer, the header tee's streams, the chain records, the
// regex helpers, and one real chain of processes started in a forked child.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "vorndef.h"

namespace {

// The returned stream is rewound, so the code under test reads from the first byte. The text is
// written by size and not up to a NUL, which the NUL byte test relies on. The caller closes the
// stream, and closing removes the temporary file.
FILE *file_with(const std::string &text)
{
	FILE *f = tmpfile();
	fwrite(text.data(), 1, text.size(), f);
	rewind(f);
	return f;
}

// Flushes what was written, goes back to the start and reads to the end, so the position before
// the call does not matter. The stream stays open for the caller to close.
std::string contents(FILE *f)
{
	fflush(f);
	rewind(f);
	std::string text;
	// An int and not a char, so that a 0xFF byte in the output is not mistaken for EOF.
	int c;
	while ((c = getc(f)) != EOF)
		text += static_cast<char>(c);
	return text;
}

// Gives the fixer's output for one input text. The fixer's return value is dropped here;
// EndMarkTellsAWholeStream calls the stream function itself to check it.
std::string fix_linedirs(const std::string &input)
{
	FILE *in = file_with(input);
	FILE *out = tmpfile();
	fix_linedirs_stream(in, out);
	std::string result = contents(out);
	fclose(in);
	fclose(out);
	return result;
}

class LinedirTest : public ::testing::Test {
protected:
	// The fixer works from globals: the compiled patterns, the two generated file names and the
	// switch for line directives. Each test starts from the same values and changes just what it
	// needs.
	void SetUp() override
	{
		vorn_init_regex();
		outfilename = const_cast<char *>("lex.yy.c");
		headerfilename = nullptr;
		gen_line_dirs = 1;
	}
	// The globals outlive the test, so a changed switch or a pointer to a test's local string must
	// not reach the next one.
	void TearDown() override
	{
		gen_line_dirs = 1;
		outfilename = nullptr;
		headerfilename = nullptr;
	}
};

struct LinedirCase {
	const char *what;
	std::string input;
	std::string expected;
};

TEST_F(LinedirTest, RenumbersAndSqueezes)
{
	const std::vector<LinedirCase> cases = {
		// directives naming the generated file point at the next line
		{"first line", "#line 0 \"lex.yy.c\"\nint x;\n", "#line 2 \"lex.yy.c\"\nint x;\n"},
		{"later line", "a\nb\n#line 17 \"lex.yy.c\"\nc\n", "a\nb\n#line 4 \"lex.yy.c\"\nc\n"},
		{"directive as last line without newline", "a\n#line 9 \"lex.yy.c\"",
		 "a\n#line 3 \"lex.yy.c\"\n"},
		// directives naming the specification keep their number
		{"spec file kept", "#line 12 \"scan.l\"\nx\n", "#line 12 \"scan.l\"\nx\n"},
		{"not a directive", "#line x \"lex.yy.c\"\n", "#line x \"lex.yy.c\"\n"},
		{"indented is not a directive", " #line 3 \"lex.yy.c\"\n", " #line 3 \"lex.yy.c\"\n"},
		// blank-line runs: squeezed in generated code only
		{"three blanks in generated code", "a\n\n\n\nb\n", "a\n\nb\n"},
		{"white space counts as blank", "a\n \t\n\n\t\nb\n", "a\n \t\nb\n"},
		{"carriage return ends a blank line", "a\n\n \r\n\t\nb\n", "a\n\nb\n"},
		{"text after white space", "a\n\n  x\n\n\n  }\n", "a\n\n  x\n\n  }\n"},
		{"blank last line without newline", "a\n\n ", "a\n\n"},
		{"blanks in user code kept", "#line 5 \"scan.l\"\nA\n\n\n\nB\n",
		 "#line 5 \"scan.l\"\nA\n\n\n\nB\n"},
		{"back in generated code", "#line 5 \"s.l\"\n\n\n#line 0 \"lex.yy.c\"\n\n\n\nz\n",
		 "#line 5 \"s.l\"\n\n\n#line 5 \"lex.yy.c\"\n\nz\n"},
		{"dropped lines are not counted", "\n\n\n#line 0 \"lex.yy.c\"\n",
		 "\n#line 3 \"lex.yy.c\"\n"},
		{"directive ends a blank run", "\n#line 1 \"s.l\"\n\n", "\n#line 1 \"s.l\"\n\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(fix_linedirs(c.input), c.expected);
	}
}

/* With -L user code has no directives around it: nothing may be squeezed. */
TEST_F(LinedirTest, WithoutLineDirectivesBlankRunsAreKept)
{
	// The switch turns off squeezing only. The directive on the first line is still renumbered
	// from 0 to 2.
	gen_line_dirs = 0;
	EXPECT_EQ(fix_linedirs("#line 0 \"lex.yy.c\"\na\n\n \t\n\nb\n"),
		  "#line 2 \"lex.yy.c\"\na\n\n \t\n\nb\n");
}

/* The end mark is dropped when it is the last line, and only then; a
 * stream without it was cut short. */
TEST_F(LinedirTest, EndMarkTellsAWholeStream)
{
	const std::string mark = std::string(stream_end_mark) + "\n";
	struct {
		std::string input, expected;
		bool whole;
	} cases[] = {
		{"a\n" + mark, "a\n", true},
		{"a\n", "a\n", false},
		{"", "", false},
		{mark + "#line 0 \"lex.yy.c\"\n" + mark, mark + "#line 3 \"lex.yy.c\"\n", true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		FILE *in = file_with(c.input);
		FILE *out = tmpfile();
		EXPECT_EQ(fix_linedirs_stream(in, out), c.whole);
		EXPECT_EQ(contents(out), c.expected);
		fclose(in);
		fclose(out);
	}
}

TEST_F(LinedirTest, LongLinesAreKeptWholeAndCountedOnce)
{
	std::string longline(3000, 'x');
	std::string input = longline + "\n" + longline + "\n#line 0 \"lex.yy.c\"\n";
	EXPECT_EQ(fix_linedirs(input), longline + "\n" + longline + "\n#line 4 \"lex.yy.c\"\n");
}

TEST_F(LinedirTest, LongDirectiveFileNameIsRecognised)
{
	std::string name(1500, 'n');
	// The global now points into a local string, so it is cleared below before that string is
	// destroyed.
	outfilename = const_cast<char *>(name.c_str());
	EXPECT_EQ(fix_linedirs("#line 0 \"" + name + "\"\n"), "#line 2 \"" + name + "\"\n");
	outfilename = nullptr;
}

TEST_F(LinedirTest, NulBytesAreCopiedAndNotBlank)
{
	// The length is given because a std::string built from a plain literal would end at the first
	// NUL. If the line starting with NUL passed for a blank one, it would join the blank lines
	// around it and the run would be squeezed.
	std::string input("a\n\n", 3);
	input += std::string("\0x\n", 3);
	input += "\n";
	EXPECT_EQ(fix_linedirs(input), input);
}

TEST_F(LinedirTest, FileNameIsEscaped)
{
	// The name arrives with a bare quote and backslash and must leave as a valid C string: a"b\c.c
	// becomes a\"b\\c.c.
	outfilename = const_cast<char *>("a\"b\\c.c");
	EXPECT_EQ(fix_linedirs("#line 0 \"a\"b\\c.c\"\n"), "#line 2 \"a\\\"b\\\\c.c\"\n");
}

TEST_F(LinedirTest, EscapedNamesAreRecognised)
{
	// Both names hold characters that need escaping, so a directive may carry them raw or escaped.
	// The last case decodes once to o\"ut\\x.c, which is not the output name; a second decoding
	// would wrongly make it match.
	outfilename = const_cast<char *>("o\"ut\\x.c");
	headerfilename = const_cast<char *>("h\\\"h.h");
	const std::vector<LinedirCase> cases = {
		{"output name as m4 substitutes it", "#line 0 \"o\"ut\\x.c\"\n",
		 "#line 2 \"o\\\"ut\\\\x.c\"\n"},
		{"output name escaped", "a\n#line 0 \"o\\\"ut\\\\x.c\"\n",
		 "a\n#line 3 \"o\\\"ut\\\\x.c\"\n"},
		{"header name escaped", "#line 4000 \"h\\\\\\\"h.h\"\n",
		 "#line 2 \"h\\\\\\\"h.h\"\n"},
		{"escaped specification name kept", "#line 7 \"we\\\"ird\\\\dir.l\"\n\n\n\n",
		 "#line 7 \"we\\\"ird\\\\dir.l\"\n\n\n\n"},
		{"escapes are decoded once only", "#line 0 \"o\\\\\\\"ut\\\\\\\\x.c\"\n",
		 "#line 0 \"o\\\\\\\"ut\\\\\\\\x.c\"\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(fix_linedirs(c.input), c.expected);
	}
}

TEST_F(LinedirTest, StdoutAndHeaderNamesAreGenerated)
{
	// Without an output file the generated code is known as <stdout>. Once a name is set, <stdout>
	// is a foreign name and its directive keeps the number 4000, as the last check shows.
	outfilename = nullptr;
	EXPECT_EQ(fix_linedirs("x\n#line 0 \"<stdout>\"\n"), "x\n#line 3 \"<stdout>\"\n");

	outfilename = const_cast<char *>("lex.yy.c");
	headerfilename = const_cast<char *>("h.h");
	// A directive naming the header also switches back to generated code, so the two blank lines
	// after it become one.
	EXPECT_EQ(fix_linedirs("#line 4000 \"h.h\"\n\n\n"), "#line 2 \"h.h\"\n\n");
	EXPECT_EQ(fix_linedirs("#line 4000 \"<stdout>\"\n"), "#line 4000 \"<stdout>\"\n");
}

// ----------------------------------------------------------------------
// Header tee

const char GNU_GUARD[] =
	"m4_dnl ifdef(`__gnu__', ,`errprint(Vorn requires GNU M4. Set the PATH or set "
	"the M4 environment variable to its path name.) m4exit(2)')\n";
// This must come before the first definition in [[ ]], since m4 does not take double brackets as
// quotes until changequote has run.
const char M4_SETUP[] =
	"m4_changecom`'m4_dnl\n"
	"m4_changequote`'m4_dnl\n"
	"m4_changequote([[,]])[[]]m4_dnl\n"
	"m4_define([[M4_YY_NOOP]])[[]]m4_dnl\n";

class TeeTest : public ::testing::Test {
protected:
	// The prefix is put back afterwards to whatever the program had, while the output name is
	// simply cleared.
	void SetUp() override
	{
		saved_prefix = prefix;
		prefix = const_cast<char *>("yy");
		outfilename = const_cast<char *>("lex.yy.c");
	}
	void TearDown() override
	{
		prefix = saved_prefix;
		outfilename = nullptr;
	}
	char *saved_prefix = nullptr;
};

TEST_F(TeeTest, ScannerStreamWithoutHeader)
{
	FILE *in = file_with("body\n");
	FILE *to_c = tmpfile();
	// With no header stream only the scanner stream is written. The file name has two pairs of
	// quotes: m4 strips one when it reads the definition and the other when the macro is expanded,
	// so a name that looks like a macro is still not expanded.
	tee_header_streams(in, to_c, nullptr, nullptr, false);
	EXPECT_EQ(contents(to_c), std::string(GNU_GUARD) + M4_SETUP +
		  "m4_define( [[M4_YY_OUTFILE_NAME]],[[[[lex.yy.c]]]])m4_dnl\nbody\n");
	fclose(in);
	fclose(to_c);
}

TEST_F(TeeTest, StdoutNameWhenNoOutputFile)
{
	outfilename = nullptr;
	FILE *in = file_with("");
	FILE *to_c = tmpfile();
	tee_header_streams(in, to_c, nullptr, nullptr, false);
	EXPECT_NE(contents(to_c).find("[[M4_YY_OUTFILE_NAME]],[[[[<stdout>]]]]"), std::string::npos);
	fclose(in);
	fclose(to_c);
}

TEST_F(TeeTest, HeaderStreamHasGuardAndClosing)
{
	// The line of 2000 characters has to reach both streams unbroken.
	std::string body(2000, 'b');
	body += "\nend\n";
	FILE *in = file_with(body);
	FILE *to_c = tmpfile();
	FILE *to_h = tmpfile();
	tee_header_streams(in, to_c, to_h, "h.h", false);

	// The body sits between the guard and the closing lines, and M4_YY_IN_HEADER is defined only
	// for that stretch. The closing directive leaves the macro name outside [[ ]] so that m4 puts
	// in the header name; its 4000 is a placeholder which the line-directive fixer replaces.
	EXPECT_EQ(contents(to_h), std::string(GNU_GUARD) + M4_SETUP +
		  "m4_define( [[M4_YY_IN_HEADER]],[[]])m4_dnl\n"
		  "#ifndef [[yyHEADER_H]]\n"
		  "#define [[yyHEADER_H]] 1\n"
		  "#define [[yyIN_HEADER]] 1\n\n"
		  "m4_define( [[M4_YY_OUTFILE_NAME]],[[[[h.h]]]])m4_dnl\n" +
		  body +
		  "\n#line 4000 \"M4_YY_OUTFILE_NAME\"\n"
		  "#undef [[yyIN_HEADER]]\n"
		  "#endif /* [[yyHEADER_H]] */\n"
		  "m4_undefine( [[M4_YY_IN_HEADER]])m4_dnl\n");
	EXPECT_EQ(contents(to_c), std::string(GNU_GUARD) + M4_SETUP +
		  "m4_define( [[M4_YY_OUTFILE_NAME]],[[[[lex.yy.c]]]])m4_dnl\n" + body);
	fclose(in);
	fclose(to_c);
	fclose(to_h);
}

/* Quoted for m4, on a line of its own even after text without a newline. */
TEST_F(TeeTest, EndMarkEndsBothStreams)
{
	FILE *in = file_with("no newline");
	FILE *to_c = tmpfile();
	FILE *to_h = tmpfile();
	tee_header_streams(in, to_c, to_h, "h.h", true);
	std::string mark = std::string("[[") + stream_end_mark + "]]\n";
	std::string c = contents(to_c), h = contents(to_h);
	// The 11 is the length of "no newline" with the added newline, and the 7 below is that of
	// "m4_dnl" with its newline, the end of the header's last line before the mark.
	EXPECT_EQ(c.substr(c.size() - mark.size() - 11), "no newline\n" + mark);
	EXPECT_EQ(h.substr(h.size() - mark.size() - 7), "m4_dnl\n" + mark);
	fclose(in);
	fclose(to_c);
	fclose(to_h);
}

TEST_F(TeeTest, PrefixIsNotUpperCased)
{
	prefix = const_cast<char *>("foo");
	FILE *in = file_with("");
	FILE *to_c = tmpfile();
	FILE *to_h = tmpfile();
	tee_header_streams(in, to_c, to_h, "foo.h", false);
	std::string h = contents(to_h);
	EXPECT_NE(h.find("#ifndef [[fooHEADER_H]]\n#define [[fooHEADER_H]] 1\n"
			 "#define [[fooIN_HEADER]] 1\n"),
		  std::string::npos);
	EXPECT_NE(h.find("#undef [[fooIN_HEADER]]\n#endif /* [[fooHEADER_H]] */\n"),
		  std::string::npos);
	fclose(in);
	fclose(to_c);
	fclose(to_h);
}

// ----------------------------------------------------------------------
// Chain records

int no_op_filter(struct filter *)
{
	return 0;
}

TEST(FilterChain, ExternalArgumentsGrowAndStayTerminated)
{
	// The argument list ends at the null pointer. The count of 11 is the program name plus ten
	// arguments, and the null after them is the end that the exec functions require of argv.
	struct filter *f = filter_create_ext(nullptr, "prog", "1", "2", "3", "4", "5", "6", "7",
					     "8", "9", "10", nullptr);
	ASSERT_EQ(f->argc, 11);
	EXPECT_STREQ(f->argv[0], "prog");
	EXPECT_STREQ(f->argv[8], "8");
	EXPECT_STREQ(f->argv[10], "10");
	EXPECT_EQ(f->argv[11], nullptr);
	EXPECT_EQ(f->filter_func, nullptr);
}

TEST(FilterChain, TruncateKeepsAtLeastTheHead)
{
	// The head stays even for a limit of zero or less, and a limit above the length returns the
	// real length of 3.
	const struct {
		int max_len;
		int kept;
	} cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {1000, 3}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.max_len);
		// Truncation cuts the chain, so each case builds a new one.
		struct filter *head = filter_create_int(nullptr, no_op_filter, nullptr);
		filter_create_ext(head, "m4", "-P", nullptr);
		struct filter *last = filter_create_int(head, no_op_filter, nullptr);
		// Passing the head appends at the end of the chain. Were the record put right behind the
		// head, the m4 record would be third.
		ASSERT_EQ(head->next->next, last);
		EXPECT_EQ(filter_truncate(head, c.max_len), c.kept);
		int length = 0;
		for (struct filter *f = head; f; f = f->next)
			++length;
		EXPECT_EQ(length, c.kept);
	}
	EXPECT_EQ(filter_truncate(nullptr, 5), 0);
}

// A filter that puts its tag in front of every line it copies.
int tag_lines(struct filter *self)
{
	// The tag is the last argument given to filter_create_int, carried in the record as an untyped
	// pointer.
	const char *tag = static_cast<const char *>(self->extra);
	// A line of more than 255 bytes would arrive in pieces, each with its own tag, so the test
	// feeds only short lines.
	char line[256];
	while (fgets(line, sizeof line, stdin))
		printf("%s%s", tag, line);
	fflush(stdout);
	return 0;
}

// Runs a three-stage chain in a child, so the test process keeps its own
// standard output: the text must pass the stages in order, and the child
// must find exactly three children to reap.
TEST(FilterChain, ThreeStagesRunAsChildrenInOrder)
{
	FILE *result = tmpfile();
	// Text still in the buffer would be copied by fork and written a second time by the child,
	// into the result file.
	fflush(stdout);
	pid_t pid = fork();
	ASSERT_NE(pid, -1);
	if (pid == 0) {
		// Done before the chain is started, so that the last stage inherits the result file as its
		// standard output.
		dup2(fileno(result), 1);
		struct filter *chain = filter_create_int(nullptr, tag_lines, (void *)"a");
		filter_create_ext(chain, "sed", "-e", "s/^/b/", nullptr);
		filter_create_int(chain, tag_lines, (void *)"c");
		filter_apply_chain(chain);
		// By now the child's standard output leads into the first stage.
		printf("one\ntwo\n");
		fflush(stdout);
		// The first stage reads until end of file, which comes only when this writing end is
		// closed. Without it the stages would keep waiting for input and the loop below would
		// never end.
		fclose(stdout);
		int reaped = 0, status;
		bool all_ok = true;
		while (wait(&status) > 0) {
			++reaped;
			all_ok = all_ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
		}
		// Leaves without running the exit handlers or flushing the stdio buffers inherited from
		// the test process.
		_exit(reaped == 3 && all_ok ? 0 : 1);
	}
	int status;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	EXPECT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
	// The line "one" becomes "aone", then "baone", then "cbaone", so the order of letters proves
	// the order of stages. The children moved the shared file position, and contents() rewinds
	// before it reads.
	EXPECT_EQ(contents(result), "cbaone\ncbatwo\n");
	fclose(result);
}

// ----------------------------------------------------------------------
// Regex helpers

TEST(FilterRegex, MatchCopiesAndLengths)
{
	vorn_init_regex();
	const char line[] = "#line 42 \"dir/a\"b.c\"\n";
	regmatch_t m[3];
	// Group 1 is the number and group 2 the name. The name runs to the last quote of the line, so
	// the quote inside it is kept and its length is 9.
	ASSERT_EQ(regexec(&regex_linedir, line, 3, m, 0), 0);
	char *number = regmatch_dup(&m[1], line);
	char *name = regmatch_dup(&m[2], line);
	EXPECT_STREQ(number, "42");
	EXPECT_STREQ(name, "dir/a\"b.c");
	EXPECT_EQ(regmatch_len(&m[2]), 9);
	vorn_free(number);
	vorn_free(name);

	// Both offsets are -1 when a group took no part in a match. That gives no copy and length 0,
	// the same as a null pointer.
	regmatch_t none = {-1, -1};
	EXPECT_EQ(regmatch_dup(&none, line), nullptr);
	EXPECT_EQ(regmatch_dup(nullptr, line), nullptr);
	EXPECT_EQ(regmatch_len(&none), 0);
	EXPECT_EQ(regmatch_len(nullptr), 0);
}

TEST(FilterRegex, BadPatternIsAnInternalError)
{
	regex_t re;
	try {
		// The error leaves by an exception carrying the exit status, so the test can check the
		// status 2 and the process goes on.
		vorn_regcomp(&re, "(unclosed", REG_EXTENDED);
		FAIL() << "vorn_regcomp accepted a bad pattern";
	} catch (const vorn_exit_jump &jump) {
		EXPECT_EQ(jump.value, 2);
	}
}

}  // namespace
