#!/usr/bin/env bash
# The m4 stage: M4 names the program; one that cannot be started or that
# fails makes the run fail with exit code 1 and leaves no output file.
# --preproc cuts the chain for debugging.
set -u
topic=m4_stage
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

# bad_m4 PROGRAM [EXPECTED-STDERR-PATTERN]
bad_m4() {
	rm -f lex.yy.c
	M4=$1 ./vorn -S tiny.skl spec.l >out.txt 2>err.txt
	local rc=$?
	[ "$rc" -eq 1 ] || fail "M4=$1: exit code $rc, expected 1"
	[ $# -lt 2 ] || grep -q -- "$2" err.txt || fail "M4=$1: stderr was: $(cat err.txt)"
	[ ! -e lex.yy.c ] || fail "M4=$1: lex.yy.c left behind"
}

bad_m4 /nonexistent/m4 '^vorn: fatal internal error, exec of /nonexistent/m4 failed$'
# an m4 that reads nothing and fails
bad_m4 false
# an m4 that stops half-way through the stream
printf '#!/bin/sh\nhead -c 100 >/dev/null\necho m4 broke >&2\nexit 1\n' >broken-m4
chmod +x broken-m4
bad_m4 ./broken-m4 '^m4 broke$'

# a working m4 named by M4 is used
printf '#!/bin/sh\necho used >m4-was-used\nexec %s "$@"\n' "$(command -v m4)" >wrap-m4
chmod +x wrap-m4
rm -f lex.yy.c m4-was-used
M4=./wrap-m4 run_vorn -S tiny.skl spec.l
[ -e m4-was-used ] || fail "M4 was not used"
[ -s lex.yy.c ] || fail "M4=./wrap-m4: no lex.yy.c"

# --preproc=1: only the header tee, m4 text unexpanded
run_vorn --preproc=1 -S tiny.skl spec.l
grep -q '^m4_define( \[\[M4_YY_OUTFILE_NAME\]\],\[\[lex.yy.c\]\])m4_dnl$' lex.yy.c ||
	fail "--preproc=1: no raw m4 set-up"
# --preproc=2: m4 ran, but the directive numbers were not fixed
run_vorn --preproc=2 -S tiny.skl spec.l
! grep -q 'm4_' lex.yy.c || fail "--preproc=2: m4 did not run"
grep -q '^#line 0 "lex.yy.c"$' lex.yy.c || fail "--preproc=2: directives were fixed"
exit 0
