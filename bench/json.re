/* json.re: the re2c twin of json.l, for the scanner benchmark: the same
 * rules in the same order, the same action per token, the same input path
 * (the whole input in memory, bench_input.h) and the same output.  The
 * end of the input is found as in ctok.re: bounds checks and YYMAXFILL
 * bytes of NUL padding; a NUL before them is an error token, as it is for
 * the lex scanner.
 */
#include "bench_input.h"

static long counts[5];
enum { STRING, NUMBER, LITERAL, PUNCT, ERROR };

/*!max:re2c*/

static void scan(unsigned char *cur, unsigned char *end)
{
	unsigned char *lim = end + YYMAXFILL, *mar = cur, *tok;

	for (;;) {
		tok = cur;
		/*!re2c
			re2c:api:style = free-form;
			re2c:define:YYCTYPE = "unsigned char";
			re2c:define:YYCURSOR = cur;
			re2c:define:YYMARKER = mar;
			re2c:define:YYLIMIT = lim;
			re2c:define:YYFILL = "return;";

			U8 = [\xc2-\xdf] [\x80-\xbf] | "\xe0" [\xa0-\xbf] [\x80-\xbf]
				| [\xe1-\xec\xee\xef] [\x80-\xbf]{2} | "\xed" [\x80-\x9f] [\x80-\xbf]
				| "\xf0" [\x90-\xbf] [\x80-\xbf]{2} | [\xf1-\xf3] [\x80-\xbf]{3}
				| "\xf4" [\x80-\x8f] [\x80-\xbf]{2};
			ESC = "\\" (["\\/bfnrt] | "u" [0-9a-fA-F]{4});

			[\x00]	{ if (tok == end) return; counts[ERROR]++; continue; }
			["] ([\x20\x21\x23-\x5b\x5d-\x7f] | U8 | ESC)* ["]	{ counts[STRING]++; continue; }
			"-"? ("0" | [1-9] [0-9]*) ("." [0-9]+)? ([eE] [+-]? [0-9]+)?	{ counts[NUMBER]++; continue; }
			"true" | "false" | "null"	{ counts[LITERAL]++; continue; }
			[{}[\]:,]	{ counts[PUNCT]++; continue; }
			[ \t\n\r]+	{ continue; }
			[^]	{ counts[ERROR]++; continue; }
		*/
	}
}

int main(int argc, char **argv)
{
	static const char *names[] = { "string", "number", "literal", "punct", "error" };
	struct bench_input in = bench_read(argc, argv, YYMAXFILL);
	double start = bench_seconds();

	scan(in.text, in.text + in.size);
	bench_report(names, counts, 5, bench_seconds() - start);
	return 0;
}
