/* json.rl: the ragel twin of json.l, for the scanner benchmark (built
 * with ragel -G2 and with -T0): the same rules in the same order, the same
 * action per token, the same input path (the whole input in memory,
 * bench_input.h) and the same output.
 */
#include "bench_input.h"

static long counts[5];
enum { STRING, NUMBER, LITERAL, PUNCT, ERROR };

%%{
	machine json;
	alphtype unsigned char;

	U8 = 0xc2..0xdf 0x80..0xbf | 0xe0 0xa0..0xbf 0x80..0xbf
		| (0xe1..0xec | 0xee | 0xef) (0x80..0xbf){2} | 0xed 0x80..0x9f 0x80..0xbf
		| 0xf0 0x90..0xbf (0x80..0xbf){2} | 0xf1..0xf3 (0x80..0xbf){3}
		| 0xf4 0x80..0x8f (0x80..0xbf){2};
	ESC = '\\' (["\\/bfnrt] | 'u' [0-9a-fA-F]{4});

	main := |*
		'"' (0x20 | 0x21 | 0x23..0x5b | 0x5d..0x7f | U8 | ESC)* '"' => { counts[STRING]++; };
		'-'? ('0' | [1-9] [0-9]*) ('.' [0-9]+)? ([eE] [+\-]? [0-9]+)? => { counts[NUMBER]++; };
		'true' | 'false' | 'null' => { counts[LITERAL]++; };
		[{}\[\]:,] => { counts[PUNCT]++; };
		[ \t\n\r]+;
		any => { counts[ERROR]++; };
	*|;

	write data nofinal noerror;
}%%

static void scan(unsigned char *p, unsigned char *pe)
{
	unsigned char *eof = pe, *ts, *te;
	int cs, act;

	%% write init;
	%% write exec;
	(void) act;
	(void) json_en_main;
}

int main(int argc, char **argv)
{
	static const char *names[] = { "string", "number", "literal", "punct", "error" };
	struct bench_input in = bench_read(argc, argv, 0);
	double start = bench_seconds();

	scan(in.text, in.text + in.size);
	bench_report(names, counts, 5, bench_seconds() - start);
	return 0;
}
