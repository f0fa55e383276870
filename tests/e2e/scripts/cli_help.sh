#!/usr/bin/env bash
# --help and its short forms print the help text byte for byte, exit 0
# and create no output file.
set -u
vorn=$1
work=$2
expected_dir="$(cd "$(dirname "$0")/../expected" && pwd)"
fail() { echo "cli_help: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
cp "$vorn" ./vorn || fail "cannot copy $vorn"

for opt in --help -h '-?' --hel; do
	./vorn "$opt" >out.txt 2>err.txt
	rc=$?
	[ "$rc" -eq 0 ] || fail "$opt: exit code $rc, expected 0"
	cmp -s out.txt "$expected_dir/cli_help.txt" ||
		fail "$opt: help text differs: $(diff "$expected_dir/cli_help.txt" out.txt | head -5)"
	[ ! -s err.txt ] || fail "$opt: unexpected stderr: $(cat err.txt)"
	[ ! -e lex.yy.c ] || fail "$opt: created lex.yy.c"
done

# The program name in the text is the last component of the name invoked,
# here a symbolic link with another name.
mkdir -p bin && ln -sf ../vorn bin/othername || fail "cannot link bin/othername"
sed 's/vorn/othername/g' "$expected_dir/cli_help.txt" >want.txt
bin/othername --help >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 0 ] || fail "othername --help: exit code $rc, expected 0"
cmp -s out.txt want.txt || fail "othername --help: $(diff want.txt out.txt | head -5)"
[ ! -s err.txt ] || fail "othername --help: unexpected stderr: $(cat err.txt)"
[ "$(grep -c othername out.txt)" -eq 3 ] || fail "othername --help: name not in all three places"

# The default output name in the text follows -P and -+.
./vorn -+ -P foo --help >out.txt 2>&1 || fail "-+ -P foo --help failed"
grep -q 'write scanner on stdout instead of lex.foo.cc$' out.txt ||
	fail "-+ -P foo --help does not name lex.foo.cc"
[ ! -e lex.foo.cc ] || fail "--help created lex.foo.cc"

# -o names the output file in the text, without creating it.
./vorn -o named.c --help >out.txt 2>&1 || fail "-o named.c --help failed"
grep -q 'instead of named.c$' out.txt || fail "-o named.c --help does not name named.c"
[ ! -e named.c ] || fail "--help created named.c"
exit 0
