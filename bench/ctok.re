/* ctok.re: the re2c twin of ctok.l, for the scanner benchmark.
 *
 * The same token rules in the same order, the same action per token (one
 * counter increment), the same input path (the whole input in memory,
 * bench_input.h) and the same output, which bench/scanner_speed.sh
 * compares with every vorn scanner's.  The lex scanner's start condition
 * CMT is the block "comment"; its ^ rule is the extra first rule of the
 * block "line_start", entered at the start of the input and after a token
 * that ends in a newline (in the INITIAL rules only whitespace can).  The
 * end of the input is found with re2c's bounds checks and YYMAXFILL bytes
 * of NUL padding (re2c -b cannot use a sentinel); a NUL before the padding
 * is an ordinary character, as it is for the lex scanner.  Only a token
 * cut off by the end of the input is dropped here (the lex scanner would
 * back up to a shorter match); the bench inputs end with a complete token.
 */
#include "bench_input.h"

static long counts[8];
enum { KEYWORD, IDENT, NUMBER, STRING, CHARLIT, OPERATOR, COMMENT, PREPROC };

/*!max:re2c*/

/*!re2c
	re2c:api:style = free-form;
	re2c:define:YYCTYPE = "unsigned char";
	re2c:define:YYCURSOR = cur;
	re2c:define:YYMARKER = mar;
	re2c:define:YYLIMIT = lim;
	re2c:define:YYFILL = "return;";
*/

/*!rules:re2c:initial
	D = [0-9];
	L = [a-zA-Z_];
	H = [a-fA-F0-9];
	E = [Ee] [+-]? D+;
	IS = [uUlL]*;

	[\x00]	{ if (tok == end) return; goto initial; }
	"/*"	{ goto comment; }
	"//" [^\n]*	{ counts[COMMENT]++; goto initial; }
	"auto"|"break"|"case"|"char"|"const"|"continue"|"default"|"do"|"double"|"else"|"enum"|"extern"	{ counts[KEYWORD]++; goto initial; }
	"float"|"for"|"goto"|"if"|"inline"|"int"|"long"|"register"|"restrict"|"return"|"short"	{ counts[KEYWORD]++; goto initial; }
	"signed"|"sizeof"|"static"|"struct"|"switch"|"typedef"|"union"|"unsigned"|"void"|"volatile"|"while"	{ counts[KEYWORD]++; goto initial; }
	L (L|D)*	{ counts[IDENT]++; goto initial; }
	"0" [xX] H+ IS	{ counts[NUMBER]++; goto initial; }
	D+ IS	{ counts[NUMBER]++; goto initial; }
	D+ E [fFlL]?	{ counts[NUMBER]++; goto initial; }
	D* "." D+ E? [fFlL]?	{ counts[NUMBER]++; goto initial; }
	D+ "." D* E? [fFlL]?	{ counts[NUMBER]++; goto initial; }
	"L"? ["] ([\\] [^\n] | [^\\"\n])* ["]	{ counts[STRING]++; goto initial; }
	"L"? ['] ([\\] [^\n] | [^\\'\n])+ [']	{ counts[CHARLIT]++; goto initial; }
	">>="|"<<="|"+="|"-="|"*="|"/="|"%="|"&="|"^="|"|="|">>"|"<<"|"++"|"--"|"->"|"&&"|"||"|"<="|">="|"=="|"!="	{ counts[OPERATOR]++; goto initial; }
	[-;{},:=()[\].&!~+*/%<>^|?]	{ counts[OPERATOR]++; goto initial; }
	[ \t\v\n\f\r]+	{ if (cur[-1] == '\n') goto line_start; goto initial; }
*/

static void scan(unsigned char *cur, unsigned char *end)
{
	unsigned char *lim = end + YYMAXFILL, *mar = cur, *tok;

line_start:
	tok = cur;
	/*!use:re2c:initial
		[ \t]* "#" [^\n]*	{ counts[PREPROC]++; goto initial; }
		[^\n]	{ goto initial; }
	*/
initial:
	tok = cur;
	/*!use:re2c:initial
		[^\n]	{ goto initial; }
	*/
comment:
	tok = cur;
	/*!local:re2c
		[\x00]	{ if (tok == end) return; goto comment; }
		"*" "/"	{ counts[COMMENT]++; goto initial; }
		[^*]+ | "*"	{ goto comment; }
	*/
}

int main(int argc, char **argv)
{
	static const char *names[] = { "keyword", "ident", "number", "string", "char", "operator", "comment", "preproc" };
	struct bench_input in = bench_read(argc, argv, YYMAXFILL);
	double start = bench_seconds();

	scan(in.text, in.text + in.size);
	bench_report(names, counts, 8, bench_seconds() - start);
	return 0;
}
