#!/usr/bin/env bash
# The everyday mistakes of tests/e2e/mistakes.table: vorn on each
# specification must exit with the given status and print exactly the
# given lines on standard error, and a failed run leaves no output file.
# Only vorn runs; nothing is compiled.
#
# Table format: a case starts with a line "=== NAME STATUS [OPTION...]";
# the specification follows, up to a line "---"; then the expected
# standard error, up to the next "===" or the end.  Both blocks are
# printf %b texts: \t is a tab, \\ a backslash, and a line ending in \c
# ends the block without a final newline.  The file is always spec.l.
# Empty lines and lines starting with "#" are skipped outside the
# specification (write \n for an empty line of standard error).
set -u
vorn=$1
work=$2
table=$(cd "$(dirname "$0")/.." && pwd)/mistakes.table
failures=0
fail() { echo "mistakes: $*" >&2; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || { echo "cannot make $work" >&2; exit 1; }

run_case() {
	local name=$1 status=$2
	shift 2
	printf '%b' "$spec" >spec.l
	printf '%b' "$want" >want.txt
	rm -f out.c
	"$vorn" "$@" -o out.c spec.l >/dev/null 2>got.txt
	local got=$?
	[ "$got" -eq "$status" ] || fail "$name: exit status $got, expected $status"
	[ "$got" -eq 0 ] || [ ! -e out.c ] || fail "$name: output file left after a failed run"
	cmp -s want.txt got.txt || fail "$name: stderr differs:$(printf '\n'; diff want.txt got.txt)"
}

header='' spec='' want='' part=none cases=0
flush() {
	[ -n "$header" ] || return 0
	# shellcheck disable=SC2086
	run_case $header
	cases=$((cases + 1))
}
while IFS= read -r line || [ -n "$line" ]; do
	case $part:$line in
	*:===\ *)
		flush
		header=${line#=== } spec='' want='' part=spec ;;
	spec:---)
		part=want ;;
	spec:*)
		spec+=$line$'\n' ;;
	want:|want:\#*)
		;;
	want:*)
		want+=$line$'\n' ;;
	none:*)
		;;
	esac
done <"$table"
flush

[ "$cases" -gt 0 ] || fail "no cases read from $table"
[ "$failures" -eq 0 ] || exit 1
exit 0
