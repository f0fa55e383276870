// yylex_test.cpp: the token stream over the real input scanner.
//
// Each case writes a small specification to a file, resets the scanner and
// the wrapper, and pulls tokens until the end, checking the token codes
// and the -T trace written to stderr.  No grammar runs, so the loop itself
// opens a rule (in_rule) after the section end and after each pattern end,
// as the grammar would.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vorndef.h"
#include "parse.hpp"

namespace {

void reset_action_buffer()
{
	vorn_free(action_array);
	action_size = MAXLINE;
	action_array = static_cast<char *>(allocate_array(action_size, 1));
	action_array[0] = '\0';
	action_index = action_offset = prolog_offset = defs1_offset = 0;
}

struct StreamCase {
	const char *name;
	const char *spec;
	std::vector<int> tokens;
	std::string trace;  /* "FILE" stands for the specification's name */
};

std::string with_file_name(std::string text, const std::string &file)
{
	for (size_t at = text.find("FILE"); at != std::string::npos;
	     at = text.find("FILE", at + file.size()))
		text.replace(at, 4, file);
	return text;
}

std::vector<int> pull_all_tokens()
{
	std::vector<int> tokens;
	for (int i = 0; i < 100; ++i) {
		int token = yylex();
		tokens.push_back(token);
		if (token == 0)
			break;
		if (token == TOK_SECTION_END || token == '\n')
			in_rule = 1;
	}
	return tokens;
}

const StreamCase stream_cases[] = {
	{"premature end in section 1", "%s A\n%x B\n",
		{TOK_SC_INCLUSIVE, TOK_NAME, TOK_SC_EXCLUSIVE, TOK_NAME,
			TOK_SECTION_END, 0},
		"%s'A'%x'B'FILE:3: premature EOF\nFILE:3: no '%%' line ends the definitions section\n%%\n1\tEnd Marker\n"},
	{"rule line", "%%\na|b {x}\n",
		{TOK_SECTION_END, TOK_CHAR, '|', TOK_CHAR, '\n', 0},
		"%%\n1\ta|b\n1\tEnd Marker\n"},
	{"escaped characters", "%%\n\"*\"[\\t] ;\n",
		{TOK_SECTION_END, '"', TOK_CHAR, '"', '[', TOK_CHAR, ']', '\n', 0},
		"%%\n1\t\"\\*\"[\\011]\n1\tEnd Marker\n"},
	{"repeat braces", "%%\na{2,3} ;\n",
		{TOK_SECTION_END, TOK_CHAR, TOK_REPEAT_OPEN, TOK_NUMBER, ',',
			TOK_NUMBER, TOK_REPEAT_CLOSE, '\n', 0},
		"%%\n1\ta*Something Weird* - tok: 301 val: 97\n"
		"2,3*Something Weird* - tok: 302 val: 3\n\n1\tEnd Marker\n"},
	{"start-condition prefix", "%x S\n%%\n<S,*><<EOF>> ;\n",
		{TOK_SC_EXCLUSIVE, TOK_NAME, TOK_SECTION_END, '<', TOK_NAME, ',',
			'*', '>', TOK_EOF_RULE, '\n', 0},
		"%x'S'%%\n1\t<'S',*><<EOF>>\n1\tEnd Marker\n"},
};

TEST(YylexTest, TokensAndTrace)
{
	std::string file = testing::TempDir() + "yylex_test.l";
	for (const StreamCase &c : stream_cases) {
		SCOPED_TRACE(c.name);
		FILE *out = fopen(file.c_str(), "w");
		ASSERT_NE(out, nullptr);
		fputs(c.spec, out);
		fclose(out);

		reset_action_buffer();
		sf_init();
		vornscan_reset();
		set_input_file(const_cast<char *>(file.c_str()));
		num_input_files = 0;
		sectnum = 1;
		eofseen = beglin = in_rule = 0;
		num_rules = 0;
		syntaxerror = 0;
		yylval = 0;
		trace = 1;

		testing::internal::CaptureStderr();
		std::vector<int> tokens = pull_all_tokens();
		std::string err = testing::internal::GetCapturedStderr();
		trace = 0;

		EXPECT_EQ(tokens, c.tokens);
		EXPECT_EQ(err, with_file_name(c.trace, file));
		EXPECT_EQ(yylex(), 0);  /* the end is final */
	}
	vornscan_reset();
}

} // namespace
