#!/usr/bin/env bash
# UTF-8 scanners: bench/utf8tok.l (40 rules; identifiers of XID_Start and
# XID_Continue characters, numbers, strings, comments) under %option utf8,
# beside its re2c twin bench/utf8tok.re (re2c --utf8 -b), over text of
# Greek, Cyrillic, CJK, accented Latin and ASCII (bench/utf8_input.py), in
# one run:
#  1. seconds to generate the scanner, per mode (the best of BENCH_RUNS);
#  2. its tables in the default mode beside those of the same
#     specification for ASCII identifiers, without %option utf8: entries
#     (vorn -v) and bytes of the compiled yy_* arrays;
#  3. instructions per input byte (valgrind cachegrind over the first
#     BENCH_IR_MB MiB) and MB/s (the best of BENCH_RUNS runs over the
#     whole input), and both as ratios to re2c.  Every scanner must print
#     the token counts of the twin.
# usage: bench/utf8_speed.sh VORN WORKDIR   (run.sh passes both; needs
# python3, a C++ compiler and ICU's headers for the twin's classes)
set -eu
vorn=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$2/utf8
mb=${BENCH_UTF8_MB:-16}
ir_mb=${BENCH_IR_MB:-4}
runs=${BENCH_RUNS:-3}
cc=${CC:-cc}
cxx=${CXX:-c++}
mkdir -p "$work"
cd "$work"

gen_modes="-Cem -Cf -CF -C -Ce -Cm -Cfe -CFe -Ca -Cr --direct"
run_modes="-Cem -Cf -CF -Cfe -CFe --direct"

# Both inputs end with a whole line, so that no token or character is cut
# (re2c's twin drops a token cut off by the end of the input).
[ -s input.txt ] || python3 "$here/utf8_input.py" "$mb" >input.txt
python3 "$here/utf8_input.py" "$ir_mb" >input-ir.txt
size=$(stat -c %s input.txt)
ir_size=$(stat -c %s input-ir.txt)

# The same rules for ASCII identifiers, without utf8.
sed -e '/^%option utf8/s/utf8 //' -e 's/^IDSTART\t.*/IDSTART\t[a-zA-Z_]/' \
	-e 's/^IDCONT\t.*/IDCONT\t[a-zA-Z0-9_]/' "$here/utf8tok.l" >ascii.l
grep -q '^IDSTART	\[a-zA-Z_\]$' ascii.l || { echo "utf8tok.l changed: no IDSTART" >&2; exit 1; }

# best_seconds INPUT COMMAND...: each command (one word list per argument,
# blank-separated) run $runs times in turn, its best wall time; the
# commands read INPUT ("-" for none).
best_seconds() {
	python3 - "$runs" "$@" <<'PY'
import shlex, subprocess, sys, time
runs, source, commands = int(sys.argv[1]), sys.argv[2], [shlex.split(c) for c in sys.argv[3:]]
best = {}
for _ in range(runs):
    for i, cmd in enumerate(commands):
        stdin = subprocess.DEVNULL if source == "-" else open(source, "rb")
        t = time.perf_counter()
        subprocess.run(cmd, stdin=stdin, stdout=subprocess.DEVNULL, check=True)
        dt = time.perf_counter() - t
        best[i] = min(dt, best.get(i, dt))
for i in range(len(commands)):
    print(f"{best[i]:.4f}")
PY
}

instructions_per_byte() {
	if ! command -v valgrind >/dev/null; then
		echo -
		return
	fi
	local refs
	refs=$(valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
		"$1" <input-ir.txt 2>&1 >/dev/null | sed -n 's/.*I *refs: *\([0-9,]*\).*/\1/p' | tr -d ,)
	echo "scale=2; $refs / $ir_size" | bc
}

ratio() {
	if [ "$1" = - ] || [ "$2" = - ]; then echo -; else echo "scale=2; $1 / $2" | bc; fi
}

table_entries() {
	"$vorn" -v -o tables.c "$1" 2>&1 | sed -n 's/^ *\([0-9]*\) total table entries needed/\1/p'
}

# The bytes of the yy_* arrays of a compiled scanner.
table_bytes() {
	"$cc" -O2 -c -o tables.o tables.c
	local n=0 _addr bytes kind name
	while read -r _addr bytes kind name; do
		case "$kind:$name" in
		[rRdD]:yy_*) n=$((n + 16#$bytes)) ;;
		esac
	done < <(nm -S tables.o)
	echo "$n"
}

# 1. Generation time.
commands=()
for mode in $gen_modes; do
	commands+=("$vorn $mode -o gen.c $here/utf8tok.l")
done
mapfile -t gen_secs < <(best_seconds - "${commands[@]}")
printf '\nUTF-8 tokenizer (bench/utf8tok.l, 40 rules): seconds to generate (best of %d)\n' "$runs"
for mode in $gen_modes; do printf ' %7s' "$mode"; done
echo
printf ' %7s' "${gen_secs[@]}"
echo

# 2. Tables in the default mode.
utf8_entries=$(table_entries "$here/utf8tok.l")
utf8_bytes=$(table_bytes)
ascii_entries=$(table_entries ascii.l)
ascii_bytes=$(table_bytes)
printf '\nDefault-mode tables: utf8 beside ASCII identifiers without utf8\n'
printf '%-22s %10s %10s\n' specification entries bytes
printf '%-22s %10s %10s\n' "utf8tok.l" "$utf8_entries" "$utf8_bytes"
printf '%-22s %10s %10s\n' "ASCII identifiers" "$ascii_entries" "$ascii_bytes"
printf '%-22s %10s %10s\n' "ratio" "$(ratio "$utf8_entries" "$ascii_entries")" \
	"$(ratio "$utf8_bytes" "$ascii_bytes")"

# 3. Scanner speed.
names=() programs=() irs=()
add_scanner() {
	names+=("$1")
	programs+=("./$2")
	irs+=("$(instructions_per_byte "./$2")")
	if [ -s counts.re2c ] && ! ./"$2" <input-ir.txt | cmp -s - counts.re2c; then
		echo "warning: $1 counts differ from re2c's" >&2
	fi
}
if command -v re2c >/dev/null; then
	"$cxx" -O2 -o utf8_ranges "$here/utf8_ranges.cpp" -licuuc
	./utf8_ranges XID_Start=XID_Start XID_Continue=XID_Continue >utf8_classes.re
	re2c --utf8 -b -I . -o utf8tok_re.c "$here/utf8tok.re"
	"$cc" -O2 -o utf8tok_re utf8tok_re.c
	./utf8tok_re <input-ir.txt >counts.re2c
	add_scanner "re2c --utf8 -b" utf8tok_re
fi
for mode in $run_modes; do
	"$vorn" $mode -o "utf8tok$mode.c" "$here/utf8tok.l"
	"$cc" -O2 -o "utf8tok$mode" "utf8tok$mode.c"
	add_scanner "vorn $mode" "utf8tok$mode"
done
mapfile -t secs < <(best_seconds input.txt "${programs[@]}")

printf '\nUTF-8 scanner speed on %.1f MB (instructions over %.1f MB)\n' \
	"$(echo "$size / 1048576" | bc -l)" "$(echo "$ir_size / 1048576" | bc -l)"
printf '%-16s %8s %8s %10s %12s\n' scanner "MB/s" "instr/B" "x re2c" "time x re2c"
for i in "${!names[@]}"; do
	mbs=$(echo "scale=1; $size / 1048576 / ${secs[$i]}" | bc)
	if [ -s counts.re2c ]; then
		printf '%-16s %8s %8s %10s %12s\n' "${names[$i]}" "$mbs" "${irs[$i]}" \
			"$(ratio "${irs[$i]}" "${irs[0]}")" "$(ratio "${secs[$i]}" "${secs[0]}")"
	else
		printf '%-16s %8s %8s\n' "${names[$i]}" "$mbs" "${irs[$i]}"
	fi
done
