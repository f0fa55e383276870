#!/usr/bin/env bash
# Where the scanner goes: lex.yy.c by default, lex.yy.cc for C++, the
# prefix in the name, -o FILE, -t to standard output with no file at all;
# a failed run leaves no output behind and the previous files untouched,
# and it never removes or replaces what is not a regular file.
set -u
topic=output_names
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

# names_file EXPECTED ARGS...: the run writes exactly the file EXPECTED.
names_file() {
	local expected=$1
	shift
	rm -f lex.* out.c
	run_vorn -S tiny.skl "$@" spec.l
	[ -s "$expected" ] || fail "$*: $expected missing or empty"
	local made
	made=$(ls lex.* out.c 2>/dev/null | tr '\n' ' ')
	[ "$made" = "$expected " ] || fail "$*: files written: $made"
	grep -q '^int user_code_marker;$' "$expected" || fail "$*: user code missing"
}

names_file lex.yy.c
names_file lex.yy.cc -+
names_file lex.foo.c -P foo
names_file lex.foo.cc -+ -Pfoo
names_file out.c -o out.c
names_file out.c --outfile=out.c -P foo

# %option outfile and prefix from the specification
printf '%%option prefix="bar"\n%%%%\na\t;\n' >prefix.l
rm -f lex.*
run_vorn -S tiny.skl prefix.l
[ -s lex.bar.c ] || fail "%option prefix: no lex.bar.c"

# -t: standard output, no file; the output names "<stdout>"
rm -f lex.*
run_vorn -t -S tiny.skl spec.l >stdout.c
[ -z "$(ls lex.* 2>/dev/null)" ] || fail "-t created $(ls lex.*)"
grep -q '^int user_code_marker;$' stdout.c || fail "-t: scanner not on stdout"
check_linedirs stdout.c "<stdout>"

# the specification on standard input gives the same scanner: the filter
# processes must not see text the generator had read ahead
rm -f lex.*
run_vorn -S tiny.skl spec.l
mv lex.yy.c from-file.c
run_vorn -S tiny.skl <spec.l
sed 's/^\(#line [0-9]*\) "<stdin>"$/\1 "spec.l"/' lex.yy.c >from-stdin.c
cmp -s from-file.c from-stdin.c || fail "scanner from stdin differs: $(diff from-file.c from-stdin.c | head -5)"

# failures in the set-up
expect_failure() {
	local expected=$1 leftover=$2
	shift 2
	rm -f lex.*
	expect_message "$expected" "$@" spec.l
	[ ! -e "$leftover" ] || fail "$*: $leftover left behind"
}

expect_failure "could not create nodir/out.c: No such file or directory" nodir/out.c -o nodir/out.c
expect_failure "can't open skeleton file nosuch.skl: No such file or directory" lex.yy.c -S nosuch.skl
expect_failure "could not create nodir/t.tables: No such file or directory" lex.yy.c -S tiny.skl --tables-file=nodir/t.tables

# the default tables file name carries the prefix
rm -f lex.*
run_vorn -S tiny.skl -P foo --tables-file spec.l
[ -s lex.foo.tables ] || fail "--tables-file with -P foo: no lex.foo.tables"
# the table set is named footables, right after the 14 fixed header bytes
[ "$(dd if=lex.foo.tables bs=1 skip=21 count=9 2>/dev/null | tr -d '\0')" = footables ] ||
	fail "tables set name is not footables"

# ---- failed runs -------------------------------------------------------
# Each output starts as "previous"; a failed run must leave it so and
# leave no other file behind (outputs are written under temporary names).
printf '%%%%\na\t{\n' >bad.l   # an error after the output was opened
# an internal error half-way through the scanner
sed 's/^int second_section_marker;$/&\n%bogus/' tiny.skl >badctl.skl
rm -f lex.* ./*.c ./*.h ./*.tables ./*.txt
printf 'previous\n' >out.c
cp out.c out.h && cp out.c out.tables
before=$(LC_ALL=C ls -A)

# keeps_previous STDERR-PATTERN ARGS...: vorn fails and every file is as
# it was.
keeps_previous() {
	local pattern=$1
	shift
	./vorn "$@" >/dev/null 2>err.txt
	local rc=$?
	[ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1"
	grep -q -- "$pattern" err.txt || fail "$*: stderr was: $(cat err.txt)"
	rm -f err.txt
	for f in out.c out.h out.tables; do
		[ "$(cat $f)" = previous ] || fail "$*: $f was changed"
	done
	[ "$(LC_ALL=C ls -A)" = "$before" ] || fail "$*: files now: $(LC_ALL=C ls -A | tr '\n' ' ')"
}
keeps_previous 'EOF encountered inside an action' -o out.c bad.l
keeps_previous 'EOF encountered inside an action' -o new.c bad.l
keeps_previous 'EOF encountered inside an action' \
	-o out.c --header-file=out.h --tables-file=out.tables bad.l
keeps_previous '^vorn: fatal internal error, bad line in skeleton file$' \
	-S badctl.skl -o out.c --header-file=out.h --tables-file=out.tables spec.l

# a run stopped by a signal: here its m4 stage sends the generator SIGTERM
printf '#!/bin/sh\nkill -TERM $PPID\nexec %s "$@"\n' "$(command -v m4)" >stopping-m4
chmod +x stopping-m4
(M4=./stopping-m4 exec ./vorn -S tiny.skl -o out.c --header-file=out.h spec.l 2>err.txt)
rc=$?
rm -f err.txt stopping-m4
[ "$rc" -eq 143 ] || fail "SIGTERM: exit status $rc, expected 143"
for f in out.c out.h; do
	[ "$(cat $f)" = previous ] || fail "SIGTERM: $f was changed"
done
[ "$(LC_ALL=C ls -A)" = "$before" ] || fail "SIGTERM: files now: $(LC_ALL=C ls -A | tr '\n' ' ')"

# every other signal that ends a process by default does the same (no
# header here: the header's m4 is a child of the header tee, not of vorn);
# no core files from SIGQUIT and SIGXCPU
ulimit -c 0
for sig in HUP INT QUIT USR1 USR2 ALRM VTALRM PROF XCPU XFSZ; do
	printf '#!/bin/sh\nkill -%s $PPID\nexec %s "$@"\n' "$sig" "$(command -v m4)" >stopping-m4
	chmod +x stopping-m4
	(M4=./stopping-m4 exec ./vorn -S tiny.skl -o out.c --tables-file=out.tables spec.l 2>err.txt)
	rc=$?
	rm -f err.txt stopping-m4
	want=$((128 + $(kill -l "$sig")))
	[ "$rc" -eq "$want" ] || fail "SIG$sig: exit status $rc, expected $want"
	for f in out.c out.tables; do
		[ "$(cat $f)" = previous ] || fail "SIG$sig: $f was changed"
	done
	[ "$(LC_ALL=C ls -A)" = "$before" ] || fail "SIG$sig: files now: $(LC_ALL=C ls -A | tr '\n' ' ')"
done

# ... and the run's directory of table text goes too: here the m4 stage
# reads its whole input, waits for that directory, then stops the run
awk 'BEGIN { print "%%"; for (i = 0; i < 3000; ++i) printf "w%d\treturn %d;\n", i, i }' >big.l
mkdir tables-tmp
printf '#!/bin/sh\ncat >/dev/null\nwhile [ -z "$(ls %s/tables-tmp)" ]; do sleep 0.01; done\nkill -QUIT $PPID\n' "$PWD" >stopping-m4
chmod +x stopping-m4
(TMPDIR=$PWD/tables-tmp M4=./stopping-m4 exec ./vorn -Cf -Ca -o out.c big.l 2>err.txt)
rc=$?
[ "$rc" -eq 131 ] || fail "SIGQUIT with table files: exit status $rc, expected 131: $(cat err.txt)"
[ -z "$(ls -A tables-tmp)" ] || fail "SIGQUIT: left $(ls -A tables-tmp)"
rm -rf err.txt stopping-m4 big.l tables-tmp
[ "$(cat out.c)" = previous ] || fail "SIGQUIT with table files: out.c was changed"
[ "$(LC_ALL=C ls -A)" = "$before" ] || fail "SIGQUIT with table files: files now: $(LC_ALL=C ls -A | tr '\n' ' ')"

# a link to nothing as an output: a failed run makes nothing at its end,
# a successful one makes the file there and leaves the link a link (also
# at the end of a chain of links, and in another directory)
mkdir -p linked
ln -s linked/made.c dangling.c
ln -s made.h linked/dangling.h
ln -s linked/dangling.h chain.h
ln -s made.tables dangling.tables
ln -s loop.c loop.c
before=$(LC_ALL=C ls -A)
keeps_previous 'EOF encountered inside an action' -o dangling.c --header-file=chain.h \
	--tables-file=dangling.tables bad.l
[ -z "$(ls -A linked | grep -v dangling.h)" ] || fail "dangling links: a failed run made $(ls -A linked)"
run_vorn -S tiny.skl -o dangling.c --header-file=chain.h --tables-file=dangling.tables spec.l
grep -q '^int user_code_marker;$' linked/made.c || fail "dangling.c: linked/made.c not written"
grep -q '^int header_ok_marker;$' linked/made.h || fail "chain.h: linked/made.h not written"
[ -s made.tables ] || fail "dangling.tables: made.tables not written"
for l in dangling.c chain.h linked/dangling.h dangling.tables; do
	[ -L $l ] || fail "$l is no longer a symbolic link"
done
expect_message "could not create loop.c: Too many levels of symbolic links" -o loop.c spec.l
rm -rf linked made.tables dangling.c chain.h dangling.tables loop.c
before=$(LC_ALL=C ls -A)

# names of up to 255 bytes, the longest a directory entry holds
name248=$(printf '%0244d' 0).out
name255=$(printf '%0251d' 0).out
rm -f lex.*
run_vorn -S tiny.skl -o "$name255" --header-file="$name248" --tables-file="${name255%.out}.tab" spec.l
grep -q '^int user_code_marker;$' "$name255" || fail "255-byte name: scanner not written"
grep -q '^int header_ok_marker;$' "$name248" || fail "248-byte name: header not written"
[ -s "${name255%.out}.tab" ] || fail "255-byte name: tables not written"
rm -f "$name255" "$name248" "${name255%.out}.tab"

# a successful run replaces the file, keeping its permissions, and writes
# through a symbolic link to the file it names
chmod 640 out.c
ln -s out.h link.h
run_vorn -S tiny.skl -o out.c --header-file=link.h spec.l
grep -q '^int user_code_marker;$' out.c || fail "out.c not replaced"
[ "$(stat -c %a out.c)" = 640 ] || fail "out.c mode $(stat -c %a out.c), expected 640"
[ -L link.h ] || fail "link.h is no longer a symbolic link"
grep -q '^int header_ok_marker;$' out.h || fail "out.h not written through link.h"

# a pipe is written straight through and never removed
mkfifo pipe.c
cat pipe.c >from-pipe.txt &
reader=$!
run_vorn -S tiny.skl -o pipe.c spec.l
wait $reader
grep -q '^int user_code_marker;$' from-pipe.txt || fail "-o pipe.c: scanner not written"
cat pipe.c >/dev/null &
reader=$!
./vorn -o pipe.c bad.l 2>err.txt && fail "-o pipe.c bad.l succeeded"
kill $reader 2>/dev/null
wait $reader 2>/dev/null
[ -p pipe.c ] || fail "a failed run removed the pipe pipe.c"

# a device is never removed (a private null device needs root)
if mknod null.dev c 1 3 2>/dev/null; then
	./vorn -o null.dev bad.l 2>err.txt && fail "-o null.dev bad.l succeeded"
	[ -c null.dev ] || fail "a failed run removed the device null.dev"
fi

# a device that refuses every write: one message naming it, nothing left
if full_device full.dev; then
	for opt in -o --tables-file=; do
		rm -f lex.*
		expect_message "error writing output file full.dev" -S tiny.skl $opt''full.dev spec.l
		[ -c full.dev ] || fail "$opt full.dev: the device was removed"
		[ -z "$(ls lex.* 2>/dev/null)" ] || fail "$opt full.dev: left $(ls lex.*)"
	done
fi
exit 0
