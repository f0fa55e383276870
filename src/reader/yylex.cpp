// yylex.cpp: the token stream between the input scanner and the grammar.
//
// Owns eofseen (the end of the input has been returned; the scanner is not
// called again) and beglin (the next traced token starts a rule line).
// The end of the input inside the definitions section is an error and is
// turned into a section end, so the grammar still sees an (empty) rules
// section.  Every token is also shown to the grammar's error reporting
// (parse_errors.cpp), which follows the construct being read.  Under -T every token is echoed to stderr, so that the trace
// shows the specification as the reader understood it, each rule line
// preceded by the number it will get.
#include <cctype>

#include "scan.h"

int eofseen;
int beglin;

/* Characters that are tokens of their own; a TOK_CHAR holding one of them
 * is traced with a backslash to tell it from the operator. */
static const char operator_chars[] = "\"$()*+,-./<>?[\\]^{|}";

static int is_operator_char(int c)
{
	return c > 0 && c < 128 && strchr(operator_chars, c) != nullptr;
}

static void trace_char_token(int c)
{
	if (is_operator_char(c))
		fprintf(stderr, "\\%c", c);
	else if (c < 128 && isprint(c))
		fputc(c, stderr);
	else if (utf8 && c >= 128)
		fprintf(stderr, "\\x{%X}", static_cast<unsigned int>(c));  /* a code point */
	else
		fprintf(stderr, "\\%.3o", static_cast<unsigned int>(c));
}

static void trace_token(int toknum)
{
	if (beglin) {
		fprintf(stderr, "%d\t", num_rules + 1);
		beglin = 0;
	}

	switch (toknum) {
	case 0:
		fputs(_("End Marker\n"), stderr);
		break;
	case '\n':
		fputc('\n', stderr);
		if (sectnum == 2)
			beglin = 1;
		break;
	case '"': case '$': case '(': case ')': case '*': case '+': case ',':
	case '-': case '.': case '/': case '<': case '>': case '?': case '[':
	case '\\': case ']': case '^': case '{': case '|': case '}':
		fputc(toknum, stderr);
		break;
	case TOK_CHAR:
		trace_char_token(yylval);
		break;
	case TOK_NUMBER:
		fprintf(stderr, "%d", yylval);
		break;
	case TOK_SECTION_END:
		fputs("%%\n", stderr);
		if (sectnum == 2)
			beglin = 1;
		break;
	case TOK_SC_INCLUSIVE:
		fputs("%s", stderr);
		break;
	case TOK_SC_EXCLUSIVE:
		fputs("%x", stderr);
		break;
	case TOK_NAME:
		fprintf(stderr, "'%s'", nmstr);
		break;
	case TOK_EOF_RULE:
		fputs("<<EOF>>", stderr);
		break;
	case TOK_OPTION:
		fprintf(stderr, "%s ", yytext);
		break;
	case TOK_OPT_OUTFILE:
	case TOK_OPT_PREFIX:
	case TOK_CLASS_ALNUM: case TOK_CLASS_ALPHA: case TOK_CLASS_BLANK:
	case TOK_CLASS_CNTRL: case TOK_CLASS_DIGIT: case TOK_CLASS_GRAPH:
	case TOK_CLASS_LOWER: case TOK_CLASS_PRINT: case TOK_CLASS_PUNCT:
	case TOK_CLASS_SPACE: case TOK_CLASS_UPPER: case TOK_CLASS_XDIGIT:
	case TOK_PROPERTY:
		fputs(yytext, stderr);
		break;
	default:
		fprintf(stderr, _("*Something Weird* - tok: %d val: %d\n"),
			toknum, yylval);
		break;
	}
}

int yylex()
{
	int toknum = 0;

	if (!eofseen)
		toknum = vornscan();

	if (toknum == 0 && !eofseen) {
		eofseen = 1;
		if (sectnum == 1) {
			/* Not when the end came with a message of its own. */
			if (!input_end_was_reported()) {
				synerr(_("premature EOF"));
				scan_explain_premature_end();
			}
			sectnum = 2;
			toknum = TOK_SECTION_END;
		}
	}

	note_grammar_token(toknum);
	if (trace) {
		diagnostics_flush();
		trace_token(toknum);
	}
	return toknum;
}
