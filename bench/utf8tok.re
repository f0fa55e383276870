/* utf8tok.re: the re2c twin of utf8tok.l, for the UTF-8 benchmark
 * (re2c --utf8).
 *
 * The same token rules in the same order, the same action per token (one
 * counter increment) and the same input path as bench/ctok.re (fread from
 * standard input, at most 8192 bytes per read, into a 16 KiB buffer that
 * keeps the unfinished token and doubles when a token fills it), and the
 * same output, which bench/utf8_speed.sh compares with every vorn
 * scanner's.  The lex scanner's start condition CMT is the block
 * "comment".  re2c has no Unicode properties: XID_Start and XID_Continue
 * come from utf8_classes.re, which bench/utf8_speed.sh writes from ICU
 * (bench/utf8_ranges.cpp), the data vorn uses.  Surrogates are left out of
 * the negated classes, as they are in vorn's.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long counts[8];
enum { KEYWORD, IDENT, NUMBER, STRING, CHARLIT, OPERATOR, COMMENT, OTHER };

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
	re2c:encoding-policy = substitute;
*/

static void scan(struct input *in)
{
	unsigned char *tok = in->tok, *cur = in->cur, *mar = in->mar, *lim = in->lim;

initial:
	tok = cur;
	/*!re2c
		!include "utf8_classes.re";
		IDSTART = XID_Start | "_";
		IDCONT = XID_Continue;
		D = [0-9];
		H = [0-9a-fA-F];

		[\x00]	{ if (tok == in->end) return; goto initial; }
		"/*"	{ goto comment; }
		"//" [^\n]*	{ counts[COMMENT]++; goto initial; }
		"if"	{ counts[KEYWORD]++; goto initial; }
		"else"	{ counts[KEYWORD]++; goto initial; }
		"while"	{ counts[KEYWORD]++; goto initial; }
		"for"	{ counts[KEYWORD]++; goto initial; }
		"return"	{ counts[KEYWORD]++; goto initial; }
		"func"	{ counts[KEYWORD]++; goto initial; }
		"var"	{ counts[KEYWORD]++; goto initial; }
		"const"	{ counts[KEYWORD]++; goto initial; }
		"let"	{ counts[KEYWORD]++; goto initial; }
		"type"	{ counts[KEYWORD]++; goto initial; }
		"struct"	{ counts[KEYWORD]++; goto initial; }
		"enum"	{ counts[KEYWORD]++; goto initial; }
		"match"	{ counts[KEYWORD]++; goto initial; }
		"case"	{ counts[KEYWORD]++; goto initial; }
		"break"	{ counts[KEYWORD]++; goto initial; }
		"continue"	{ counts[KEYWORD]++; goto initial; }
		"true"	{ counts[KEYWORD]++; goto initial; }
		"false"	{ counts[KEYWORD]++; goto initial; }
		"nil"	{ counts[KEYWORD]++; goto initial; }
		"import"	{ counts[KEYWORD]++; goto initial; }
		IDSTART IDCONT*	{ counts[IDENT]++; goto initial; }
		"0" [xX] H+	{ counts[NUMBER]++; goto initial; }
		D+ ("." D+)? ([eE] [-+]? D+)?	{ counts[NUMBER]++; goto initial; }
		["] ([\\] [^\n] | [^\\"\n])* ["]	{ counts[STRING]++; goto initial; }
		['] ([\\] [^\n] | [^\\'\n]) [']	{ counts[CHARLIT]++; goto initial; }
		"=="|"!="|"<="|">="	{ counts[OPERATOR]++; goto initial; }
		"&&"|"||"	{ counts[OPERATOR]++; goto initial; }
		"->"|"=>"	{ counts[OPERATOR]++; goto initial; }
		"::"	{ counts[OPERATOR]++; goto initial; }
		"+="|"-="|"*="|"/="	{ counts[OPERATOR]++; goto initial; }
		"<<"|">>"	{ counts[OPERATOR]++; goto initial; }
		"++"|"--"	{ counts[OPERATOR]++; goto initial; }
		"..."	{ counts[OPERATOR]++; goto initial; }
		[-+*/%<>=!&|^~?:;,.(){}[\]]	{ counts[OPERATOR]++; goto initial; }
		[ \t\r\n]+	{ goto initial; }
		[^\n]	{ counts[OTHER]++; goto initial; }
		*	{ goto initial; }
	*/
comment:
	tok = cur;
	/*!re2c
		[\x00]	{ if (tok == in->end) return; goto comment; }
		"*" "/"	{ counts[COMMENT]++; goto initial; }
		[^*]+ | "*"	{ goto comment; }
		*	{ goto comment; }
	*/
}

int main(void)
{
	static const char *names[] = { "keyword", "ident", "number", "string", "char", "operator", "comment", "other" };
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
