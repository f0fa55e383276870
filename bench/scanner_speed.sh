#!/usr/bin/env bash
# Scanner speed: the C tokenizer bench/ctok.l, generated in every vorn mode,
# beside its re2c twin bench/ctok.re (re2c -b) on the same input, in one run.
# For each scanner: MB/s (the best of BENCH_RUNS runs over the whole input),
# instructions per input byte (valgrind cachegrind over the first
# BENCH_IR_MB MiB; deterministic where wall time is not), and both as
# ratios to re2c.  Every scanner must print the same token counts as the
# twin, which is what makes the comparison one of equals.
# usage: bench/scanner_speed.sh VORN WORKDIR   (run.sh passes both)
set -eu
vorn=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$2
mb=${BENCH_MB:-40}
ir_mb=${BENCH_IR_MB:-16}
runs=${BENCH_RUNS:-3}
cc=${CC:-cc}
mkdir -p "$work"
cd "$work"

# The vorn modes to compare, all on this one line.
modes="-Cem -Cf -CF -C -Ce -Cm -Cfe -CFe -Ca -Cr --direct"

# The input: C headers of this machine, repeated up to the wanted size. It
# holds 8-bit characters; every scanner is built with -8 (the default, named
# so that the figures stay comparable with builds where -Cf and -CF made
# 7-bit tables).
if [ ! -s input.c ]; then
	find /usr/include -name '*.h' -size -200k | sort | head -400 | xargs cat >seed.c
	: >input.c
	while [ "$(stat -c %s input.c)" -lt $((mb * 1024 * 1024)) ]; do cat seed.c >>input.c; done
fi
head -c $((ir_mb * 1024 * 1024)) input.c >input-ir.c
size=$(stat -c %s input.c)
ir_size=$(stat -c %s input-ir.c)

# best_seconds PROGRAM...: for each program, the shortest of $runs runs over
# input.c; the programs take turns, so that a busy spell of this shared
# machine slows all of them alike.
best_seconds() {
	python3 - "$runs" "$@" <<'PY2'
import subprocess, sys, time
runs, programs = int(sys.argv[1]), sys.argv[2:]
best = {}
for _ in range(runs):
    for p in programs:
        with open("input.c", "rb") as stdin:
            t = time.perf_counter()
            subprocess.run([p], stdin=stdin, stdout=subprocess.DEVNULL, check=True)
            dt = time.perf_counter() - t
        best[p] = min(dt, best.get(p, dt))
for p in programs:
    print(f"{best[p]:.4f}")
PY2
}

# instructions_per_byte PROGRAM: cachegrind's instruction count over input-ir.c.
instructions_per_byte() {
	if ! command -v valgrind >/dev/null; then
		echo -
		return
	fi
	local refs
	refs=$(valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
		"$1" <input-ir.c 2>&1 >/dev/null | sed -n 's/.*I *refs: *\([0-9,]*\).*/\1/p' | tr -d ,)
	echo "scale=2; $refs / $ir_size" | bc
}

ratio() {
	if [ "$1" = - ] || [ "$2" = - ]; then echo -; else echo "scale=2; $1 / $2" | bc; fi
}

names=() programs=() irs=()
add_scanner() {
	names+=("$1")
	programs+=("./$2")
	irs+=("$(instructions_per_byte "./$2")")
	if [ -s counts.re2c ] && ! ./"$2" <input-ir.c | cmp -s - counts.re2c; then
		echo "warning: $1 counts differ from re2c's" >&2
	fi
}

if command -v re2c >/dev/null; then
	re2c -b -o ctok_re.c "$here/ctok.re"
	"$cc" -O2 -o ctok_re ctok_re.c
	./ctok_re <input-ir.c >counts.re2c
	add_scanner "re2c -b" ctok_re
fi
for mode in $modes; do
	"$vorn" -8 $mode -o "ctok$mode.c" "$here/ctok.l"
	"$cc" -O2 -o "ctok$mode" "ctok$mode.c"
	add_scanner "vorn $mode" "ctok$mode"
done
mapfile -t secs < <(best_seconds "${programs[@]}")

printf '\nScanner speed on %.1f MB of C source (instructions over %.1f MB)\n' \
	"$(echo "$size / 1048576" | bc -l)" "$(echo "$ir_size / 1048576" | bc -l)"
printf '%-14s %8s %8s %10s %10s\n' scanner "MB/s" "instr/B" "x re2c" "time x re2c"
for i in "${!names[@]}"; do
	mbs=$(echo "scale=1; $size / 1048576 / ${secs[$i]}" | bc)
	if [ -s counts.re2c ]; then
		printf '%-14s %8s %8s %10s %10s\n' "${names[$i]}" "$mbs" "${irs[$i]}" \
			"$(ratio "${irs[$i]}" "${irs[0]}")" "$(ratio "${secs[$i]}" "${secs[0]}")"
	else
		printf '%-14s %8s %8s\n' "${names[$i]}" "$mbs" "${irs[$i]}"
	fi
done
