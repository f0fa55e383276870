#!/usr/bin/env bash
# Two scanners with different prefixes link into one program, and one file
# can include both of their headers: every global name a scanner defines
# carries its prefix, and neither header redefines anything of the other.
# In C (%array and pointer yytext, where the names differ most), -R and
# C++ (the class names).  The second prefix, yylex, is also the name of
# one of the skeleton's m4 macros: it reaches the scanner as written.
set -u
vorn=$1 work=$2
inc="-I${VORN_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}/include"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >spec.l <<'SPEC'
%{
#include <stdio.h>
%}
%option noyywrap
%%
[a-z]+		printf("<%s>", yytext);
.|\n		;
SPEC

cat >plain.c <<'SRC'
#include <stdio.h>
#include "aa.h"
#include "yylex.h"
int main(void)
{
	YY_BUFFER_STATE a = aa_scan_string("one two");
	YY_BUFFER_STATE b = yylex_scan_string("three");
	printf("%d ", aalex());
	printf("%d\n", yylexlex());
	aa_delete_buffer(a);
	yylex_delete_buffer(b);
	return 0;
}
SRC

cat >reentrant.c <<'SRC'
#include <stdio.h>
#include "aa.h"
#include "yylex.h"
int main(void)
{
	yyscan_t a, b;
	aalex_init(&a);
	yylexlex_init(&b);
	aa_scan_string("one two", a);
	yylex_scan_string("three", b);
	printf("%d ", aalex(a));
	printf("%d\n", yylexlex(b));
	aalex_destroy(a);
	yylexlex_destroy(b);
	return 0;
}
SRC

cat >cxx.cc <<'SRC'
#include <cstdio>
#include <sstream>
#include "aa.h"
#include "yylex.h"
int main()
{
	std::istringstream in_a("one two"), in_b("three");
	aaVornLexer a(&in_a, &std::cout);
	yylexVornLexer b(&in_b, &std::cout);
	std::printf("%d ", a.yylex());
	std::printf("%d\n", b.yylex());
	return 0;
}
SRC

# check NAME DRIVER VORN-OPTIONS...
check() {
	local name=$1 driver=$2 p ext=c cc="gcc -std=c99"
	shift 2
	[ "$driver" = cxx ] && ext=cc cc="g++ -std=c++17 $inc"
	mkdir -p "$name" && cd "$name" || exit 2
	for p in aa yylex; do
		# (a prefix that m4 expanded would recurse without end)
		timeout 120 "$vorn" "$@" -P $p --header-file=$p.h -o $p.$ext ../spec.l 2>vorn.err ||
			{ fail "$name: vorn -P $p: $(head -3 vorn.err)"; cd ..; return; }
	done
	if ! $cc -Wall -Wextra -Werror aa.$ext yylex.$ext ../$driver.$ext -I. -o two 2>cc.err; then
		fail "$name: $(head -5 cc.err)"
	elif [ "$(./two)" != "<one><two>0 <three>0" ]; then
		fail "$name: printed $(./two)"
	fi
	cd ..
}

check pointer plain
check array plain --array
check reentrant reentrant -R
check reentrant-array reentrant -R --array
check cxx cxx -+

[ $failures -eq 0 ] || exit 1
echo ok
