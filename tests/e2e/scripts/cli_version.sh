#!/usr/bin/env bash
# --version and -V print the program name as invoked and the version.
set -u
vorn=$1
work=$2
fail() { echo "cli_version: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/bin" && cd "$work" || fail "cannot make $work"
cp "$vorn" bin/vorn || fail "cannot copy $vorn"
cp "$vorn" bin/othername || fail "cannot copy $vorn"

check() {
	local expected=$1
	shift
	local got
	got=$("$@" 2>err.txt)
	local rc=$?
	[ "$rc" -eq 0 ] || fail "$*: exit code $rc, expected 0"
	[ "$got" = "$expected" ] || fail "$*: printed '$got', expected '$expected'"
	[ ! -s err.txt ] || fail "$*: unexpected stderr: $(cat err.txt)"
	[ ! -e lex.yy.c ] || fail "$*: created lex.yy.c"
}

check "vorn 2.5.37" bin/vorn --version
check "vorn 2.5.37" bin/vorn -V
check "vorn 2.5.37" ./bin/vorn --vers
check "othername 2.5.37" bin/othername --version
check "othername 2.5.37" "$work/bin/othername" -V
ln -s vorn bin/linked || fail "cannot link bin/linked"
check "linked 2.5.37" bin/linked --version
check "linked 2.5.37" bin/linked -V

# Options are processed in order: the first of --version and --help wins.
check "vorn 2.5.37" bin/vorn -V --help
exit 0
