#!/usr/bin/env bash
# The m4 stage: M4 names the program; one that cannot be started, that
# fails, or whose output ends before the end of its input makes the run
# fail with exit code 1, says so once, and leaves no output file.  A reader of
# the standard output that stops reading early (vorn -t | head) ends the
# run silently, by SIGPIPE.  Large tables reach m4 as files it copies in.
# --preproc cuts the chain for debugging.
set -u
topic=m4_stage
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

# bad_m4 PROGRAM EXPECTED-STDERR [--no-header | --full-skeleton]: the run
# fails with exactly that on standard error (the program's own lines and one
# of vorn's), and leaves neither the scanner nor the header behind.
bad_m4() {
	local program=$1 header=--header-file=h.h skeleton='-S tiny.skl'
	[ "${3:-}" != --no-header ] || header=
	[ "${3:-}" != --full-skeleton ] || skeleton=
	rm -f lex.yy.c h.h
	M4=$program ./vorn $skeleton $header spec.l >out.txt 2>err.txt
	local rc=$?
	[ "$rc" -eq 1 ] || fail "M4=$program: exit code $rc, expected 1"
	printf '%s\n' "$2" >want.txt
	cmp -s err.txt want.txt || fail "M4=$program: stderr was: $(cat err.txt)"
	[ ! -e lex.yy.c ] || fail "M4=$program: lex.yy.c left behind"
	[ ! -e h.h ] || fail "M4=$program: h.h left behind"
}

bad_m4 /nonexistent/m4 'vorn: fatal internal error, exec of /nonexistent/m4 failed'
# an m4 that reads nothing and fails
bad_m4 false 'vorn: false failed with exit status 1'
# one that reads nothing and exits 0 (its input fits in the pipe, so the
# writer may never notice), and one that reads everything but whose output
# stops early, also with exit status 0
bad_m4 true 'vorn: true did not process all of its input'
printf '#!/bin/sh\n%s "$@" | head -c 2000\n' "$(command -v m4)" >short-m4
chmod +x short-m4
bad_m4 ./short-m4 'vorn: ./short-m4 did not process all of its input'
# the same on the header stream only: the scanner's stream, long enough to
# be cut too, still comes through whole, so its m4 has nothing to add
printf '#!/bin/sh\ntee in.$$ | %s "$@" >out.$$\nif grep -q IN_HEADER in.$$; then head -c 300 out.$$; else cat out.$$; fi\nrm -f in.$$ out.$$\n' \
	"$(command -v m4)" >short-header-m4
chmod +x short-header-m4
bad_m4 ./short-header-m4 'vorn: ./short-header-m4 did not process all of its input' --full-skeleton
# an m4 that stops half-way through the stream (without a header, so that
# its own message comes once)
printf '#!/bin/sh\nhead -c 100 >/dev/null\necho m4 broke >&2\nexit 3\n' >broken-m4
chmod +x broken-m4
bad_m4 ./broken-m4 'm4 broke
vorn: ./broken-m4 failed with exit status 3' --no-header
# an m4 killed by a signal
printf '#!/bin/sh\nkill -KILL $$\n' >killed-m4
chmod +x killed-m4
bad_m4 ./killed-m4 'vorn: ./killed-m4 terminated by signal 9'
# an m4 that fails on the header stream only
printf '#!/bin/sh\ntee m4-input | %s "$@"\n! grep -q IN_HEADER m4-input\n' "$(command -v m4)" >header-m4
chmod +x header-m4
bad_m4 ./header-m4 'vorn: ./header-m4 failed with exit status 1'

# -t into a reader that stops after one byte of a scanner larger than any
# pipe holds: no message, killed by SIGPIPE (141 in the shell), no header.
# The header's stream is then cut too, often inside the m4 quotes around
# the tables, which its m4 must not get to read.
awk 'BEGIN { print "%%"; for (i = 0; i < 1500; ++i) printf "k%04d\treturn 1;\n", i }' >big.l
mkdir tables-dir
for mode in -Cf -CF; do
	rm -f h.h
	TMPDIR=$PWD/tables-dir ./vorn $mode -t --header-file=h.h big.l 2>err.txt | head -c 1 >/dev/null
	rc=${PIPESTATUS[0]}
	[ "$rc" -eq 141 ] || fail "$mode -t | head -c 1: exit code $rc, expected 141"
	[ ! -s err.txt ] || fail "$mode -t | head -c 1: stderr was: $(cat err.txt)"
	[ ! -e h.h ] || fail "$mode -t | head -c 1: h.h left behind"
	[ -z "$(ls -A tables-dir)" ] || fail "$mode -t | head -c 1: left $(ls -A tables-dir)"
done

# The tables of a large scanner reach m4 as files, in a directory of the
# run's own under TMPDIR, that m4 copies in; where no directory can be
# made they go through the stream.  The scanner and its header are the
# same either way, and the files are gone when the run ends, failed or not.
printf '#!/bin/sh\ntee -a %s/m4-input | exec %s "$@"\n' "$PWD" "$(command -v m4)" >record-m4
chmod +x record-m4
mkdir via-files via-stream
for mode in -Cf -CF; do
	rm -f m4-input via-*/*
	(cd via-files && TMPDIR=$PWD/../tables-dir M4=../record-m4 ../vorn $mode --header-file=h.h ../big.l) ||
		fail "$mode with table files: vorn failed"
	grep -q 'm4_undivert(' m4-input || fail "$mode: the tables did not go to a file"
	(cd via-stream && TMPDIR=/nonexistent/dir ../vorn $mode --header-file=h.h ../big.l) ||
		fail "$mode without a directory for table files: vorn failed"
	for f in lex.yy.c h.h; do
		cmp -s via-files/$f via-stream/$f || fail "$mode: $f differs with table files"
	done
	[ -z "$(ls -A tables-dir)" ] || fail "$mode: left $(ls -A tables-dir)"
done
TMPDIR=$PWD/tables-dir M4=false ./vorn -Cf big.l 2>/dev/null && fail "M4=false -Cf: vorn succeeded"
[ -z "$(ls -A tables-dir)" ] || fail "failed run: left $(ls -A tables-dir)"

# a working m4 named by M4 is used
printf '#!/bin/sh\necho used >m4-was-used\nexec %s "$@"\n' "$(command -v m4)" >wrap-m4
chmod +x wrap-m4
rm -f lex.yy.c m4-was-used
M4=./wrap-m4 run_vorn -S tiny.skl spec.l
[ -e m4-was-used ] || fail "M4 was not used"
[ -s lex.yy.c ] || fail "M4=./wrap-m4: no lex.yy.c"

# --preproc=1: only the header tee, m4 text unexpanded
run_vorn --preproc=1 -S tiny.skl spec.l
grep -qF 'm4_define( [[M4_YY_OUTFILE_NAME]],[[[[lex.yy.c]]]])m4_dnl' lex.yy.c ||
	fail "--preproc=1: no raw m4 set-up"
# --preproc=2: m4 ran, but the directive numbers were not fixed
run_vorn --preproc=2 -S tiny.skl spec.l
! grep -q 'm4_' lex.yy.c || fail "--preproc=2: m4 did not run"
grep -q '^#line 0 "lex.yy.c"$' lex.yy.c || fail "--preproc=2: directives were fixed"
# --preproc=1 with large tables: the text holds them itself (no file that
# the run removes), the same on every run
for run in 1 2; do
	mkdir -p pre$run
	(cd pre$run && TMPDIR=$PWD/../tables-dir ../vorn -Cf --preproc=1 ../big.l) ||
		fail "--preproc=1 -Cf: vorn failed"
done
! grep -q 'm4_undivert(' pre1/lex.yy.c || fail "--preproc=1 -Cf: the text names table files"
cmp -s pre1/lex.yy.c pre2/lex.yy.c || fail "--preproc=1 -Cf: two runs differ"

# User text that becomes the value of an m4 definition keeps m4's argument
# references ($0 to $9, $#, $@, $*) in the scanner and the header.
printf '%%option reentrant extra-type="struct e$1 $0 $# $@ $* $12 *"\n%%%%\na ;\n' >extra.l
run_vorn -o extra.c --header-file=extra.h extra.l
for f in extra.c extra.h; do
	grep -qxF '#define YY_EXTRA_TYPE struct e$1 $0 $# $@ $* $12 *' $f ||
		fail "extra-type in $f: $(grep 'define YY_EXTRA_TYPE' $f)"
done

exit 0
