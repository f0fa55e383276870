#!/usr/bin/env bash
# Builds the fuzz targets of generated scanners with clang and runs them.
#
#   fuzz.sh smoke VORN DIR   build unoptimised and replay every seed once
#                            (make check; exits 77, skipped, without
#                            clang's libFuzzer)
#   fuzz.sh run VORN DIR     build and fuzz every target (make fuzz-scanners)
#
# The run takes its budget from the environment: FUZZ_TIME seconds per
# target (default 120; 0 for no limit), FUZZ_RUNS inputs per target
# (default -1, no limit), FUZZ_TARGETS (default all), FUZZ_JOBS targets at
# a time (default 4), FUZZ_FLAGS further libFuzzer flags.  Each target
# keeps its corpus in DIR/corpus/TARGET and writes what it finds to
# DIR/crashes/TARGET/, its log to DIR/logs/TARGET.log.
set -u
what=${1:?usage: fuzz.sh smoke|run VORN DIR} vorn=${2:?VORN} dir=${3:?DIR}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
targets=${FUZZ_TARGETS:-$(cd "$here/specs" && ls *.l | sed 's/[.]l$//')}
fail() { echo "fuzz.sh: $*" >&2; exit 1; }

# Whether clang can link a libFuzzer target here.
have_libfuzzer() {
	local probe=$dir/probe
	mkdir -p "$probe" &&
	printf '%s\n' '#include <stddef.h>' '#include <stdint.h>' \
		'int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) { (void) d; (void) n; return 0; }' \
		>"$probe/probe.c" &&
	clang -fsanitize=fuzzer,address,undefined "$probe/probe.c" -o "$probe/probe" 2>/dev/null
}

build() {
	local optimize=$1
	cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DVORN="$(cd "$(dirname "$vorn")" && pwd)/$(basename "$vorn")" \
		-DVORN_INCLUDE="$source_dir/include" -DFUZZ_OPTIMIZE="$optimize" >"$dir/configure.log" 2>&1 ||
		fail "configuring failed: $(tail -20 "$dir/configure.log")"
	cmake --build "$dir" -j "${FUZZ_JOBS:-4}" >"$dir/build.log" 2>&1 ||
		fail "building failed: $(grep -m 20 -i 'error' "$dir/build.log")"
}

smoke() {
	have_libfuzzer || { echo "fuzz.sh: clang cannot link libFuzzer targets; skipped"; exit 77; }
	build -O0
	for target in $targets; do
		"$dir/fuzz_$target" -runs=0 "$here/seeds/$target"/* >"$dir/$target.smoke.log" 2>&1 ||
			fail "fuzz_$target failed on its seeds: $(grep -v '^INFO' "$dir/$target.smoke.log" | head -40)"
	done
}

fuzz_one() {
	local target=$1
	mkdir -p "$dir/corpus/$target" "$dir/crashes/$target" "$dir/logs"
	"$dir/fuzz_$target" -max_total_time="${FUZZ_TIME:-120}" -runs="${FUZZ_RUNS:--1}" -timeout=20 \
		-artifact_prefix="$dir/crashes/$target/" ${FUZZ_FLAGS:-} \
		"$dir/corpus/$target" "$here/seeds/$target" >"$dir/logs/$target.log" 2>&1
	local status=$?
	local done_line
	done_line=$(grep -m 1 '^Done [0-9]* runs' "$dir/logs/$target.log")
	echo "fuzz_$target: ${done_line:-stopped}, exit status $status, corpus $(ls "$dir/corpus/$target" | wc -l) inputs"
	return $status
}

run() {
	have_libfuzzer || fail "clang cannot link libFuzzer targets (install clang and libclang-rt-14-dev)"
	build -O1
	export -f fuzz_one
	export dir here
	printf '%s\n' $targets | xargs -P "${FUZZ_JOBS:-4}" -I{} bash -c 'fuzz_one {}'
	local status=$?
	local found
	found=$(find "$dir/crashes" -type f | sort)
	[ -z "$found" ] || printf 'found:\n%s\n' "$found"
	return $status
}

mkdir -p "$dir" || fail "cannot make $dir"
case $what in
smoke) smoke ;;
run) run ;;
*) fail "unknown action $what" ;;
esac
