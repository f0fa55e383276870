#!/usr/bin/env bash
# The tables of a --tables-file scanner belong to its source file: one load
# serves every object of a C++ scanner class (every scanner of a reentrant
# C one), and they stay loaded until yytables_destroy frees them, whatever
# objects are made and destroyed meanwhile.  Both orders run under
# ASan/UBSan with leak detection: objects destroyed before the tables, and
# the tables destroyed (through another object) while an object is still
# scanning, which then stops with "no tables loaded" unless the tables are
# loaded again.
# usage: tables_file_lifetime.sh VORN WORKDIR
set -u
vorn=$1 work=$2
inc="-I${VORN_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}/include"
fail() { echo "tables_file_lifetime: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
san="-g -fsanitize=address,undefined -fno-sanitize-recover=all"
run="ASAN_OPTIONS=detect_leaks=1:exitcode=99"

cat >cxx.l <<'SPEC'
%{
#include <stdio.h>
#include <string.h>
#include <sstream>
%}
%option noyywrap
%%
[a-z]+	{ printf("w(%s)", yytext); return 1; }
.|\n	;
%%
static void load(yyVornLexer &lexer, const char *name)
{
	FILE *f = fopen(name, "rb");
	if (!f || lexer.yytables_fload(f) != 0)
		exit(3);
	fclose(f);
}

int main(int argc, char **argv)
{
	if (argc != 3)
		return 2;
	std::istringstream in_a("aa bb cc"), in_b("xx yy");
	{
		yyVornLexer a(&in_a);
		load(a, argv[1]);
		a.yylex();
		if (!strcmp(argv[2], "objects-first")) {
			/* another object comes and goes; a scans on */
			{
				yyVornLexer b(&in_b);
				while (b.yylex()) { }
			}
			while (a.yylex()) { }
		} else {
			/* another object frees the tables while a is scanning */
			yyVornLexer b(&in_b);
			b.yytables_destroy();
			if (!strcmp(argv[2], "reload"))
				load(b, argv[1]);
			while (a.yylex()) { }
		}
	}
	yyVornLexer::yytables_destroy();
	printf("\n");
	return 0;
}
SPEC

# order|exit status|standard output|a line of standard error
cases="objects-first|0|w(aa)w(xx)w(yy)w(bb)w(cc)|
tables-first|2|w(aa)|no tables loaded: call yytables_fload first
reload|0|w(aa)w(bb)w(cc)|"

for mode in "" -Cf; do
	tag=cxx${mode:-default}
	"$vorn" -+ $mode --tables-file=$tag.tables -o $tag.cc cxx.l 2>$tag.err || fail "$tag: vorn failed: $(cat $tag.err)"
	g++ -Wall -Wextra -Werror $san $inc $tag.cc -o $tag 2>$tag.cc.err ||
		fail "$tag: compile failed: $(head -20 $tag.cc.err)"
	while IFS='|' read -r order status want message; do
		env $run ./$tag $tag.tables $order >$tag.$order.out 2>$tag.$order.run
		got=$?
		[ "$got" = "$status" ] || fail "$tag $order: exit status $got: $(head -8 $tag.$order.run)"
		[ "$(cat $tag.$order.out)" = "$want" ] || fail "$tag $order: output $(cat $tag.$order.out)"
		[ -z "$message" ] || grep -qxF "$message" $tag.$order.run ||
			fail "$tag $order: no message: $(head -4 $tag.$order.run)"
	done <<<"$cases"
done
exit 0
