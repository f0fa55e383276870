#!/usr/bin/env bash
# --header-file: the header gets the include guard (the prefix as given,
# not upper-cased), its closing lines, correct line directives, and none of
# the text the skeleton marks as not for the header, nor the scanner's own
# opening definitions and its user-code section with the directive before
# it; the scanner keeps them.
# A header that cannot be written fails the run, naming the header.
set -u
topic=header_file
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

# check_header FILE PREFIX
check_header() {
	local h=$1 p=$2
	[ -s "$h" ] || fail "$h missing or empty"
	printf '#ifndef %sHEADER_H\n#define %sHEADER_H 1\n#define %sIN_HEADER 1\n' "$p" "$p" "$p" >want.txt
	head -n 3 "$h" | cmp -s - want.txt || fail "$h opening: $(head -n 3 "$h")"
	printf '#undef %sIN_HEADER\n#endif /* %sHEADER_H */\n' "$p" "$p" >want.txt
	tail -n 2 "$h" | cmp -s - want.txt || fail "$h closing: $(tail -n 2 "$h")"
	! grep -q 'm4_\|M4_YY' "$h" || fail "$h holds unexpanded m4 text"
	! grep -q not_for_header_marker "$h" || fail "$h holds not-for-header text"
	grep -q '^int header_ok_marker;$' "$h" || fail "$h lacks the text for the header"
	check_linedirs "$h" "$h"
	for own in '_POSIX_C_SOURCE' 'YY_INT_ALIGNED' 'Begin user sect3'; do
		! grep -qF "$own" "$h" || fail "$h holds the scanner's $own: $(grep -F "$own" "$h")"
		grep -qF "$own" lex.*.c || fail "the scanner lost its $own"
	done
}

rm -f lex.yy.c h.h
run_vorn -S tiny.skl --header-file=h.h spec.l
check_header h.h yy
grep -q '^int not_for_header_marker;$' lex.yy.c || fail "scanner lost not-for-header text"
! grep -q 'HEADER_H' lex.yy.c || fail "scanner got the header guard"
check_linedirs lex.yy.c lex.yy.c

rm -f lex.foo.c foo.h
run_vorn -S tiny.skl -P foo --header-file=foo.h spec.l
check_header foo.h foo

# with the real skeleton nothing points into the specification, which has
# no %top: the directive before the user code stays with it
rm -f lex.yy.c h.h
run_vorn --header-file=h.h spec.l
! grep -n '"spec.l"' h.h >spec.txt || fail "h.h points into spec.l: $(cat spec.txt)"
grep -B2 '^int user_code_marker;$' lex.yy.c | grep -q '^#line [0-9]* "spec.l"$' ||
	fail "no directive before the user code: $(grep -B2 '^int user_code_marker;$' lex.yy.c)"

# the full table is written while the automaton is built: the scanner
# keeps it, the header does not get it
rm -f lex.yy.c h.h
run_vorn -Cf --header-file=h.h spec.l
! grep -q 'yy_nxt' h.h || fail "h.h holds the full table: $(grep -m1 'yy_nxt' h.h)"
grep -q 'yy_nxt\[\]\[' lex.yy.c || fail "the scanner lost its full table"

# without a header, no header stage runs and nothing else is written
rm -f lex.* ./*.h
run_vorn -S tiny.skl spec.l
[ -z "$(ls ./*.h 2>/dev/null)" ] || fail "header written without --header-file: $(ls ./*.h)"

# a header that cannot be written: one message naming it, and the scanner
# is not left behind either
if full_device full.dev; then
	rm -f lex.*
	expect_message "error writing output file full.dev" -S tiny.skl --header-file=full.dev spec.l
	[ -c full.dev ] || [ -L full.dev ] || fail "--header-file=full.dev: the device was removed"
	[ -z "$(ls lex.* 2>/dev/null)" ] || fail "--header-file=full.dev: left $(ls lex.*)"
fi
exit 0
