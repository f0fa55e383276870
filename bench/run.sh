#!/usr/bin/env bash
# vorn benchmarks, run by hand (make bench), never in CI.
#  1. Scanner speed: the C tokenizer bench/ctok.l in every mode beside its
#     re2c twin, MB/s and instructions per byte (bench/scanner_speed.sh).
#  2. Generator run time and peak memory on large specifications: thousands
#     of keyword rules, and many overlapping character classes.
# usage: bench/run.sh [VORN]   (needs python3 for the timing; valgrind and
# re2c for the instruction counts and the comparison)
set -eu
vorn=$(realpath "${1:-build/vorn}")
here=$(cd "$(dirname "$0")" && pwd)
work=${BENCH_WORK:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"

# measure INPUT CMD...: runs CMD with INPUT as its standard input and prints
# "seconds peak-KiB" (its standard output is discarded).
measure() {
	python3 -c '
import resource, subprocess, sys, time
with open(sys.argv[1], "rb") as stdin:
    t = time.perf_counter()
    subprocess.run(sys.argv[2:], stdin=stdin, stdout=subprocess.DEVNULL, check=True)
    dt = time.perf_counter() - t
print(f"{dt:.3f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
' "$@"
}

bash "$here/scanner_speed.sh" "$vorn" "$work"

# Keyword specifications: n distinct keywords, then an identifier rule.
keywords() {
	python3 - "$1" <<'PY'
import random, sys
n = int(sys.argv[1])
random.seed(7)
words = set()
while len(words) < n:
    words.add("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(4, 10))))
print("%%")
for w in sorted(words):
    print(w + "\treturn 1;")
print("[a-z]+\treturn 2;")
print(".|\\n\t;")
PY
}
# Overlapping classes: rule i matches [c_i-c_j]x_i for shifting ranges.
classes() {
	python3 - "$1" <<'PY'
import sys
n = int(sys.argv[1])
print("%%")
for i in range(n):
    lo, hi = 33 + i % 90, 33 + (i * 7) % 90
    lo, hi = min(lo, hi), max(lo, hi)
    print("[\\x%02x-\\x%02x][\\x%02x-\\x%02x]%d\treturn %d;" % (lo, hi, hi, min(hi + 5, 126), i, i + 1))
print(".|\\n\t;")
PY
}

printf '\nGenerator on large specifications\n'
printf '%-24s %10s %12s\n' specification "time (s)" "peak (MiB)"
for n in 1000 2000 4000; do
	keywords "$n" >kw$n.l
	read -r secs kib < <(measure /dev/null "$vorn" -Ca -o kw$n.c kw$n.l)
	printf '%-24s %10s %12.1f\n' "$n keywords (-Ca)" "$secs" "$(echo "$kib / 1024" | bc -l)"
done
for n in 200 400; do
	classes "$n" >cl$n.l
	read -r secs kib < <(measure /dev/null "$vorn" -o cl$n.c cl$n.l)
	printf '%-24s %10s %12.1f\n' "$n overlapping classes" "$secs" "$(echo "$kib / 1024" | bc -l)"
done
echo
echo "(work files in $work)"
