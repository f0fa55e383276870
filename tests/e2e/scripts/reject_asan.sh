#!/usr/bin/env bash
# REJECT and variable-trailing-context scanners built with ASan/UBSan never
# read outside their state buffer on input with NUL bytes (at the start, in
# the middle, in runs, at the end), in every table mode that allows REJECT,
# reentrant, C++, with %array and with a buffer small enough to refill
# within a line.  A NUL taken through yy_try_NUL_trans must be saved as a
# state like any other character, or the action search walks back past the
# start of the state buffer.
# usage: reject_asan.sh VORN WORKDIR
set -u
vorn=$1 work=$2
inc="-I${VORN_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}/include"
fail() { echo "reject_asan: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
CC=${CC:-gcc}
CXX=${CXX:-g++}
san="-g -fsanitize=address,undefined"

# The NUL and the y fall to the default rule, which echoes them.
cat >plain.l <<'SPEC'
%{
#include <stdio.h>
%}
%option noyywrap
%%
a|ab	{ printf("r(%s) ", yytext); REJECT; }
SPEC
printf '\0y\nab\0\0a\0b' >plain.in
printf '\0y\nr(ab) r(a) ab\0\0r(a) a\0b' >plain.want

cat >trail.l <<'SPEC'
%{
#include <stdio.h>
%}
%option noyywrap
%%
x+/y+	{ printf("t(%s) ", yytext); REJECT; }
ab|abc	{ printf("r(%s) ", yytext); REJECT; }
\0+	{ printf("n(%d) ", (int) yyleng); REJECT; }
.|\n	printf("c(%d) ", yytext[0]);
SPEC
printf '\0\0xy\0abc\0\nxxy\0ab' >trail.in
printf '%s' 'n(2) n(1) c(0) n(1) c(0) t(x) c(120) c(121) n(1) c(0) r(abc) r(ab) c(97) c(98) c(99) ' \
	'n(1) c(0) c(10) t(xx) c(120) t(x) c(120) c(121) n(1) c(0) r(ab) c(97) c(98) ' >trail.want

printf 'extern int yylex(void);\nint main(void) { while (yylex() != 0) { } return 0; }\n' >plain_drv.c
printf '%s\n' '#include <stddef.h>' 'typedef void *yyscan_t;' 'extern int yylex_init(yyscan_t *);' \
	'extern int yylex(yyscan_t);' 'extern int yylex_destroy(yyscan_t);' \
	'int main(void) { yyscan_t s = NULL; if (yylex_init(&s)) return 3; while (yylex(s) != 0) { } yylex_destroy(s); return 0; }' \
	>reentrant_drv.c
printf '%s\n' '#include <iostream>' '#include <VornLexer.h>' \
	'int main() { yyVornLexer lexer(&std::cin, &std::cout); while (lexer.yylex() != 0) { } return 0; }' \
	>cxx_drv.cc

# tag|vorn options|driver|extra compiler flags
configs="default||plain|
C|-C|plain|
Ce|-Ce|plain|
Cm|-Cm|plain|
Ca|-Ca|plain|
I|-I|plain|
B|-B|plain|
C-B|-C -B|plain|
C-array|-C --array|plain|
C-small|-C|plain|-DYY_BUF_SIZE=8
small||plain|-DYY_BUF_SIZE=8
C-R|-C -R|reentrant|
C-cxx|-C -+|cxx|"

for spec in plain trail; do
	while IFS='|' read -r tag vopts drv extra; do
		name=$spec.$tag
		"$vorn" $vopts -o "$name.c" $spec.l 2>"$name.err" || fail "$name: vorn failed: $(cat "$name.err")"
		if [ "$drv" = cxx ]; then
			$CXX -std=c++17 $san $inc -x c++ "$name.c" -x none cxx_drv.cc -o "$name" 2>"$name.cc"
		else
			$CC $san $extra $inc "$name.c" ${drv}_drv.c -o "$name" 2>"$name.cc"
		fi || fail "$name: compile failed: $(head -20 "$name.cc")"
		ASAN_OPTIONS=detect_leaks=0:exitcode=99 UBSAN_OPTIONS=halt_on_error=1:exitcode=98 \
			./"$name" <$spec.in >"$name.out" 2>"$name.run"
		rc=$?
		[ $rc = 0 ] || fail "$name: scanner exit status $rc: $(head -8 "$name.run")"
		grep -q 'Sanitizer\|runtime error' "$name.run" && fail "$name: $(head -8 "$name.run")"
		cmp -s "$name.out" $spec.want || fail "$name: output differs: $(od -c "$name.out" | head)"
	done <<<"$configs"
done
exit 0
