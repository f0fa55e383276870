#!/usr/bin/env bash
# vorn benchmarks, run by hand (make bench), never in CI.
#  1. Scanner speed: the C tokenizer bench/ctok.l in every mode beside its
#     re2c twin, MB/s and instructions per byte (bench/scanner_speed.sh).
#  2. Generator speed: seconds and peak memory on large specifications,
#     the cost of doubling the keywords, and generate + compile time per
#     mode, beside re2c -b (bench/generator_speed.sh).
# usage: bench/run.sh [VORN]   (needs python3 for the timing; valgrind and
# re2c for the instruction counts and the comparison)
set -eu
vorn=$(realpath "${1:-build/vorn}")
here=$(cd "$(dirname "$0")" && pwd)
work=${BENCH_WORK:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"

bash "$here/scanner_speed.sh" "$vorn" "$work"

bash "$here/generator_speed.sh" "$vorn" "$work"
echo
echo "(work files in $work)"
