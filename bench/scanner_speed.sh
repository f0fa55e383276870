#!/usr/bin/env bash
# Scanner speed: each workload of bench/workloads.txt, its lexer generated
# in every vorn mode beside its twins (re2c -b, ragel -G2 and ragel -T0),
# all in one run over the same input.  For each scanner, a table per
# workload gives MB/s (the best of BENCH_RUNS runs, the scanners taking
# turns so that a busy spell of this shared machine slows all of them
# alike; only the scan is timed, of the input already in memory, which is
# the same path for every scanner, bench/bench_input.h), instructions per
# input byte (valgrind cachegrind over the first BENCH_IR_MB MiB of input;
# deterministic where wall time is not), and both as ratios to re2c and to
# ragel -G2.  A summary of the instructions per byte follows.  Every
# scanner must print its twins' token counts, which is what makes the
# comparison one of equals: a scanner that does not is marked, and the
# script fails at the end.
#
# Inputs are made by the generators bench/inputs/NAME.py (nothing is
# committed but the scripts), and kept in the work folder between runs.
#
# usage: bench/scanner_speed.sh VORN WORKDIR   (run.sh passes both)
# By hand, one workload and one mode, instructions only:
#   BENCH_WORKLOADS=comments BENCH_MODES=--direct BENCH_TIME=0 \
#       bash bench/scanner_speed.sh build/vorn /tmp/bench
# Settings: BENCH_WORKLOADS (names, default all), BENCH_MODES (default
# every mode below), BENCH_MB (40, the timed input), BENCH_IR_MB (16),
# BENCH_RUNS (5), BENCH_TIME (0: no wall time), BENCH_JOBS (4 valgrind runs
# at once), CC (cc).  re2c and ragel are optional: without one its rows
# and ratios are left out (Debian: apt-get install re2c ragel).
set -eu
vorn=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$2/scanners
mb=${BENCH_MB:-40}
ir_mb=${BENCH_IR_MB:-16}
runs=${BENCH_RUNS:-5}
timing=${BENCH_TIME:-1}
jobs=${BENCH_JOBS:-4}
cc=${CC:-cc}
modes=${BENCH_MODES:-"-Cem -Cf -CF -C -Ce -Cm -Cfe -CFe -Ca -Cr --direct"}
workloads=${BENCH_WORKLOADS:-$(grep -v '^#' "$here/workloads.txt" | cut -f1 | tr '\n' ' ')}
mkdir -p "$work"
cd "$work"
failed=0

compile() {
	"$cc" -O2 -I"$here" -o "$1" "$2"
}

# build_scanners LEXER: the twins and the vorn modes of one lexer, once;
# then prints "NAME<TAB>PROGRAM" for each, the twins first.
declare -A built
build_scanners() {
	local lexer=$1 mode
	if [ -z "${built[$lexer]:-}" ]; then
		if command -v re2c >/dev/null; then
			re2c -b -o "$lexer-re2c.c" "$here/$lexer.re"
			compile "$lexer-re2c" "$lexer-re2c.c"
		fi
		if command -v ragel >/dev/null && [ -f "$here/$lexer.rl" ]; then
			for style in -G2 -T0; do
				ragel $style -o "$lexer-ragel$style.c" "$here/$lexer.rl"
				compile "$lexer-ragel$style" "$lexer-ragel$style.c"
			done
		fi
		for mode in $modes; do
			"$vorn" -8 $mode -o "$lexer-vorn$mode.c" "$here/$lexer.l"
			compile "$lexer-vorn$mode" "$lexer-vorn$mode.c"
		done
		built[$lexer]=1
	fi
	[ -x "$lexer-re2c" ] && printf 're2c -b\t%s\n' "$lexer-re2c"
	for style in -G2 -T0; do
		[ -x "$lexer-ragel$style" ] && printf 'ragel %s\t%s\n' "$style" "$lexer-ragel$style"
	done
	for mode in $modes; do printf 'vorn %s\t%s\n' "$mode" "$lexer-vorn$mode"; done
}

# make_input NAME MIB: the input of a workload, at least MIB MiB.
make_input() {
	local file=$1-${2}M.in
	[ -s "$file" ] || python3 "$here/inputs/$1.py" $(($2 * 1024 * 1024)) >"$file"
	echo "$file"
}

# instructions PROGRAM INPUT: cachegrind's instruction count of one run.
instructions() {
	valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
		"./$1" "$2" 2>&1 >/dev/null | sed -n 's/.*I *refs: *\([0-9,]*\).*/\1/p' | tr -d ,
}

# best_seconds INPUT PROGRAM...: for each program, the shortest scan of
# $runs runs over INPUT, the programs taking turns.
best_seconds() {
	python3 - "$runs" "$@" <<'PY'
import re, subprocess, sys
runs, data, programs = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
best = {}
for _ in range(runs):
    for p in programs:
        run = subprocess.run(["./" + p, data], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, check=True, text=True)
        dt = float(re.search(r"scan-seconds=([0-9.]+)", run.stderr).group(1))
        best[p] = min(dt, best.get(p, dt))
for p in programs:
    print(f"{best[p]:.6f}")
PY
}

ratio() {
	if [ -z "$1" ] || [ -z "$2" ] || [ "$1" = - ] || [ "$2" = - ]; then
		echo -
	else
		python3 -c "print(f'{$1 / $2:.2f}')"
	fi
}

declare -A summary
summary_names=()
for workload in $workloads; do
	line=$(grep -P "^$workload\t" "$here/workloads.txt") || { echo "no workload $workload" >&2; exit 2; }
	lexer=$(echo "$line" | cut -f2)
	title=$(echo "$line" | cut -f3)
	input=$(make_input "$workload" "$mb")
	ir_input=$(make_input "$workload" "$ir_mb")
	names=() programs=()
	while IFS=$'\t' read -r name program; do
		names+=("$name")
		programs+=("$program")
	done < <(build_scanners "$lexer")

	# The counts: every scanner against the first twin (or the first scanner).
	marks=()
	"./${programs[0]}" "$ir_input" >counts.ref 2>/dev/null
	for i in "${!programs[@]}"; do
		if "./${programs[$i]}" "$ir_input" 2>/dev/null | cmp -s - counts.ref; then
			marks+=("")
		else
			marks+=("  counts differ from ${names[0]}'s")
			failed=1
		fi
	done

	# Instructions, BENCH_JOBS valgrind runs at once.
	irs=()
	if command -v valgrind >/dev/null; then
		for i in "${!programs[@]}"; do
			while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
			instructions "${programs[$i]}" "$ir_input" >"ir.$i" &
		done
		wait
		ir_size=$(stat -c %s "$ir_input")
		for i in "${!programs[@]}"; do
			irs+=("$(python3 -c "print(f'{$(cat "ir.$i") / $ir_size:.2f}')")")
		done
	fi
	secs=()
	[ "$timing" = 0 ] || mapfile -t secs < <(best_seconds "$input" "${programs[@]}")

	# The reference rows: re2c's and ragel -G2's, where they are there.
	re2c=-1 ragel=-1
	for i in "${!names[@]}"; do
		[ "${names[$i]}" = "re2c -b" ] && re2c=$i
		[ "${names[$i]}" = "ragel -G2" ] && ragel=$i
	done
	printf '\n%s (%s): %s MiB timed, instructions over %s MiB\n' "$title" "$workload" \
		"$(python3 -c "print(f'{$(stat -c %s "$input") / 1048576:.1f}')")" \
		"$(python3 -c "print(f'{$(stat -c %s "$ir_input") / 1048576:.1f}')")"
	printf '%-14s %8s %8s %8s %8s %8s %8s\n' scanner "MB/s" "instr/B" "I/re2c" "I/ragel" "t/re2c" "t/ragel"
	for i in "${!names[@]}"; do
		ir=${irs[$i]:--} sec=${secs[$i]:--} mbs=-
		[ "$sec" = - ] || mbs=$(python3 -c "print(f'{$(stat -c %s "$input") / 1048576 / max($sec, 1e-9):.1f}')")
		ir_re2c=- ir_ragel=- t_re2c=- t_ragel=-
		[ $re2c -lt 0 ] || { ir_re2c=${irs[$re2c]:--}; t_re2c=${secs[$re2c]:--}; }
		[ $ragel -lt 0 ] || { ir_ragel=${irs[$ragel]:--}; t_ragel=${secs[$ragel]:--}; }
		printf '%-14s %8s %8s %8s %8s %8s %8s%s\n' "${names[$i]}" "$mbs" "$ir" \
			"$(ratio "$ir" "$ir_re2c")" "$(ratio "$ir" "$ir_ragel")" \
			"$(ratio "$sec" "$t_re2c")" "$(ratio "$sec" "$t_ragel")" "${marks[$i]}"
		[ -n "${summary[${names[$i]}]+x}" ] || summary_names+=("${names[$i]}")
		summary[${names[$i]}]=1
		summary[${names[$i]}/$workload]=$ir
	done
done

if [ "$(echo $workloads | wc -w)" -gt 1 ]; then
	printf '\nInstructions per byte, every workload\n%-14s' scanner
	for workload in $workloads; do printf ' %10.10s' "$workload"; done
	echo
	for name in "${summary_names[@]}"; do
		printf '%-14s' "$name"
		for workload in $workloads; do printf ' %10s' "${summary[$name/$workload]:--}"; done
		echo
	done
fi
[ $failed = 0 ] || { echo "some scanners' token counts differ from their twins'" >&2; exit 1; }
