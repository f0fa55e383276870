#!/usr/bin/env bash
# The opening text of the scanner, seen before m4 (--preproc=1): the %top
# text, then the m4 definitions the options ask for (start conditions
# numbered from 0), the placeholder directive for the output file with an
# empty line after it, the -D definitions and YY_INT_ALIGNED, and only then
# the skeleton.
set -u
topic=opening_text
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

printf '%%top{\n/* top text */\n}\n%%s A\n%%x B\n%%%%\na\t;\n' >sc.l

# line_of TEXT: the first line of lex.yy.c that is exactly TEXT (0 if none)
line_of() {
	awk -v t="$1" '$0 == t { print NR; found = 1; exit } END { if (!found) print 0 }' lex.yy.c
}

run_vorn --preproc=1 -DFOO=1 -S tiny.skl sc.l
# the %top code stands quoted, out of m4's reach
top=$(line_of '[[/* top text */')
# user text in definitions is quoted once more, so that m4 gives it back
prefix_def=$(line_of 'm4_define( [[M4_YY_PREFIX]], [[[[yy]]]])m4_dnl')
sc_defs=$(line_of 'm4_define( [[M4_YY_SC_DEFS]], [[[[#define INITIAL 0')
placeholder=$(line_of '#line 0 "M4_YY_OUTFILE_NAME"')
user_def=$(line_of '#define [[FOO]] [[1]]')
aligned=$(line_of '#define  YY_INT_ALIGNED short int')
skeleton=$(line_of '/* tiny skeleton */')
for n in top prefix_def sc_defs placeholder user_def aligned skeleton; do
	[ "${!n}" -gt 0 ] || fail "no $n line in the opening text"
done
[ "$top" -lt "$prefix_def" ] && [ "$prefix_def" -lt "$sc_defs" ] &&
	[ "$sc_defs" -lt "$placeholder" ] && [ "$placeholder" -lt "$user_def" ] &&
	[ "$user_def" -lt "$aligned" ] && [ "$aligned" -lt "$skeleton" ] ||
	fail "opening text out of order: $top $prefix_def $sc_defs $placeholder $user_def $aligned $skeleton"
sed -n "$((sc_defs + 1)),$((sc_defs + 3))p" lex.yy.c | tr '\n' '|' |
	grep -qx '#define A 1|#define B 2|]]]])m4_dnl|' || fail "start-condition numbers wrong"
sed -n "$((placeholder + 1))p" lex.yy.c | grep -qx '' || fail "no empty line after the placeholder"

# definitions that depend on the options
defines() {
	rm -f lex.*
	run_vorn --preproc=1 -S tiny.skl "$@" spec.l
	cp lex.yy.c defs.txt 2>/dev/null || cp lex.*.c defs.txt
}
has() { grep -qF "m4_define( [[$1]], [[$2]])m4_dnl" defs.txt || fail "$3: no definition of $1 as '$2'"; }
hasnt() { ! grep -qF "m4_define( [[$1]]" defs.txt || fail "$2: unexpected $1"; }

defines
has M4_YY_PREFIX '[[yy]]' "default"
has M4_YY_TABLES_VERIFY 0 "default"
for m in M4_YY_REENTRANT M4_YY_BISON_LVAL '<M4_YY_BISON_LLOC>' M4_YY_USE_LINENO \
	M4_YY_TABLES_EXTERNAL M4_YY_NO_ANSI_FUNC_DEFS M4_YY_NO_ANSI_FUNC_PROTOS; do
	hasnt "$m" "default"
done
grep -qx '#define  YY_INT_ALIGNED short int' defs.txt || fail "default alignment"

defines -R --array
has M4_YY_REENTRANT '' "-R --array"
has M4_YY_TEXT_IS_ARRAY '' "-R --array"
defines --array
hasnt M4_YY_TEXT_IS_ARRAY "--array without -R"
defines --bison-bridge --bison-locations
has M4_YY_BISON_LVAL '' "--bison-locations"
has '<M4_YY_BISON_LLOC>' '' "--bison-locations"
defines --yylineno
has M4_YY_USE_LINENO '' "--yylineno"
defines --noansi-definitions --noansi-prototypes
has M4_YY_NO_ANSI_FUNC_DEFS '' "--noansi-definitions"
has M4_YY_NO_ANSI_FUNC_PROTOS '' "--noansi-prototypes"
defines -Ca
grep -qx '#define  YY_INT_ALIGNED long int' defs.txt || fail "-Ca alignment"
defines -P foo
has M4_YY_PREFIX '[[foo]]' "-P foo"
defines --tables-file=t.tables --tables-verify
has M4_YY_TABLES_VERIFY 1 "--tables-verify"
has M4_YY_TABLES_EXTERNAL '' "--tables-file"

printf '%%option extra-type="struct thing *"\n%%%%\na\t;\n' >extra.l
rm -f lex.*
run_vorn --preproc=1 -S tiny.skl extra.l
cp lex.yy.c defs.txt
has M4_EXTRA_TYPE_DEFS '[[struct thing *]]' "extra-type"
exit 0
