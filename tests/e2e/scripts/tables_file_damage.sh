#!/usr/bin/env bash
# A damaged tables file never makes the scanner crash or read out of
# bounds: scanners built with ASan/UBSan load truncated files (always
# refused), files with single entries pointing outside the other tables
# (refused with "table values out of range") and seeded random corruptions
# (refused, or the scanner runs cleanly).
# usage: tables_file_damage.sh VORN WORKDIR
set -u
vorn=$1 work=$2
lib=$(cd "$(dirname "$0")/../lib" && pwd)
kit_src=$lib/tables_kit.c
fail() { echo "tables_file_damage: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
CC=${CC:-gcc}
$CC -O -o kit "$kit_src" || fail "tables_kit does not compile"

cp "$lib/tables_fixture.l" spec.l
printf '# hi\nabc9 "q w"\n x\0y 12\n"open\n' >input

# run TAG FILE: runs the scanner; sets rc, fails on a sanitizer report.
# Damaged tables that still form a sound automaton can make a rule match
# empty text for ever, as the same rules would without damage: the output
# is cut short, and the time limit ends a silent loop.  (The loops that
# damage alone causes, in default chains, are refused: see the pokes.)
run() {
	ASAN_OPTIONS=detect_leaks=0:exitcode=99 UBSAN_OPTIONS=halt_on_error=1:exitcode=98 \
		timeout 5 ./scan "$2" <input 2>err.txt | head -c 65536 >out.txt
	rc=${PIPESTATUS[0]}
	if [ $rc = 98 ] || [ $rc = 99 ] || grep -q 'Sanitizer\|runtime error' err.txt; then
		fail "$1: rc $rc: $(head -5 err.txt)"
	fi
}

# refused TAG FILE [MESSAGE]
refused() {
	run "$1" "$2"
	[ $rc = 2 ] || [ $rc = 3 ] || fail "$1: damaged file accepted"
	if [ $# -gt 2 ]; then
		grep -qF "$3" err.txt || fail "$1: no \"$3\": $(cat err.txt)"
	fi
}

# id index value of single bad entries, per table mode
# (rule number, class, meta-class, base past yy_chk, default state, next
# state, next state 0, default chain that never ends, a character or a
# meta-class sharing the end-of-buffer class 0 or NUL leaving it, the jam
# state losing its end-of-buffer entry; full: next state, negated jam
# state, rule, NUL transition, end-of-buffer loop; fast: rule, next offset
# past either end, end-of-buffer state with an end-of-buffer transition)
# (Rows have 256 columns: 1280 is the NUL entry of state 5, the full
# table's end-of-buffer state; 4678 the verify of the NUL entry of the fast
# table's end-of-buffer state, pair tblend + 2.)
pokes_default="1 3 99|5 97 200|6 2 8|2 4 31|4 4 24|8 2 21|8 1 0|4 3 3|5 65 0|6 2 0|5 0 2|3 24 -108"
pokes_full="8 130 20|8 131 -20|1 2 12|7 3 20|8 1280 5"
pokes_fast="11 1 5000|11 3 5000|11 3 -5|11 4678 0"

for mode in default -Cf -CF; do
	flag=${mode#default}
	"$vorn" $flag --tables-file=good.tables -o scan.c spec.l 2>err.txt || fail "$mode: vorn: $(cat err.txt)"
	$CC -g -fsanitize=address,undefined -DLOAD_TABLES -o scan scan.c 2>cc.txt || fail "$mode: compile: $(head cc.txt)"
	run "$mode intact" good.tables
	[ $rc = 0 ] || fail "$mode: intact file refused: $(cat err.txt)"
	size=$(wc -c <good.tables)

	for cut in 0 4 12 14 20 31 32 33 44 $((size / 2)) $((size - 8)) $((size - 1)); do
		head -c $cut good.tables >cut.tables
		refused "$mode cut at $cut" cut.tables
	done

	case $mode in
	default) pokes=$pokes_default ;;
	-Cf) pokes=$pokes_full ;;
	*) pokes=$pokes_fast ;;
	esac
	if [ "$mode" = -CF ]; then
		./kit poke good.tables bad.tables 10 1 2000 || fail "cannot poke"
		refused "start state past yy_transition" bad.tables
	fi
	IFS='|' read -ra list <<<"$pokes"
	for p in "${list[@]}"; do
		./kit poke good.tables bad.tables $p || fail "$mode: cannot poke $p"
		refused "$mode poke $p" bad.tables "table values out of range"
	done

	for seed in $(seq 1 100); do
		./kit corrupt good.tables bad.tables "$seed" || fail "cannot corrupt"
		run "$mode seed $seed" bad.tables
	done
done
exit 0
