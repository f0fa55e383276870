#!/usr/bin/env bash
# vorn benchmarks, run by hand (make bench), never in CI.
#  1. Scanner speed: the workloads of bench/workloads.txt (C headers,
#     keywords and blanks, minified C, comments and strings, JSON), their
#     lexers in every mode beside their re2c and ragel twins, MB/s and
#     instructions per byte (bench/scanner_speed.sh, which also says how
#     to run one workload in one mode by hand).
#  2. Generator speed: seconds and peak memory on large specifications,
#     the cost of doubling the keywords, and generate + compile time per
#     mode, beside re2c -b (bench/generator_speed.sh).
# usage: bench/run.sh [VORN]   (needs python3; valgrind for the
# instruction counts, re2c and ragel for the comparison: make bench checks
# for them with scripts/install-deps.sh --bench)
set -eu
vorn=$(realpath "${1:-build/vorn}")
here=$(cd "$(dirname "$0")" && pwd)
work=${BENCH_WORK:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"

bash "$here/scanner_speed.sh" "$vorn" "$work"

bash "$here/generator_speed.sh" "$vorn" "$work"
bash "$here/utf8_speed.sh" "$vorn" "$work"  # %option utf8 beside re2c --utf8
echo
echo "(work files in $work)"
