// readin_prologue.cpp: the prologue definitions.
//
// A block of C and m4 text that the rest of the scanner relies on,
// written right after the first section of the skeleton: the yywrap
// stand-in, YY_CHAR, the standard-stream variables, yy_state_type,
// yylineno, the C++ class glue and the yytext declaration.  Text between
// begin_not_for_header and end_not_for_header stays out of the generated
// header file.
#include <initializer_list>

#include "vorndef.h"

static const char yy_nostdinit[] = "FILE *yyin = YY_NULLPTR, *yyout = YY_NULLPTR;";

static void write_lines(std::initializer_list<const char *> lines)
{
	for (const char *line : lines)
		outn(line);
}

static void write_yywrap_stand_in()
{
	if (!do_yywrap && !C_plus_plus)
		outn(reentrant ? "\n#define yywrap(yyscanner) 1" : "\n#define yywrap() 1");
	if (!do_yywrap)
		outn("#define YY_SKIP_YYWRAP");
}

/* stdin and stdout are not constant expressions in C, so no file-scope
 * initialiser may name them (and in a reentrant scanner yyin is a field):
 * with --stdinit the scanner sets them at run time under YY_STDINIT, in
 * yy_init_globals and at the first call.  VMS without POSIX opts out. */
static void write_standard_streams()
{
	if (do_stdinit)
		write_lines({"#ifdef VMS", "#ifdef __VMS_POSIX", "#define YY_STDINIT", "#endif",
			     "#else", "#define YY_STDINIT", "#endif"});
	if (!reentrant)
		outn(yy_nostdinit);
}

/* The member functions defined here, and the yyclass YY_DECL that names
 * another class, belong to the scanner file alone: a header included by
 * several files, beside other scanners' headers, only declares. */
static void write_cplusplus_glue()
{
	outn("\n#include <VornLexer.h>");
	begin_not_for_header();
	if (!do_yywrap)
		outn("\nint yyVornLexer::yywrap() { return 1; }");
	if (yyclass) {
		write_lines({"int yyVornLexer::yylex()", "\t{",
			     "\tLexerError( \"yyVornLexer::yylex invoked but %option yyclass used\" );",
			     "\treturn 0;", "\t}"});
		out_str("\n#define YY_DECL int %s::yylex()\n", m4_literal(yyclass).c_str());
	}
	end_not_for_header();
}

/* yytext_ptr, where the match starts in the buffer, is the scanner's own
 * and stays out of the header. */
static void write_yytext_ptr()
{
	begin_not_for_header();
	outn(reentrant ? "#define yytext_ptr yytext_r" : "#define yytext_ptr yytext");
	end_not_for_header();
}

static void write_yytext_declaration()
{
	if (yytext_is_array) {
		if (!reentrant)
			outn("extern char yytext[];\n");
	} else {
		if (!reentrant)
			outn("extern char *yytext;");
		write_yytext_ptr();
	}
	if (yyclass) {
		const char *msg = _("%option yyclass only meaningful for C++ scanners");
		if (!yyclass_option_error(msg))
			report_run_error(nullptr, msg);
		vornend(1);
	}
}

void write_prologue_definitions()
{
	write_yywrap_stand_in();

	if (ddebug)
		outn("\n#define VORN_DEBUG");

	begin_not_for_header();
	outn(csize == 256 ? "typedef unsigned char YY_CHAR;" : "typedef char YY_CHAR;");
	end_not_for_header();

	if (C_plus_plus) {
		begin_not_for_header();
		outn("#define yytext_ptr yytext");
		end_not_for_header();
		if (interactive)
			outn("#define YY_INTERACTIVE");
	} else {
		begin_not_for_header();
		write_standard_streams();
		end_not_for_header();
	}

	begin_not_for_header();
	if (fullspd)
		outn("typedef yyconst struct yy_trans_info *yy_state_type;");
	else if (!C_plus_plus)
		outn("typedef int yy_state_type;");
	/* The state that yy_try_NUL_trans returns when the automaton jams. */
	outn(fullspd ? "#define YY_NO_STATE YY_NULLPTR" : "#define YY_NO_STATE 0");
	end_not_for_header();

	if (lex_compat)
		outn("#define YY_VORN_LEX_COMPAT");

	if (!C_plus_plus && !reentrant) {
		outn("extern int yylineno;");
		begin_not_for_header();
		outn("int yylineno = 1;");
		end_not_for_header();
	}

	if (C_plus_plus)
		write_cplusplus_glue();
	else
		write_yytext_declaration();
}
