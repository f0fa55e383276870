#!/usr/bin/env bash
# Line directives in the finished scanner: every directive naming the
# output file names the line after it, whatever the output name; those
# naming the specification keep the specification's lines; -L leaves only
# the opening directive for the output file.
set -u
topic=line_directives
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

rm -f lex.yy.c
run_vorn -S tiny.skl spec.l
check_linedirs lex.yy.c lex.yy.c
grep -q '^#line [0-9]* "spec.l"$' lex.yy.c || fail "no directive names spec.l"
# the action of the rule on line 3 is placed under a directive for line 3
grep -qx '#line 3 "spec.l"' lex.yy.c || fail "no directive for the rule's action"

run_vorn -S tiny.skl -o 'we"ird.c' spec.l
awk 'index($0, "#line ") == 1 && index($0, "\"we\\\"ird.c\"") { ++n; if ($2 != NR + 1) bad = 1 }
	END { exit bad || !n }' 'we"ird.c' || fail "quote in the output name not escaped/renumbered"

run_vorn -S tiny.skl -o sub.c spec.l
check_linedirs sub.c sub.c

# -L: no directive for the specification; the opening one is still right
rm -f lex.yy.c
run_vorn -L -S tiny.skl spec.l
! grep -q '^#line [0-9]* "spec.l"' lex.yy.c || fail "-L kept directives for spec.l"
[ "$(grep -c '^#line' lex.yy.c)" -eq 1 ] || fail "-L: $(grep '^#line' lex.yy.c)"
check_linedirs lex.yy.c lex.yy.c

exit 0
