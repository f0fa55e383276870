#!/usr/bin/env bash
# Command-line errors: the option scanner's message behind the command
# name as invoked, the hint, exit code 1, nothing on stdout, no output file.
set -u
vorn=$1
work=$2
fail() { echo "cli_bad_options: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
cp "$vorn" ./vorn || fail "cannot copy $vorn"
hint="Try \`vorn --help' for more information."

check() {
	local expected=$1
	shift
	./vorn "$@" >out.txt 2>err.txt
	local rc=$?
	[ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1"
	printf '%s\n' "$expected" >want.txt
	cmp -s err.txt want.txt || fail "$*: stderr was: $(cat err.txt)"
	[ ! -s out.txt ] || fail "$*: unexpected stdout: $(cat out.txt)"
	[ "$(LC_ALL=C ls -A | tr '\n' ' ')" = "err.txt out.txt vorn want.txt " ] ||
		fail "$*: created files: $(LC_ALL=C ls -A | tr '\n' ' ')"
}

check "./vorn: Unrecognized option \`--bogus'
$hint" --bogus
check "./vorn: Unrecognized option \`--bogus=1'
$hint" --bogus=1
check "./vorn: Unrecognized option \`q'
$hint" -q
check "./vorn: Unrecognized option \`q'
$hint" -vq
check "./vorn: option \`--ver' is ambiguous
$hint" --ver
check "./vorn: option \`--noyyget_l' is ambiguous
$hint" --noyyget_l
check "./vorn: option \`o' requires an argument
$hint" -o
check "./vorn: option \`--outfile' requires an argument
$hint" --outfile
check "./vorn: option \`--nowarn=1' doesn't allow an argument
$hint" --nowarn=1

# A -C letter outside the accepted set is a driver error.
check "vorn: unknown -C option 'x'" -Cfx
check "vorn: unknown -C option 'q'" -Cq
check "vorn: unknown -C option 'q'" -o named.c -Cq

# An unreadable first input file ends the run before any output exists.
./vorn no-such-file.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 1 ] || fail "no-such-file.l: exit code $rc, expected 1"
[ -s err.txt ] || fail "no-such-file.l: no message"
[ ! -e lex.yy.c ] || fail "no-such-file.l: created lex.yy.c"
exit 0
