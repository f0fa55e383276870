/* ctok.re: the re2c twin of ctok.l, for the scanner benchmark.
 *
 * The same token rules in the same order, the same action per token (one
 * counter increment), the same input path (fread from standard input, at
 * most 8192 bytes per read, into a 16 KiB buffer that keeps the unfinished
 * token and doubles when a token fills it) and the same output, which
 * bench/scanner_speed.sh compares with every vorn scanner's.  The lex
 * scanner's start condition CMT is the block "comment"; its ^ rule is
 * the extra first rule of the block "line_start", entered at the start of
 * the input and after a token that ends in a newline (in the INITIAL rules
 * only whitespace can).  The end of the input is found with re2c's bounds
 * checks and YYMAXFILL bytes of NUL padding (re2c -b cannot use a
 * sentinel); a NUL before the padding is an ordinary character, as it is
 * for the lex scanner.  Only a token cut off by the end of the input is
 * dropped here (the lex scanner would back up to a shorter match); the
 * bench input ends with a complete line.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long counts[8];
enum { KEYWORD, IDENT, NUMBER, STRING, CHARLIT, OPERATOR, COMMENT, PREPROC };

/*!max:re2c*/
#define READ_SIZE 8192

struct input {
	unsigned char *buf, *lim, *cur, *mar, *tok;
	unsigned char *end;	/* the end of the input, once read */
	size_t size;	/* capacity, not counting the padding */
	int eof;
};

/* Keeps the token from in->tok and reads after it until need more bytes
 * are there; at the end of the input it appends YYMAXFILL NULs instead.
 * Nonzero when even that has been done already.
 */
static int fill(struct input *in, size_t need)
{
	size_t shift = (size_t) (in->tok - in->buf);
	size_t used = (size_t) (in->lim - in->tok);

	if (in->eof)
		return 1;
	memmove(in->buf, in->tok, used);
	in->lim -= shift;
	in->cur -= shift;
	in->mar -= shift;
	in->tok -= shift;
	while (in->size - used < need) {
		/* The token is at the front now: the other positions are offsets. */
		size_t lim = (size_t) (in->lim - in->buf), cur = (size_t) (in->cur - in->buf);
		size_t mar = (size_t) (in->mar - in->buf);
		unsigned char *grown = realloc(in->buf, 2 * in->size + YYMAXFILL);
		if (!grown) {
			fputs("out of memory\n", stderr);
			exit(2);
		}
		in->size *= 2;
		in->buf = in->tok = grown;
		in->lim = grown + lim;
		in->cur = grown + cur;
		in->mar = grown + mar;
	}
	while ((size_t) (in->lim - in->cur) < need) {
		size_t room = in->size - (size_t) (in->lim - in->buf), got;
		if (room > READ_SIZE)
			room = READ_SIZE;
		got = fread(in->lim, 1, room, stdin);
		if (got == 0) {
			in->eof = 1;
			memset(in->lim, 0, YYMAXFILL);
			in->end = in->lim;
			in->lim += YYMAXFILL;
			break;
		}
		in->lim += got;
	}
	return 0;
}

/* The scanner keeps its positions in locals, so that the compiler can hold
 * them in registers; they meet the buffer record only around a refill. */
#define REFILL(need) \
	do { \
		in->tok = tok, in->cur = cur, in->mar = mar, in->lim = lim; \
		if (fill(in, need) != 0) \
			return; \
		tok = in->tok, cur = in->cur, mar = in->mar, lim = in->lim; \
	} while (0)

/*!re2c
	re2c:api:style = free-form;
	re2c:define:YYCTYPE = "unsigned char";
	re2c:define:YYCURSOR = cur;
	re2c:define:YYMARKER = mar;
	re2c:define:YYLIMIT = lim;
	re2c:define:YYFILL = "REFILL(@@);";
*/

/*!rules:re2c:initial
	D = [0-9];
	L = [a-zA-Z_];
	H = [a-fA-F0-9];
	E = [Ee] [+-]? D+;
	IS = [uUlL]*;

	[\x00]	{ if (tok == in->end) return; goto initial; }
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

static void scan(struct input *in)
{
	unsigned char *tok = in->tok, *cur = in->cur, *mar = in->mar, *lim = in->lim;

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
		[\x00]	{ if (tok == in->end) return; goto comment; }
		"*" "/"	{ counts[COMMENT]++; goto initial; }
		[^*]+ | "*"	{ goto comment; }
	*/
}

int main(void)
{
	static const char *names[] = { "keyword", "ident", "number", "string", "char", "operator", "comment", "preproc" };
	struct input in;

	in.size = 16384;
	in.buf = malloc(in.size + YYMAXFILL);
	if (!in.buf)
		return 2;
	in.lim = in.cur = in.mar = in.tok = in.buf + in.size;
	in.end = 0;
	in.eof = 0;
	/* fill() moves the (empty) token to the front before the first read. */
	scan(&in);
	for (int i = 0; i < 8; i++)
		printf("%s=%ld%c", names[i], counts[i], i == 7 ? '\n' : ' ');
	free(in.buf);
	return 0;
}
