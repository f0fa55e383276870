#!/usr/bin/env bash
# An interactive scanner answers each line as soon as it is complete: the
# writer sends a line only after it has read the answer to the previous
# one, so a scanner that waits for more input before acting never answers
# and the run fails (the timeout only ends such a hung scanner).  C, with
# read() under -Cr, reentrant C and C++, with std::cin tied to stdio or not.
set -u
vorn=$1 work=$2
inc="-I${VORN_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}/include"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A pipe is no terminal: the C scanner is told its source is interactive.
cat >answer.l <<'SPEC'
%{
#include <stdio.h>
%}
%option noyywrap always-interactive
%%
[^\n]+		{ printf("got(%s)\n", yytext); fflush(stdout); }
\n		;
<<EOF>>		{ printf("bye\n"); fflush(stdout); yyterminate(); }
SPEC

printf 'extern int yylex(void);\nint main(void) { while (yylex() != 0) ; return 0; }\n' >plain.c
printf '#include <stddef.h>\ntypedef void *yyscan_t;\nextern int yylex_init(yyscan_t *);\nextern int yylex(yyscan_t);\nint main(void) { yyscan_t s = NULL; if (yylex_init(&s)) return 3; while (yylex(s) != 0) ; return 0; }\n' >reentrant.c
printf '#include <iostream>\n#include <VornLexer.h>\nint main() { yyVornLexer lexer(&std::cin, &std::cout); while (lexer.yylex() != 0) ; return 0; }\n' >cxx.cc
# Without the stdio synchronisation std::cin has a buffer of its own, and
# the scanner takes what it holds beyond the first character.
printf '#include <iostream>\n#include <VornLexer.h>\nint main() { std::ios::sync_with_stdio(false); yyVornLexer lexer(&std::cin, &std::cout); while (lexer.yylex() != 0) ; return 0; }\n' >cxx-unsynced.cc

# converse TAG: one line at a time, each answer read before the next line.
# Two FIFOs rather than a coprocess: their descriptors stay open here
# however early the scanner exits.
converse() {
	local tag=$1 line answer to from
	rm -f to.fifo from.fifo && mkfifo to.fifo from.fifo || exit 2
	timeout 60 ./"$tag" <to.fifo >from.fifo &
	local pid=$!
	exec {to}>to.fifo {from}<from.fifo
	for line in first "second line" third; do
		printf '%s\n' "$line" >&$to
		if ! IFS= read -r answer <&$from; then
			fail "$tag: no answer to '$line'"
			break
		fi
		[ "$answer" = "got($line)" ] || fail "$tag: answered '$answer' to '$line'"
	done
	exec {to}>&-
	IFS= read -r answer <&$from
	[ "$answer" = bye ] || fail "$tag: at the end: '$answer'"
	exec {from}<&-
	wait "$pid" || fail "$tag: exit status $?"
}

# build TAG VORN-OPTIONS COMPILER DRIVER
build() {
	"$vorn" $2 -o "$1.c" answer.l 2>vorn.err || { fail "$1: vorn: $(cat vorn.err)"; return 1; }
	$3 -Wall $inc "$1.c" $4 -o "$1" 2>cc.err || { fail "$1: compile: $(head -5 cc.err)"; return 1; }
}

build c-I -I "gcc -std=c99" plain.c && converse c-I
build c-I-Cr "-I -Cr" "gcc -std=c99" plain.c && converse c-I-Cr
build c-default "" "gcc -std=c99" plain.c && converse c-default
build reentrant-I "-R -I" "gcc -std=c99" reentrant.c && converse reentrant-I
build cxx-I "-+ -I" "g++ -std=c++17 -x c++" "-x none cxx.cc" && converse cxx-I
build cxx-I-unsynced "-+ -I" "g++ -std=c++17 -x c++" "-x none cxx-unsynced.cc" && converse cxx-I-unsynced

[ $failures -eq 0 ] || exit 1
echo ok
