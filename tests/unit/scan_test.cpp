// Tests of the input scanner: vornscan is run over small specifications
// read from a temporary file, and the tokens (code, value, name text), the
// action text, the settings and the messages are compared with tables.
// The grammar is not involved: a rule is taken to start right after each
// newline token, which is when the grammar would open one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "vorndef.h"
#include "parse.hpp"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

/* The messages written to stderr, without the lines of the specification
 * shown under them (those are the end-to-end tests' business). */
std::string GetCapturedStderr()
{
	std::string all = testing::internal::GetCapturedStderr(), messages;
	size_t begin = 0;
	while (begin < all.size()) {
		size_t end = all.find('\n', begin);
		end = end == std::string::npos ? all.size() : end + 1;
		std::string line = all.substr(begin, end - begin);
		if (line.size() < 8 || line.compare(5, 3, " | ") != 0)
			messages += line;
		begin = end;
	}
	return messages;
}

struct token {
	int code;
	int value;          /* yylval of TOK_CHAR and TOK_NUMBER, else 0 */
	std::string name;   /* nmstr of TOK_NAME, else empty */

	bool operator==(const token &) const = default;
};

std::ostream &operator<<(std::ostream &os, const token &t)
{
	return os << "{" << t.code << "," << t.value << ",\"" << t.name << "\"}";
}

token ch(int c) { return {TOK_CHAR, c, ""}; }
token op(int c) { return {c, 0, ""}; }
token num(int n) { return {TOK_NUMBER, n, ""}; }
token name(const std::string &s) { return {TOK_NAME, 0, s}; }
token code(int c) { return {c, 0, ""}; }

std::vector<token> chars(const std::string &s)
{
	std::vector<token> out;
	for (unsigned char c : s)
		out.push_back(ch(c));
	return out;
}

std::vector<token> operator+(std::vector<token> a, const std::vector<token> &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

const token section_end = code(TOK_SECTION_END);

std::vector<std::string> temp_files;

std::string write_temp(const std::string &text)
{
	char path[] = "/tmp/vorn_scan_testXXXXXX";
	int fd = mkstemp(path);
	EXPECT_GE(fd, 0);
	EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
	close(fd);
	temp_files.emplace_back(path);
	return path;
}

/* Every piece of state the scanner reads or writes, as at the start of a run. */
void reset_reader()
{
	vornscan_reset();
	vorn_free(action_array);
	action_size = 2048;
	action_array = static_cast<char *>(allocate_array(action_size, 1));
	action_array[0] = '\0';
	action_index = action_offset = prolog_offset = defs1_offset = 0;
	sf_init();
	buf_init(&top_buf, sizeof(char));
	buf_init(&m4defs_buf, sizeof(char *));
	buf_init(&defs_buf, sizeof(char *));
	for (auto &bucket : ndtbl)
		bucket = nullptr;
	unsetenv("POSIXLY_CORRECT");
	lex_compat = posix_compat = 0;
	in_rule = continued_action = trlcontxt = 0;
	gen_line_dirs = 0;
	syntaxerror = 0;
	reject = yymore_used = 0;
	sectnum = 1;
	num_input_files = 0;
	nowarn = 0;
	program_name = "vorn";
}

/* Opens `text` as the input, named "in.l" in messages. */
void open_input(const std::string &text)
{
	std::string path = write_temp(text);
	set_input_file(path.data());
	vorn_free(infilename);
	infilename = copy_string("in.l");
}

/* The tokens up to the end of the token stream, the end excluded. */
std::vector<token> scan_tokens()
{
	std::vector<token> out;
	for (int guard = 0; guard < 100000; ++guard) {
		int t = vornscan();
		if (t == 0)
			return out;
		token tok{t, 0, ""};
		if (t == TOK_CHAR || t == TOK_NUMBER)
			tok.value = yylval;
		if (t == TOK_NAME)
			tok.name = nmstr;
		out.push_back(tok);
		if (t == '\n' || t == TOK_SECTION_END)
			in_rule = 1;
	}
	ADD_FAILURE() << "no end of the token stream";
	return out;
}

std::vector<token> scan(const std::string &text)
{
	reset_reader();
	open_input(text);
	return scan_tokens();
}

/* The messages printed while scanning `text`. */
std::string scan_messages(const std::string &text)
{
	CaptureStderr();
	scan(text);
	return GetCapturedStderr();
}

/* The jump value of a scan that must end the run, and its messages. */
int scan_until_jump(const std::string &text, std::string *messages)
{
	int value = 0;
	CaptureStderr();
	try {
		scan(text);
	} catch (const vorn_exit_jump &jump) {
		value = jump.value;
	}
	*messages = GetCapturedStderr();
	return value;
}

std::string action_segment()
{
	return &action_array[action_offset];
}

std::string prolog_segment()
{
	return &action_array[prolog_offset];
}

std::string last_m4_def()
{
	char **defs = static_cast<char **>(m4defs_buf.elts);
	return m4defs_buf.nelts > 0 ? defs[m4defs_buf.nelts - 1] : "";
}


/* What m4 makes of copied code: quoted runs lose one level of quotes, and
 * the escape texts turn back into "[[" and "]]".  Copied code must reach m4
 * with no m4 name outside the quotes. */
std::string after_m4(const std::string &text)
{
	const std::string noop = "M4_YY_NOOP";
	std::string out;
	int depth = 0;
	for (size_t i = 0; i < text.size();) {
		if (text.compare(i, 2, "[[") == 0) {
			if (depth++ > 0)
				out += "[[";
			i += 2;
		} else if (depth > 0 && text.compare(i, 2, "]]") == 0) {
			if (--depth > 0)
				out += "]]";
			i += 2;
		} else if (depth == 0 && text.compare(i, noop.size(), noop) == 0) {
			i += noop.size();
		} else {
			if (depth == 0 && (text.compare(i, 3, "m4_") == 0 || text.compare(i, 3, "M4_") == 0))
				ADD_FAILURE() << "m4 name outside quotes at " << i << " in " << text;
			out += text[i++];
		}
	}
	EXPECT_EQ(depth, 0) << "unbalanced quotes in " << text;
	return out;
}

struct token_case {
	const char *input;
	std::vector<token> expected;
};

void check_token_cases(const std::vector<token_case> &cases)
{
	for (const token_case &c : cases) {
		SCOPED_TRACE(c.input);
		EXPECT_EQ(scan(c.input), c.expected);
	}
}

// ---------------------------------------------------------------------
// Definitions section
// ---------------------------------------------------------------------

TEST(ScanDefinitions, Tokens)
{
	check_token_cases({
		// start-condition declarations; %start and %state are %s
		{"%s A B\n%x C\n", {code(TOK_SC_INCLUSIVE), name("A"), name("B"),
				    code(TOK_SC_EXCLUSIVE), name("C")}},
		{"%state S1\n%START s2\n", {code(TOK_SC_INCLUSIVE), name("S1"),
					    code(TOK_SC_INCLUSIVE), name("s2")}},
		// the section end; the rest of the line is ignored
		{"%% trailing words\n", {section_end}},
		// table sizes of older tools are ignored, a blank line too
		{"%a 2000\n%e\n%n 1 2\n   \n", {}},
		// %option is a token; its words follow
		{"%option outfile=\"x.c\"\n", {code(TOK_OPTION), code(TOK_OPT_OUTFILE),
					       op('='), name("x.c")}},
	});
}

TEST(ScanDefinitions, NameDefinitions)
{
	scan("DIGIT [0-9]  \t\nID\t\t{DIGIT}x\nDigit q\n");
	EXPECT_STREQ(reinterpret_cast<char *>(ndlookup("DIGIT")), "[0-9]");
	EXPECT_STREQ(reinterpret_cast<char *>(ndlookup("ID")), "{DIGIT}x");
	EXPECT_STREQ(reinterpret_cast<char *>(ndlookup("Digit")), "q");
	EXPECT_EQ(syntaxerror, 0);
	EXPECT_EQ(linenum, 4);
}

TEST(ScanDefinitions, Messages)
{
	struct {
		const char *input;
		const char *messages;
	} cases[] = {
		{"DIGIT\n", "in.l:1: incomplete name definition\n"},
		{"%topx\n", "in.l:1: malformed '%top' directive\n"},
		{"%q\n", "in.l:1: unrecognized '%' directive\n"},
		// a lone % is a line of its own: the next line is read and counted
		{"%\nDIGIT\n", "in.l:1: unrecognized '%' directive\nin.l:2: incomplete name definition\n"},
		{"%\n%\n\n@\n%%\n", "in.l:1: unrecognized '%' directive\n"
				"in.l:2: unrecognized '%' directive\nin.l:4: bad character: @\n"},
		// a line that starts with garbage is one message
		{"\n@@ @\n%%\n", "in.l:2: bad character: @\n"},
		// without a %% line after it, it is where the rules begin
		{"A a\n@\n", "in.l:2: the definitions section runs into rules here without a '%%' line\n"},
		{"%top{\nx\n", "in.l:1: Unmatched '{'\n"},
		// #line renames the file and renumbers the next line
		{"#line 30 \"in2.l\"\nfoo\n", "in2.l:30: incomplete name definition\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		EXPECT_EQ(scan_messages(c.input), c.messages);
		EXPECT_EQ(syntaxerror, 1);
	}
}

TEST(ScanDefinitions, CopiedCode)
{
	struct {
		const char *input;
		std::string action_text;
	} cases[] = {
		// a %{ %} block; the text after %{ and %} is dropped
		{"%{ dropped\nint x;\n%} dropped\n", "int x;\n"},
		// an indented line, without its leading blanks
		{"  int y;\n", "int y;\n"},
		// the newline after a declaration is copied, an empty line is not,
		// nor a line of blanks (it is not an indented line of code)
		{"%s A\n\n", "\n"},
		{"  \t\n", ""},
		// a comment at the start of a line, with m4 quotes escaped
		{"/* a [[b]] */\n", "/* a [[b]] */\n"},
		{"%{\nx[[1]];\n%}\n", "x[[1]];\n"},
		// m4 names stay as they are
		{"%{\nm4_dnl M4_YY_PREFIX m4_len(a,b) YY_G(x)\n%}\n",
		 "m4_dnl M4_YY_PREFIX m4_len(a,b) YY_G(x)\n"},
		{"/* m4_dnl */\n", "/* m4_dnl */\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		scan(c.input);
		EXPECT_EQ(after_m4(action_array), c.action_text);
	}
}

TEST(ScanDefinitions, RejectAndYymoreInCode)
{
	struct {
		const char *input;
		int reject, yymore;
	} cases[] = {
		{" REJECT;\n", 1, 0},
		{" Reject;\n", 0, 0},
		{" xREJECT;\n", 1, 0},      // section-1 code has no identifiers
		{" yymore();\n", 0, 1},
		{" YYMORE();\n", 0, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		scan(c.input);
		EXPECT_EQ(reject, c.reject);
		EXPECT_EQ(yymore_used, c.yymore);
	}
}

TEST(ScanDefinitions, TopBlock)
{
	scan("%top{\n a { b } [[ m4_dnl\n}\nX y\n");
	EXPECT_EQ(after_m4(static_cast<char *>(top_buf.elts)),
		  "#line 2 \"in.l\"\n a { b } [[ m4_dnl\n");
	EXPECT_STREQ(reinterpret_cast<char *>(ndlookup("X")), "y");
	EXPECT_EQ(syntaxerror, 0);
}

TEST(ScanDefinitions, PointerArrayAndLineCount)
{
	yytext_is_array = 0;
	scan("%array\n");
	EXPECT_EQ(yytext_is_array, 1);
	scan("%pointer\n%a\n%p 5\n");
	EXPECT_EQ(yytext_is_array, 0);
	EXPECT_EQ(linenum, 4);
}

// ---------------------------------------------------------------------
// %option lines
// ---------------------------------------------------------------------

TEST(ScanOptions, Keywords)
{
	do_yywrap = 1;
	scan("%OPTION NOYYWRAP\n");
	EXPECT_EQ(do_yywrap, 0);

	scan("%option nono yywrap\n");
	EXPECT_EQ(do_yywrap, 1);

	fullspd = 0;
	useecs = usemecs = 1;
	scan("%option nofast\n");
	EXPECT_EQ(fullspd, 1);
	EXPECT_EQ(useecs, 0);
	EXPECT_EQ(usemecs, 0);

	csize = -1;
	do_yylineno = 1;
	scan("%option 8bit noyylineno\n");
	EXPECT_EQ(csize, 256);
	EXPECT_EQ(do_yylineno, 0);
	EXPECT_EQ(last_m4_def(), "m4_undefine( [[M4_YY_USE_LINENO]])m4_dnl\n");

	performance_report = 0;
	scan("%option perf-report perf-report\n");
	EXPECT_EQ(performance_report, 2);
	scan("%option noperf-report\n");
	EXPECT_EQ(performance_report, 1);

	tablesext = tablesverify = 0;
	scan("%option tables-verify\n");
	EXPECT_EQ(tablesverify, 1);
	EXPECT_EQ(tablesext, 1);

	scan("%option caseless\n");
	EXPECT_TRUE(sf_case_ins());
	scan("%option caseless case-sensitive\n");
	EXPECT_FALSE(sf_case_ins());

	gen_line_dirs = 1;
	scan("%option noline\n");
	EXPECT_EQ(gen_line_dirs, 0);

	direct = 0;
	useecs = usemecs = 1;
	scan("%option direct\n");
	EXPECT_EQ(direct, 1);
	EXPECT_EQ(useecs, 1);
	EXPECT_EQ(usemecs, 0);
	scan("%option nodirect\n");
	EXPECT_EQ(direct, 0);
}

TEST(ScanOptions, M4NamesAndMacros)
{
	scan("%option noinput nounput\n");
	EXPECT_EQ(std::string(action_array), "#define YY_NO_INPUT 1\n");
	EXPECT_EQ(last_m4_def(), "m4_define( [[M4_YY_NO_UNPUT]], [[]])m4_dnl\n");

	scan("%option input\n");
	EXPECT_EQ(std::string(action_array), "");
	EXPECT_EQ(m4defs_buf.nelts, 0);

	scan("%option noyy_scan_string\n");
	EXPECT_EQ(last_m4_def(), "m4_define( [[M4_YY_NO_SCAN_STRING]], [[]])m4_dnl\n");
	scan("%option yyalloc\n");
	EXPECT_EQ(last_m4_def(), "m4_undefine( [[M4_YY_NO_VORN_ALLOC]])m4_dnl\n");
}

TEST(ScanOptions, ValueKeywordsAndUnknownWords)
{
	struct {
		const char *input;
		std::vector<token> tokens;
		const char *messages;
	} cases[] = {
		{"%option yywrapx\n", {code(TOK_OPTION)},
		 "in.l:1: unrecognized %option: yywrapx\nin.l:1: did you mean yywrap?\n"},
		{"%option outfile=lex.c\n", {code(TOK_OPTION), code(TOK_OPT_OUTFILE), op('=')},
		 "in.l:1: unrecognized %option: lex\n"
		 "in.l:1: the value of outfile must be quoted: outfile=\"lex.c\"\n"},
		// an unquoted value that begins with no letter is told as that,
		// not as an unknown word of its first character
		{"%option max-dfa-states=10\n",
		 {code(TOK_OPTION), code(TOK_OPT_MAX_DFA_STATES), op('=')},
		 "in.l:1: the value of max-dfa-states must be quoted: max-dfa-states=\"10\"\n"},
		{"%option header-file=./x.h noyywrap\n",
		 {code(TOK_OPTION), code(TOK_OPT_HEADER), op('=')},
		 "in.l:1: the value of header-file must be quoted: header-file=\"./x.h\"\n"},
		{"%option n\n", {code(TOK_OPTION)}, "in.l:1: unrecognized %option: n\n"},
		{"%option header-file=\"h.h\" header=\"i\" prefix=\"p\"\n",
		 {code(TOK_OPTION), code(TOK_OPT_HEADER), op('='), name("h.h"),
		  code(TOK_OPT_HEADER), op('='), name("i"),
		  code(TOK_OPT_PREFIX), op('='), name("p")}, ""},
		{"%option yyclass=\"C\" extra-type=\"T\" tables-file=\"t\"\n",
		 {code(TOK_OPTION), code(TOK_OPT_YYCLASS), op('='), name("C"),
		  code(TOK_OPT_EXTRA_TYPE), op('='), name("T"),
		  code(TOK_OPT_TABLES_FILE), op('='), name("t")}, ""},
		// the keywords of a line with an unknown word keep their effect,
		// and every unknown word of it is told (not only the first); the
		// next line is read again in the definitions section
		{"%option stack bogus+ noyylineno wrongly\n%s A\n",
		 {code(TOK_OPTION), code(TOK_SC_INCLUSIVE), name("A")},
		 "in.l:1: unrecognized %option: bogus+\nin.l:1: unrecognized %option: wrongly\n"},
		// a value after an unknown word goes with it
		{"%option outfil=\"x.c\" reentrnat=yes\n",
		 {code(TOK_OPTION)},
		 "in.l:1: unrecognized %option: outfil\nin.l:1: did you mean outfile?\n"
		 "in.l:1: unrecognized %option: reentrnat\nin.l:1: did you mean reentrant?\n"},
		// after anything but a word alone, the rest of the line is skipped
		{"%option yy_foo bogus\n", {code(TOK_OPTION)}, "in.l:1: unrecognized %option: yy\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		do_yywrap = 1;
		do_yylineno = 0;
		CaptureStderr();
		EXPECT_EQ(scan(c.input), c.tokens);
		EXPECT_EQ(GetCapturedStderr(), c.messages);
		EXPECT_EQ(do_yywrap, 1);
		EXPECT_EQ(do_yylineno, 0);
	}
}

TEST(ScanOptions, QuotedValueLengthLimit)
{
	std::string ok(2046, 'v');
	EXPECT_EQ(scan("%option prefix=\"" + ok + "\"\n"),
		  (std::vector<token>{code(TOK_OPTION), code(TOK_OPT_PREFIX), op('='), name(ok)}));

	std::string messages;
	EXPECT_EQ(scan_until_jump("%option prefix=\"" + ok + "v\"\n", &messages), 2);
	EXPECT_EQ(messages, "in.l:1: Option line too long\n\n");
}

// ---------------------------------------------------------------------
// Patterns
// ---------------------------------------------------------------------

const token nl = op('\n');

TEST(ScanPatterns, RepeatCounts)
{
	const std::vector<token> normal = {section_end, ch('a'), code(TOK_REPEAT_OPEN), num(2),
					   op(','), num(3), code(TOK_REPEAT_CLOSE), nl};
	EXPECT_EQ(scan("%%\na{2,3}\n"), normal);

	const std::vector<token> posix = {section_end, ch('a'), code(TOK_REPEAT_OPEN_POSIX),
					  num(2), op(','), num(3),
					  code(TOK_REPEAT_CLOSE_POSIX), nl};
	EXPECT_EQ(scan("%option posix-compat\n%%\na{2,3}\n"),
		  std::vector<token>{code(TOK_OPTION)} + posix);
	EXPECT_EQ(scan("%option lex-compat\n%%\na{2,3}\n"),
		  std::vector<token>{code(TOK_OPTION)} + posix);

	CaptureStderr();
	EXPECT_EQ(scan("%%\nx{2,y}\n"), (std::vector<token>{section_end, ch('x'),
		  code(TOK_REPEAT_OPEN), num(2), op(','), op('}'), op('}'), nl}));
	EXPECT_EQ(GetCapturedStderr(), "in.l:2: bad character inside {}'s\n");
}

TEST(ScanPatterns, LongestMatchEarliestRule)
{
	check_token_cases({
		// "{+}" and "{-}" beat the brace operators
		{"%%\n[a]{+}[b]{-}[c]\n",
		 {section_end, op('['), ch('a'), op(']'), code(TOK_CLASS_UNION), op('['),
		  ch('b'), op(']'), code(TOK_CLASS_DIFF), op('['), ch('c'), op(']'), nl}},
		// <<EOF>> beats the start-condition prefix
		{"%%\n<<EOF>>\n", {section_end, code(TOK_EOF_RULE), nl}},
		{"%%\n<*><<eof>>\n", {section_end, op('<'), op('*'), op('>'), code(TOK_EOF_RULE), nl}},
		// an escape beats a plain backslash; letters match in either case
		{"%%\n\\x41\\101\\n\\q\n",
		 {section_end, ch(65), ch(65), ch('\n'), ch('q'), nl}},
		// only a lower-case x starts a hexadecimal escape
		{"%%\n\\X41[\\X4]\n",
		 {section_end, ch('X'), ch('4'), ch('1'), op('['), ch('X'), ch('4'), op(']'), nl}},
		// operators, then a $ that is not at the end
		{"%%\na$b.c*\n", {section_end, ch('a'), ch('$'), ch('b'), op('.'), ch('c'), op('*'), nl}},
		{"%%\nfoo$\n", std::vector<token>{section_end} + chars("foo") +
				      std::vector<token>{op('$'), nl}},
		// a quoted string with an escaped quote
		{"%%\n\"a\\\"b\"\n", {section_end, op('"'), ch('a'), ch('"'), ch('b'), op('"'), nl}},
		// trailing context and a slash-star that is not a comment
		{"%%\na/*b\n", {section_end, ch('a'), op('/'), op('*'), ch('b'), nl}},
		// a [ before the end of the line is a character
		{"%%\na[\n", {section_end, ch('a'), ch('['), nl}},
	});
}

TEST(ScanPatterns, BracketExpressions)
{
	check_token_cases({
		{"%%\n[^]a]\n", {section_end, op('['), op('^'), ch(']'), ch('a'), op(']'), nl}},
		{"%%\n[]a]\n", {section_end, op('['), ch(']'), ch('a'), op(']'), nl}},
		{"%%\n[a-]\n", {section_end, op('['), ch('a'), ch('-'), op(']'), nl}},
		{"%%\n[^-a]\n", {section_end, op('['), op('^'), ch('-'), ch('a'), op(']'), nl}},
		{"%%\n[a-z]\n", {section_end, op('['), ch('a'), op('-'), ch('z'), op(']'), nl}},
		{"%%\n[\\]\\n]\n", {section_end, op('['), ch(']'), ch('\n'), op(']'), nl}},
		{"%%\n[[:alpha:][:DIGIT:]]\n",
		 {section_end, op('['), code(TOK_CLASS_ALPHA), code(TOK_CLASS_DIGIT), op(']'), nl}},
		{"%%\n[^[:^space:]x]\n",
		 {section_end, op('['), op('^'), code(TOK_CLASS_NOT_SPACE), ch('x'), op(']'), nl}},
	});
}

TEST(ScanPatterns, BracketExpressionErrors)
{
	CaptureStderr();
	EXPECT_EQ(scan("%%\n[[:foo:]]\n"),
		  (std::vector<token>{section_end, op('['), code(TOK_CLASS_ALNUM), op(']'), nl}));
	EXPECT_EQ(GetCapturedStderr(), "in.l:2: bad character class expression: [:foo:]\n");

	/* A class or string cut short by the end of its line: the newline
	 * still ends the rule line, and the next line is a rule of its own. */
	CaptureStderr();
	EXPECT_EQ(scan("%%\n[a-z\nb\n"),
		  (std::vector<token>{section_end, op('['), ch('a'), op('-'), ch('z'), op(']'),
				      nl, ch('b'), nl}));
	EXPECT_EQ(GetCapturedStderr(), "in.l:2: bad character class\n");

	CaptureStderr();
	EXPECT_EQ(scan("%%\n\"ab\nb\n"), (std::vector<token>{section_end, op('"'), ch('a'),
							     ch('b'), op('"'), nl, ch('b'), nl}));
	EXPECT_EQ(GetCapturedStderr(), "in.l:2: missing quote\n");
}

TEST(ScanPatterns, BracketTextIsRecorded)
{
	scan("%%\n[ab]\n");
	EXPECT_EQ(ccllookup(reinterpret_cast<const unsigned char *>("[ab")), lastccl + 1);
}

TEST(ScanPatterns, StartConditionPrefixes)
{
	check_token_cases({
		{"%%\n<A,B>foo\n", std::vector<token>{section_end, op('<'), name("A"), op(','),
						      name("B"), op('>')} + chars("foo") +
					   std::vector<token>{nl}},
		{"%%\n<A>^foo\n", std::vector<token>{section_end, op('<'), name("A"), op('>'),
						     op('^')} + chars("foo") + std::vector<token>{nl}},
		{"%%\n^x\n", {section_end, op('^'), ch('x'), nl}},
		// a list may go on on the next line
		{"%%\n<A,\n  B>x\n", {section_end, op('<'), name("A"), op(','), name("B"), op('>'),
				      ch('x'), nl}},
	});
	EXPECT_EQ(scan_messages("%%\n<A B>x\n"), "in.l:2: bad <start condition>:  \n");
}

TEST(ScanPatterns, GroupsAndModes)
{
	reset_reader();
	open_input("%%\n(?i:ab)c\n");
	std::vector<int> case_ins;
	for (int t = vornscan(); t != 0 && t != '\n'; t = vornscan())
		case_ins.push_back(t == TOK_SECTION_END ? -1 : sf_case_ins());
	/* the mode letters are read after "(" is returned; ")" pops them */
	EXPECT_EQ(case_ins, (std::vector<int>{-1, 0, 1, 1, 0, 0}));

	check_token_cases({
		{"%%\n(?#note)a\n", {section_end, ch('a'), nl}},
		{"%%\n(?x: a | b )\n", {section_end, op('('), ch('a'), op('|'), ch('b'), op(')'), nl}},
		{"%%\n(?x:a/* c */b)\n", {section_end, op('('), ch('a'), ch('b'), op(')'), nl}},
		{"%%\n(?s-i:.)\n", {section_end, op('('), op('.'), op(')'), nl}},
	});
	EXPECT_EQ(scan("%option posix-compat\n%%\n(?#n)\n"),
		  (std::vector<token>{code(TOK_OPTION), section_end, op('('), op('?'), ch('#'),
				      ch('n'), op(')'), nl}));
}

TEST(ScanPatterns, SkippedWhitespaceCountsLines)
{
	EXPECT_EQ(scan("%%\n(?x:a\n  b)\n"),
		  (std::vector<token>{section_end, op('('), ch('a'), ch('b'), op(')'), nl}));
	EXPECT_EQ(linenum, 4);
}

// ---------------------------------------------------------------------
// Definition expansion
// ---------------------------------------------------------------------

TEST(ScanExpansion, Definitions)
{
	check_token_cases({
		{"DIGIT [0-9]\n%%\n{DIGIT}+\n",
		 {section_end, op('('), op('['), ch('0'), op('-'), ch('9'), op(']'), op(')'),
		  op('+'), nl}},
		{"%option lex-compat\nDIGIT [0-9]\n%%\n{DIGIT}+\n",
		 {code(TOK_OPTION), section_end, op('['), ch('0'), op('-'), ch('9'), op(']'),
		  op('+'), nl}},
		// an anchored definition is not parenthesised
		{"BOL ^foo\n%%\n{BOL}bar\n",
		 std::vector<token>{section_end, op('^')} + chars("foobar") + std::vector<token>{nl}},
		{"E a$\n%%\nx{E}\n",
		 std::vector<token>{section_end, ch('x'), ch('a'), op('$'), nl}},
		// definitions inside definitions, and a second use of the same one
		{"A a\nB {A}{A}\n%%\n{B}\n",
		 {section_end, op('('), op('('), ch('a'), op(')'), op('('), ch('a'), op(')'),
		  op(')'), nl}},
		// a blank after the reference ends the pattern after the expansion
		{"A a\n%%\n{A} x;\n", {section_end, op('('), ch('a'), op(')'), nl}},
	});
	EXPECT_EQ(scan_messages("%%\n{undefined}\n"), "in.l:2: undefined definition {undefined}\n");
}

TEST(ScanExpansion, SelfReferenceEndsTheRun)
{
	struct {
		const char *input;
		const char *messages;
	} cases[] = {
		{"A x{A}\n%%\n{A}\n", "in.l:3: definition {A} refers to itself\n"},
		{"A {B}\nB ({A})\n%%\n{A}\n", "in.l:4: definition {A} refers to itself\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		std::string messages;
		EXPECT_EQ(scan_until_jump(c.input, &messages), 2);
		EXPECT_EQ(messages, c.messages);
	}
}

TEST(ScanExpansion, LongExpansionsHaveNoBufferBound)
{
	/* Four levels of doubling put back 32000 characters for one use. */
	std::string defs = "D0 " + std::string(2000, 'a') + "\n";
	for (int i = 1; i <= 4; ++i)
		defs += "D" + std::to_string(i) + " {D" + std::to_string(i - 1) + "}{D" +
			std::to_string(i - 1) + "}\n";
	std::vector<token> tokens = scan(defs + "%%\n{D4}\n");
	size_t letters = 0;
	for (const token &t : tokens)
		letters += t.code == TOK_CHAR;
	EXPECT_EQ(letters, 2000u * 16u);
	EXPECT_EQ(syntaxerror, 0);
}

// ---------------------------------------------------------------------
// Limits of names and values
// ---------------------------------------------------------------------

TEST(ScanLimits, NamesAndValuesAtTheBoundary)
{
	std::string name2047(2047, 'n');
	std::string value2047(2047, 'v');
	scan(name2047 + " " + value2047 + "\n");
	EXPECT_STREQ(reinterpret_cast<char *>(ndlookup(name2047.c_str())), value2047.c_str());
	EXPECT_EQ(syntaxerror, 0);

	std::string messages;
	EXPECT_EQ(scan_until_jump(name2047 + "n x\n", &messages), 2);
	EXPECT_EQ(messages, "in.l:1: Definition name too long\n\n");

	EXPECT_EQ(scan_until_jump("N " + value2047 + "v\n", &messages), 2);
	EXPECT_EQ(messages, "in.l:1: Definition value for {N} too long\n\n");

	EXPECT_EQ(scan("%s " + name2047 + "\n"),
		  (std::vector<token>{code(TOK_SC_INCLUSIVE), name(name2047)}));
	EXPECT_EQ(scan_until_jump("%s " + name2047 + "n\n", &messages), 2);
	EXPECT_EQ(messages, "in.l:1: Input line too long\n\n");

	/* "[" and 2046 members make 2047 characters of bracket text */
	std::vector<token> tokens = scan("%%\n[" + std::string(2046, 'b') + "]\n");
	EXPECT_EQ(tokens.size(), 2046u + 4u);
	EXPECT_EQ(scan_until_jump("%%\n[" + std::string(2047, 'b') + "]\n", &messages), 2);
	EXPECT_EQ(messages, "in.l:2: Input line too long\n\n");
}

// ---------------------------------------------------------------------
// Actions and code of the rules section
// ---------------------------------------------------------------------

TEST(ScanActions, ActionText)
{
	struct {
		const char *input;
		std::string actions;
	} cases[] = {
		{"%%\nfoo { return 1; }\n", "{ return 1; }\n\tYY_BREAK\n"},
		{"%%\nfoo {\n\tx();\n}\nbar\n", "{\n\tx();\n}\n\tYY_BREAK\n\n\tYY_BREAK\n"},
		{"%%\na printf(\"}\"); c = '}';\n", "printf(\"}\"); c = '}';\n\tYY_BREAK\n"},
		{"%%\nfoo\n", "\n\tYY_BREAK\n"},
		{"%%\nx %{ y(); %}\n", " y();\n\tYY_BREAK\n"},
		{"%%\na |\nb  x++;\n", "x++;\n\tYY_BREAK\n"},
		{"%%\na f(/* } */);\n", "f(/* } */);\n\tYY_BREAK\n"},
		{"%%\na c = '\\''; {\n}\n", "c = '\\''; {\n}\n\tYY_BREAK\n"},
		{"%%\na s(\"\\\"{\");\n", "s(\"\\\"{\");\n\tYY_BREAK\n"},
		{"%%\na a[[0]];\n", "a[[0]];\n\tYY_BREAK\n"},
		// inside strings the m4 quotes are escaped as well
		{"%%\na s(\"[[\\[[\");\n", "s(\"[[\\[[\");\n\tYY_BREAK\n"},
		// m4 names, in code, strings and comments, stay as they are
		{"%%\na f(\"m4_len(abc) M4_YY_PREFIX\", m4_dnl); /* m4_dnl */\n",
		 "f(\"m4_len(abc) M4_YY_PREFIX\", m4_dnl); /* m4_dnl */\n\tYY_BREAK\n"},
		{"%%\na %{ M4_YY_PREFIX %}\n", " M4_YY_PREFIX\n\tYY_BREAK\n"},
		// an indented comment between rules is code without YY_BREAK
		{"%%\na\n  /* note */\nb\n", "\n\tYY_BREAK\n/* note */\n\n\tYY_BREAK\n"},
		// a %{ %} block between rules
		{"%%\na\n%{\nint k;\n%}\nb\n", "\n\tYY_BREAK\n\nint k;\n\n\n\tYY_BREAK\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		scan(c.input);
		EXPECT_EQ(after_m4(action_segment()), c.actions);
		EXPECT_EQ(syntaxerror, 0);
	}
}

TEST(ScanActions, BarActionTokens)
{
	EXPECT_EQ(scan("%%\na |\nb  x++;\n"), (std::vector<token>{section_end, ch('a'), nl,
								  ch('b'), nl}));
	EXPECT_EQ(continued_action, 0);
	scan("%%\na |\n");
	EXPECT_EQ(continued_action, 1);
}

TEST(ScanActions, RejectAndYymore)
{
	struct {
		const char *input;
		int reject, yymore;
	} cases[] = {
		{"%%\na yyREJECT_count++;\n", 0, 0},
		{"%%\na REJECT;\n", 1, 0},
		{"%%\na yymore();\n", 0, 1},
		{"%%\na %{ REJECT; %}\n", 1, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		scan(c.input);
		EXPECT_EQ(reject, c.reject);
		EXPECT_EQ(yymore_used, c.yymore);
	}
}

TEST(ScanActions, Prologue)
{
	scan("%%\n%{\ncode1; m4_dnl\n%}\n  indented;\nfoo\n");
	EXPECT_EQ(after_m4(prolog_segment()), "\n\ncode1; m4_dnl\n\n  indented;\n");
	EXPECT_EQ(after_m4(action_segment()), "\n\tYY_BREAK\n");
}

TEST(ScanActions, EndOfInput)
{
	struct {
		const char *input;
		const char *messages;
		int sectnum;
	} cases[] = {
		{"%%\na {\n", "in.l:3: EOF encountered inside an action\n"
				"in.l:2: the action began here\n", 2},
		// the string ends with the line, and the action goes on
		{"%%\na \"x", "in.l:3: EOF encountered inside an action\n"
				"in.l:2: the action began here\n"
				"in.l:2: this string is not closed on its line\n", 2},
		{"%%\n(?#i", "in.l:3: EOF encountered inside pattern\n"
			      "in.l:2: the comment began here\n", 2},
		{"%%\n", "", 0},
		{"%%\na\n", "", 2},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.input);
		EXPECT_EQ(scan_messages(c.input), c.messages);
		EXPECT_EQ(sectnum, c.sectnum);
	}
}

TEST(ScanActions, UserCodeIsCopied)
{
	reset_reader();
	open_input("%%\na\n%% dropped\nint [[x]]; m4_dnl\nlast");
	CaptureStdout();
	EXPECT_EQ(scan_tokens(), (std::vector<token>{section_end, ch('a'), nl}));
	/* the scanner's comment, kept out of the header */
	EXPECT_EQ(GetCapturedStdout(), "m4_ifdef( [[M4_YY_IN_HEADER]],,[[\n/* Begin user sect3 */\n]])\n");
	EXPECT_EQ(sectnum, 3);

	FILE *out = tmpfile();
	yyout = out;
	EXPECT_EQ(vornscan(), 0);
	EXPECT_EQ(sectnum, 0);
	std::string copied(256, '\0');
	rewind(out);
	copied.resize(fread(copied.data(), 1, copied.size(), out));
	fclose(out);
	yyout = nullptr;
	/* the last line gets the newline it lacked */
	EXPECT_EQ(after_m4(copied), "\nint [[x]]; m4_dnl\nlast\n");
}

// ---------------------------------------------------------------------
// Several input files
// ---------------------------------------------------------------------

TEST(ScanInput, FilesAreReadAsOneText)
{
	reset_reader();
	std::string first = write_temp("A a\n");
	std::string second = write_temp("%%\n{A}\n{B}\n");
	char *files[] = {first.data(), second.data()};
	input_files = files;
	num_input_files = 2;
	set_input_file(files[0]);
	CaptureStderr();
	/* the newline after the undefined name still ends its rule line */
	EXPECT_EQ(scan_tokens(),
		  (std::vector<token>{section_end, op('('), ch('a'), op(')'), nl, nl}));
	EXPECT_EQ(GetCapturedStderr(), second + ":3: undefined definition {B}\n");
	EXPECT_EQ(linenum, 4);
}

TEST(ScanInput, MissingFile)
{
	char missing[] = "/nonexistent/vorn/in.l";
	outfile_created = printstats = backing_up_report = 0;
	skelfile = nullptr;
	CaptureStderr();
	int value = 0;
	try {
		set_input_file(missing);
	} catch (const vorn_exit_jump &jump) {
		value = jump.value;
	}
	std::string messages = GetCapturedStderr();
	EXPECT_EQ(value, 2);
	EXPECT_NE(messages.find("can't open /nonexistent/vorn/in.l"), std::string::npos);
}

struct remove_temp_files {
	~remove_temp_files()
	{
		for (const std::string &path : temp_files)
			unlink(path.c_str());
	}
} remover;

} // namespace
