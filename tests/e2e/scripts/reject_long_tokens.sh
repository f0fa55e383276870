#!/usr/bin/env bash
# A REJECT or variable-trailing-context scanner saves one state per
# character of a match, so its state buffer must follow the size of the
# buffer being matched, not YY_BUF_SIZE.  Tokens far longer than YY_BUF_SIZE
# go through every kind of buffer that can be that large (yy_scan_string,
# yy_scan_bytes, yy_scan_buffer, yy_create_buffer with a large size; in C++
# yy_create_buffer on a string stream) in the default mode, -Ca, -Cr, -R
# and -+, under ASan/UBSan, and must print what a file buffer larger than
# the whole input prints.  The inputs pass 4 * (YY_BUF_SIZE + 2) characters,
# more than a state buffer counted in bytes instead of states would hold.
# usage: reject_long_tokens.sh VORN WORKDIR
set -u
vorn=$1 work=$2
inc="-I${VORN_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}/include"
fail() { echo "reject_long_tokens: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
CC=${CC:-gcc}
CXX=${CXX:-g++}
san="-g -fsanitize=address,undefined -fno-sanitize-recover=all"
warn="-Wall -Wextra -Werror"
run="ASAN_OPTIONS=detect_leaks=1:exitcode=99"
run_of() { head -c "$1" /dev/zero | tr '\0' "$2"; }

# Each specification ends by including the driver, which feeds argv[1]
# through the buffer kind named by argv[2] ("stdin" reads standard input).
spec_end='%%
#include "drv.h"'

# REJECT hands a 40000-character match to the next rule of the same length.
cat >reject.l <<SPEC
%{
#include <stdio.h>
%}
%option noyywrap
%%
a+	{ printf("r%d ", (int) yyleng); REJECT; }
[ab]+	printf("s%d ", (int) yyleng);
.|\n	printf("c%d ", yytext[0]);
$spec_end
SPEC
{ run_of 40000 a; printf x; run_of 40000 a; printf 'b\n'; } >reject.in

# The head is accepted only when the trailing context has been read too.
cat >trail.l <<SPEC
%{
#include <stdio.h>
%}
%option noyywrap
%%
a+/b*c	printf("t%d ", (int) yyleng);
a+	printf("a%d ", (int) yyleng);
b+	printf("b%d ", (int) yyleng);
.|\n	printf("c%d ", yytext[0]);
$spec_end
SPEC
{ run_of 35000 a; run_of 35000 b; printf 'c\n'; run_of 30000 a; printf 'x\n'; } >trail.in

# A repeat count makes the trailing context variable.
cat >count.l <<SPEC
%{
#include <stdio.h>
%}
%option noyywrap
%%
"q"{1,3}/"r"{2}	printf("t%d ", (int) yyleng);
[qr]+	printf("w%d ", (int) yyleng);
.|\n	printf("c%d ", yytext[0]);
$spec_end
SPEC
{ run_of 40000 q; run_of 40000 r; printf '\nqqrr qqqqrrr\n'; } >count.in

cat >drv.h <<'DRV'
#include <stdlib.h>
#include <string.h>
#ifdef __cplusplus
#include <sstream>
#include <string>
#endif

static char *slurp(const char *name, long *len)
{
	FILE *f = fopen(name, "rb");
	char *text;
	if (!f || fseek(f, 0, SEEK_END) != 0 || (*len = ftell(f)) < 0)
		exit(3);
	rewind(f);
	text = (char *) malloc((size_t) *len + 2);
	if (!text || fread(text, 1, (size_t) *len, f) != (size_t) *len)
		exit(3);
	text[*len] = text[*len + 1] = 0;
	fclose(f);
	return text;
}

#ifdef __cplusplus
int main(int argc, char **argv)
{
	long len;
	char *text;
	if (argc != 3)
		return 2;
	text = slurp(argv[1], &len);
	std::istringstream in(std::string(text, (size_t) len));
	yyVornLexer lexer(&in);
	lexer.yy_switch_to_buffer(lexer.yy_create_buffer(&in, (int) len + 2));
	while (lexer.yylex() != 0) { }
	free(text);
	return 0;
}
#else
#ifdef REENTRANT
#define S_ , scanner
#define S scanner
#else
#define S_
#define S
#endif
int main(int argc, char **argv)
{
	long len;
	char *text;
	FILE *f = NULL;
	YY_BUFFER_STATE b = NULL;
#ifdef REENTRANT
	yyscan_t scanner;
	if (yylex_init(&scanner))
		return 3;
#endif
	if (argc != 3)
		return 2;
	text = slurp(argv[1], &len);
	if (!strcmp(argv[2], "string"))
		b = yy_scan_string(text S_);
	else if (!strcmp(argv[2], "bytes"))
		b = yy_scan_bytes(text, (int) len S_);
	else if (!strcmp(argv[2], "buffer"))
		b = yy_scan_buffer(text, (yy_size_t) len + 2 S_);
	else if (!strcmp(argv[2], "create")) {
		if (!(f = fopen(argv[1], "rb")))
			return 3;
		b = yy_create_buffer(f, (int) len + 2 S_);
		yy_switch_to_buffer(b S_);
	} else if (strcmp(argv[2], "stdin"))
		return 2;
	while (yylex(S) != 0) { }
	if (b)
		yy_delete_buffer(b S_);
	yylex_destroy(S);
	if (f)
		fclose(f);
	free(text);
	return 0;
}
#endif
DRV

# tag|vorn options|compiler|buffer kinds
configs="default||c|string bytes buffer create
Ca|-Ca|c|string bytes buffer create
Cr|-Cr|c|string bytes buffer create
R|-R|reentrant|string bytes buffer create
cxx|-+|cxx|stream"

for spec in reject trail count; do
	"$vorn" -o "$spec.ref.c" $spec.l 2>"$spec.err" || fail "$spec: vorn failed: $(cat "$spec.err")"
	$CC -DYY_BUF_SIZE=1000000 "$spec.ref.c" -o "$spec.ref" || fail "$spec: reference does not compile"
	./"$spec.ref" $spec.in stdin <$spec.in >"$spec.want" || fail "$spec: reference scanner failed"
	while IFS='|' read -r tag vopts lang kinds; do
		name=$spec.$tag
		"$vorn" $vopts -o "$name.c" $spec.l 2>"$name.err" || fail "$name: vorn failed: $(cat "$name.err")"
		case $lang in
		cxx) $CXX $warn $san $inc -x c++ "$name.c" -o "$name" ;;
		reentrant) $CC $warn $san -DREENTRANT "$name.c" -o "$name" ;;
		*) $CC $warn $san "$name.c" -o "$name" ;;
		esac 2>"$name.cc" || fail "$name: compile failed: $(head -20 "$name.cc")"
		for kind in $kinds; do
			env $run ./"$name" $spec.in $kind >"$name.$kind.out" 2>"$name.$kind.run" ||
				fail "$name $kind: scanner exit status $?: $(head -8 "$name.$kind.run")"
			cmp -s "$name.$kind.out" "$spec.want" ||
				fail "$name $kind: output differs: $(head -c 300 "$name.$kind.out")"
		done
	done <<<"$configs"
done
exit 0
