#!/usr/bin/env bash
# Where the scanner goes: lex.yy.c by default, lex.yy.cc for C++, the
# prefix in the name, -o FILE, -t to standard output with no file at all;
# set-up failures after the file was created leave no output file behind.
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
	./vorn "$@" spec.l >out.txt 2>err.txt
	local rc=$?
	[ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1"
	printf 'vorn: %s\n' "$expected" >want.txt
	cmp -s err.txt want.txt || fail "$*: stderr was: $(cat err.txt)"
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
exit 0
