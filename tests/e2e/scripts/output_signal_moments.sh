#!/usr/bin/env bash
# A fatal signal that arrives just as a temporary file or the directory of
# table text has been made (the system call done, nothing noted yet) still
# finds it and removes it: a preloaded library raises SIGUSR1 at exactly
# that moment (tests/e2e/lib/signal_after_create.c).
# usage: output_signal_moments.sh VORN WORKDIR
set -u
topic=output_signal_moments
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/lib/output_common.sh"
start_work "$1" "$2"
${CC:-cc} -shared -fPIC -o signal_after_create.so "$here/lib/signal_after_create.c" -ldl ||
	fail "cannot build the preloaded library"
awk 'BEGIN { print "%%"; for (i = 0; i < 3000; ++i) printf "w%d\treturn %d;\n", i, i }' >big.l
printf 'previous\n' >out.c
cp out.c out.tables
mkdir tables-tmp
before=$(LC_ALL=C ls -A)

# stopped CALL ARGS...: vorn, signalled after CALL, dies of SIGUSR1 and
# leaves every file as it was.
stopped() {
	local call=$1
	shift
	(export VORN_SIGNAL_AFTER=$call LD_PRELOAD=$PWD/signal_after_create.so \
		ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 TMPDIR=$PWD/tables-tmp
	 exec ./vorn "$@" 2>err.txt)
	local rc=$?
	[ "$rc" -eq $((128 + $(kill -l USR1))) ] || fail "after $call: exit status $rc: $(cat err.txt)"
	rm -f err.txt
	for f in out.c out.tables; do
		[ "$(cat $f)" = previous ] || fail "after $call: $f was changed"
	done
	[ -z "$(ls -A tables-tmp)" ] || fail "after $call: left $(ls -A tables-tmp) in TMPDIR"
	[ "$(LC_ALL=C ls -A)" = "$before" ] || fail "after $call: files now: $(LC_ALL=C ls -A | tr '\n' ' ')"
}
stopped mkstemp -S tiny.skl -o out.c --tables-file=out.tables spec.l
stopped mkdtemp -Cf -o out.c big.l
stopped fopen -Cf -o out.c big.l

# A signal just as the finished text starts to be copied into an existing
# file (here one with a second link) waits until the copy is done: the
# file then holds the whole new text, and the temporary file is gone.
./vorn -S tiny.skl -o linked.c spec.l 2>err.txt || fail "linked.c: $(cat err.txt)"
mv linked.c whole.c
printf 'previous\n' >linked.c && ln linked.c other-link.c
(export VORN_SIGNAL_AFTER=truncate LD_PRELOAD=$PWD/signal_after_create.so \
	ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
 exec ./vorn -S tiny.skl -o linked.c spec.l 2>err.txt)
rc=$?
[ "$rc" -eq $((128 + $(kill -l USR1))) ] || fail "during the copy: exit status $rc: $(cat err.txt)"
cmp -s linked.c whole.c || fail "during the copy: linked.c holds $(wc -c <linked.c) bytes, not the whole text"
cmp -s linked.c other-link.c || fail "during the copy: the other link no longer shows the file"
[ -z "$(ls -A | grep '^\.linked')" ] || fail "during the copy: left $(ls -A | grep '^\.linked')"
echo ok
