// Tests of the prologue definitions written after the skeleton's first
// section, for the main variants of C and C++ scanners.
#include <gtest/gtest.h>

#include <string>

#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

char class_x[] = "X";

// The second argument of m4_ifdef is empty, so m4 drops the enclosed text when M4_YY_IN_HEADER is
// defined and keeps it otherwise.
const std::string open_guard = "m4_ifdef( [[M4_YY_IN_HEADER]],,[[\n";
const std::string close_guard = "]])\n";

// The text must bring its own final newline. An empty text still gives both guard lines, as the
// reentrant case expects.
std::string guarded(const std::string &text)
{
	return open_guard + text + close_guard;
}

/* A C scanner with default settings, after the option checks. */
void c_scanner()
{
	// These globals outlive a test, so each test starts here and then changes only the settings it
	// is about.
	do_yywrap = 1;
	C_plus_plus = reentrant = ddebug = lex_compat = do_stdinit = 0;
	fullspd = 0;
	yytext_is_array = 0;
	interactive = 1;
	csize = 256;
	yyclass = nullptr;
	printstats = backing_up_report = outfile_created = 0;
	skelfile = nullptr;
	program_name = "vorn";
}

// Can be called again within a test after settings change, since each call opens and closes its
// own capture.
std::string prologue()
{
	CaptureStdout();
	write_prologue_definitions();
	return GetCapturedStdout();
}

// The extern line is outside the guard, so a header gets the declaration but not the definition.
// This constant must stay below the guard strings, which are initialised first and used by
// guarded().
const std::string yylineno_lines = "extern int yylineno;\n" + guarded("int yylineno = 1;\n");

TEST(Prologue, DefaultCScanner)
{
	c_scanner();
	EXPECT_EQ(prologue(), guarded("typedef unsigned char YY_CHAR;\n") +
				      guarded("FILE *yyin = YY_NULLPTR, *yyout = YY_NULLPTR;\n") +
				      guarded("typedef int yy_state_type;\n#define YY_NO_STATE 0\n") + yylineno_lines +
				      "extern char *yytext;\n" + guarded("#define yytext_ptr yytext\n"));
}

TEST(Prologue, SevenBitFastNoYywrapDebugLexCompatArray)
{
	c_scanner();
	// 128 codes fit a plain char, hence the signedness change in the YY_CHAR typedef.
	csize = 128;
	// States become pointers here, so YY_NO_STATE is a null pointer instead of 0.
	fullspd = 1;
	do_yywrap = 0;
	ddebug = 1;
	lex_compat = 1;
	yytext_is_array = 1;
	EXPECT_EQ(prologue(),
		  "\n#define yywrap() 1\n#define YY_SKIP_YYWRAP\n\n#define VORN_DEBUG\n" +
			  guarded("typedef char YY_CHAR;\n") +
			  guarded("FILE *yyin = YY_NULLPTR, *yyout = YY_NULLPTR;\n") +
			  guarded("typedef yyconst struct yy_trans_info *yy_state_type;\n#define YY_NO_STATE YY_NULLPTR\n") +
			  "#define YY_VORN_LEX_COMPAT\n" + yylineno_lines + "extern char yytext[];\n\n");
}

// A reentrant scanner has no file-scope streams or yylineno, so the stream guard is empty and the
// yylineno lines are absent.
TEST(Prologue, ReentrantStreams)
{
	c_scanner();
	reentrant = 1;
	do_yywrap = 0;
	EXPECT_EQ(prologue(), "\n#define yywrap(yyscanner) 1\n#define YY_SKIP_YYWRAP\n" +
				      guarded("typedef unsigned char YY_CHAR;\n") + guarded("") +
				      guarded("typedef int yy_state_type;\n#define YY_NO_STATE 0\n") +
				      guarded("#define yytext_ptr yytext_r\n"));

	do_yywrap = 1;
	do_stdinit = 1;
	/* the streams are set at run time: no file-scope initialiser names them */
	const std::string stdinit_block =
		"#ifdef VMS\n#ifdef __VMS_POSIX\n#define YY_STDINIT\n#endif\n#else\n#define YY_STDINIT\n#endif\n";
	std::string text = prologue();
	EXPECT_NE(text.find(guarded(stdinit_block)), std::string::npos) << text;
	EXPECT_EQ(text.find("FILE *yyin"), std::string::npos) << text;

	// Without reentrant, the initialiser returns in the same guarded block, after the YY_STDINIT
	// lines.
	reentrant = 0;
	text = prologue();
	EXPECT_NE(text.find(guarded(stdinit_block + "FILE *yyin = YY_NULLPTR, *yyout = YY_NULLPTR;\n")),
		  std::string::npos)
		<< text;
}

TEST(Prologue, CplusplusWithYyclass)
{
	c_scanner();
	C_plus_plus = 1;
	do_yywrap = 0;
	// The class name appears as [[X]] in YY_DECL, quoted so that m4 does not expand it.
	yyclass = class_x;
	EXPECT_EQ(prologue(),
		  "#define YY_SKIP_YYWRAP\n" + guarded("typedef unsigned char YY_CHAR;\n") +
			  guarded("#define yytext_ptr yytext\n") + "#define YY_INTERACTIVE\n" + guarded("#define YY_NO_STATE 0\n") +
			  "\n#include <VornLexer.h>\n" +
			  guarded("\nint yyVornLexer::yywrap() { return 1; }\n"
				  "int yyVornLexer::yylex()\n\t{\n"
				  "\tLexerError( \"yyVornLexer::yylex invoked but %option yyclass used\" );\n"
				  "\treturn 0;\n\t}\n"
				  "\n#define YY_DECL int [[X]]::yylex()\n"));
	yyclass = nullptr;
}

TEST(Prologue, YyclassWithoutCplusplusEndsTheRun)
{
	c_scanner();
	yyclass = class_x;
	CaptureStderr();
	CaptureStdout();
	// Stays 0 if nothing is thrown, so the check for 2 also fails when the run is not ended.
	int value = 0;
	try {
		write_prologue_definitions();
	} catch (const vorn_exit_jump &jump) {
		value = jump.value;
	}
	// The stdout capture must be closed on this path too, or the next prologue() could not start
	// one.
	GetCapturedStdout();
	EXPECT_EQ(value, 2);
	EXPECT_EQ(GetCapturedStderr(), "vorn: %option yyclass only meaningful for C++ scanners\n");
	yyclass = nullptr;
}

}  // namespace
