#!/usr/bin/env bash
# Fatal run-time errors of generated scanners, in C, reentrant C and C++:
# the message alone on standard error and exit status 2, after the output
# of the actions that ran before.  Popping or reading the top of an empty
# start-condition stack, a token that fills the buffer of a REJECT scanner,
# and unput beyond the room before the text.
set -u
vorn=$1 work=$2
inc="-I${VORN_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}/include"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prologue='%{
#include <stdio.h>
#ifdef YY_TYPEDEF_YY_SCANNER_T
#define SCANNER_ARG , yyscanner
#define SCANNER_ONLY_ARG yyscanner
#else
#define SCANNER_ARG
#define SCANNER_ONLY_ARG
#endif
%}'

printf '%s\n%s\n' "$prologue" '%option noyywrap stack
%x IN
%%
<*>"("	{ printf("push "); yy_push_state(IN SCANNER_ARG); }
<*>")"	{ printf("pop "); yy_pop_state(SCANNER_ONLY_ARG); }
<*>"?"	{ printf("top "); printf("%d ", yy_top_state(SCANNER_ONLY_ARG)); }
<*>.|\n	;' >underflow.l

printf '%s\n%s\n' "$prologue" '%option noyywrap
%%
[a-z]+	printf("word ");
x	REJECT;
.|\n	;' >reject.l

printf '%s\n%s\n' "$prologue" '%option noyywrap
%%
a	{ int i; printf("a "); for (i = 0; i < 100; ++i) unput('"'b'"'); }
b	printf("b");
.|\n	;' >pushback.l

printf 'extern int yylex(void);\nint main(void) { while (yylex() != 0) ; return 0; }\n' >plain.c
printf '#include <stddef.h>\ntypedef void *yyscan_t;\nextern int yylex_init(yyscan_t *);\nextern int yylex(yyscan_t);\nint main(void) { yyscan_t s = NULL; if (yylex_init(&s)) return 3; while (yylex(s) != 0) ; return 0; }\n' >reentrant.c
printf '#include <iostream>\n#include <VornLexer.h>\nint main() { yyVornLexer lexer(&std::cin, &std::cout); while (lexer.yylex() != 0) ; return 0; }\n' >cxx.cc

# check SPEC INPUT STDOUT MESSAGE [CFLAGS]: every flavour fails alike.
check() {
	local spec=$1 input=$2 want_out=$3 message=$4 cflags=${5:-}
	local flavour
	for flavour in plain reentrant cxx; do
		local tag="${spec%.l}-$flavour" vopts="" cc="gcc -std=c99" drv=$flavour.c
		case $flavour in
		reentrant) vopts=-R ;;
		cxx) vopts=-+ cc="g++ -std=c++17 -x c++" drv="-x none cxx.cc" ;;
		esac
		# A scanner already built for an earlier check is run again.
		if [ ! -x $tag ]; then
			"$vorn" $vopts -o $tag.c $spec 2>vorn.err || { fail "$tag: vorn: $(cat vorn.err)"; continue; }
			$cc -Wall $cflags $inc $tag.c $drv -o $tag 2>cc.err ||
				{ fail "$tag: compile: $(head -5 cc.err)"; continue; }
		fi
		printf '%s' "$input" | ./$tag >out.txt 2>err.txt
		local st=$?
		[ $st -eq 2 ] || fail "$tag: exit status $st, expected 2"
		printf '%s\n' "$message" | cmp -s - err.txt || fail "$tag: stderr: $(head -3 err.txt)"
		printf '%s' "$want_out" | cmp -s - out.txt || fail "$tag: stdout: $(head -c 200 out.txt)"
	done
}

check underflow.l '(()))' 'push push pop pop pop ' 'start-condition stack underflow'
# yy_top_state on a stack that was never used, and on one emptied again.
check underflow.l '?' 'top ' 'start-condition stack underflow'
check underflow.l '(?)?' 'push top 0 pop top ' 'start-condition stack underflow'
check reject.l "$(printf 'a%.0s' {1..100})" '' \
	"input buffer overflow, can't enlarge buffer because scanner uses REJECT" -DYY_BUF_SIZE=16
check pushback.l 'a' 'a ' 'vorn scanner push-back overflow' -DYY_BUF_SIZE=16

[ $failures -eq 0 ] || exit 1
echo ok
