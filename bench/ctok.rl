/* ctok.rl: the ragel twin of ctok.l, for the scanner benchmark (built
 * with ragel -G2 and with -T0).
 *
 * The same token rules in the same order (ragel's scanners take the
 * longest match and, between matches of one length, the first rule, as a
 * lex scanner does), the same action per token, the same input path (the
 * whole input in memory, bench_input.h) and the same output.  The lex
 * scanner's start condition CMT is the scanner "comment".  Ragel has no
 * ^, so the rule of preprocessor lines checks where it matched: at the
 * start of a line (of the input, or after a newline) it counts the line;
 * elsewhere the lex scanner would have taken its first character as an
 * other character (or its blanks as blanks), and the scan goes on after
 * it.  In the bench inputs a '#' outside a preprocessor line, where that
 * second look happens, is rare.
 */
#include "bench_input.h"

static long counts[8];
enum { KEYWORD, IDENT, NUMBER, STRING, CHARLIT, OPERATOR, COMMENT, PREPROC };

%%{
	machine ctok;
	alphtype unsigned char;

	D = [0-9];
	L = [a-zA-Z_];
	H = [a-fA-F0-9];
	E = [Ee] [+\-]? D+;
	IS = [uUlL]*;

	comment := |*
		'*/' => { counts[COMMENT]++; fgoto main; };
		[^*]+ | '*';
	*|;

	main := |*
		'/*' => { fgoto comment; };
		'//' [^\n]* => { counts[COMMENT]++; };
		[ \t]* '#' [^\n]* => {
			if (ts == start || ts[-1] == '\n')
				counts[PREPROC]++;
			else
				fexec ts + 1;
		};
		'auto'|'break'|'case'|'char'|'const'|'continue'|'default'|'do'|'double'|'else'|'enum'|'extern' => { counts[KEYWORD]++; };
		'float'|'for'|'goto'|'if'|'inline'|'int'|'long'|'register'|'restrict'|'return'|'short' => { counts[KEYWORD]++; };
		'signed'|'sizeof'|'static'|'struct'|'switch'|'typedef'|'union'|'unsigned'|'void'|'volatile'|'while' => { counts[KEYWORD]++; };
		L (L|D)* => { counts[IDENT]++; };
		'0' [xX] H+ IS => { counts[NUMBER]++; };
		D+ IS => { counts[NUMBER]++; };
		D+ E [fFlL]? => { counts[NUMBER]++; };
		D* '.' D+ E? [fFlL]? => { counts[NUMBER]++; };
		D+ '.' D* E? [fFlL]? => { counts[NUMBER]++; };
		'L'? '"' ('\\' [^\n] | [^\\"\n])* '"' => { counts[STRING]++; };
		'L'? "'" ('\\' [^\n] | [^\\'\n])+ "'" => { counts[CHARLIT]++; };
		'>>='|'<<='|'+='|'-='|'*='|'/='|'%='|'&='|'^='|'|='|'>>'|'<<'|'++'|'--'|'->'|'&&'|'||'|'<='|'>='|'=='|'!=' => { counts[OPERATOR]++; };
		[\-;{},:=()\[\].&!~+*/%<>^|?] => { counts[OPERATOR]++; };
		[ \t\v\n\f\r]+;
		[^\n];
	*|;

	write data nofinal noerror;
}%%

static void scan(unsigned char *p, unsigned char *pe)
{
	unsigned char *start = p, *eof = pe, *ts, *te;
	int cs, act;

	%% write init;
	%% write exec;
	(void) act;
	(void) ctok_en_comment;
}

int main(int argc, char **argv)
{
	static const char *names[] = { "keyword", "ident", "number", "string", "char", "operator", "comment", "preproc" };
	struct bench_input in = bench_read(argc, argv, 0);
	double start = bench_seconds();

	scan(in.text, in.text + in.size);
	bench_report(names, counts, 8, bench_seconds() - start);
	return 0;
}
