#!/usr/bin/env bash
# Generator speed: vorn on large specifications beside re2c -b on twins
# with the same token rules, in one run.
#  1. Seconds and peak memory to generate each specification, per mode.
#  2. What doubling the keywords of the C tokenizer costs, per mode.
#  3. Generate + compile (cc -O2) of the C tokenizer with 2,000 keywords,
#     per mode, with the sizes of the source and the object.
#  4. Big specifications in --direct beside the default mode: the
#     cross-referencer stand-in of bench/xref_spec.py (about 5,000 DFA
#     states), source size and cc -O2 time; and the C tokenizer with 1,500
#     keywords compiled by gcc -O1 and clang -O1.
# Seconds are wall time, the best of BENCH_RUNS runs (default 3; compiles
# BENCH_COMPILE_RUNS, default 1, since they take minutes), the commands of
# a table taking turns so that a busy spell of this shared machine slows
# all of them alike; peak memory is that of the largest process of a run
# (vorn or one of its filters).  A "-" is a run that
# failed, such as a mode that vorn refuses or a specification over the NFA
# state limit without -Ca.
# usage: bench/generator_speed.sh VORN WORKDIR   (run.sh passes both)
set -eu
vorn=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$2/generator
runs=${BENCH_RUNS:-3}
compile_runs=${BENCH_COMPILE_RUNS:-1}
cc=${CC:-cc}
mkdir -p "$work"
cd "$work"

# The modes of tables 1 and 2, and those of table 3, each on one line.
gen_modes="-Cem -Cf -CF -Ca -Cfe -CFe -Caf -CaF"
compile_modes="-Cem -Cf -CF -Cfe -CFe -Ca --direct"

# measure [RUNS] < COMMANDS: runs each command line (words quoted for the
# shell) RUNS times (default BENCH_RUNS), all of them in turn, and prints
# "seconds peak-KiB" of each one's fastest run, in order.
measure() {
	python3 -c '
import os, shlex, subprocess, sys, time
commands = [shlex.split(line) for line in sys.stdin if line.strip()]
best, peak, failed = {}, {}, set()
for _ in range(int(sys.argv[1])):
    for i, cmd in enumerate(commands):
        if i in failed:
            continue
        t = time.perf_counter()
        child = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        dt = time.perf_counter() - t
        if status != 0:
            failed.add(i)
            continue
        best[i] = min(dt, best.get(i, dt))
        peak[i] = max(usage.ru_maxrss, peak.get(i, 0))
for i in range(len(commands)):
    print("- -" if i in failed else f"{best[i]:.3f} {peak[i]}")
' "${1:-$runs}"
}

# command_line WORD...: one line for measure.  Tables 1 and 2 write every
# scanner to out.c, as a user's build would write it; never to a device,
# which a generator may remove when its run fails.
command_line() {
	printf '%q ' "$@"
	echo
}

# vorn_options MODE: the options of a mode name of the lists above.
vorn_options() {
	[ "$1" = -Cem ] || echo "$1"
}

ratio() {
	if [ "$1" = - ] || [ "$2" = - ]; then echo -; else python3 -c "print(f'{$2 / max($1, 0.001):.2f}')"; fi
}

# object_kib FILE: text and data of an object file, or - without one.
object_kib() {
	if [ -f "$1" ] && command -v size >/dev/null; then
		size "$1" | awk 'NR == 2 { print int(($1 + $2) / 1024) }'
	else
		echo -
	fi
}

# The specifications, NAME.l for vorn and NAME.re for re2c:
#   ctok            bench/ctok.l and its twin bench/ctok.re
#   ctok+Nkw        the same with N keyword rules in front
#   ranges150/600   rules [lo-hi]+N over shifting, overlapping ranges
#   ab12, ab14      [ab]*a[ab]{12} and (a|b)*a(a|b){14}: DFAs that blow up
python3 - "$here/ctok.l" "$here/ctok.re" <<'PY'
import random, sys

ctok_l = open(sys.argv[1]).read()
ctok_re = open(sys.argv[2]).read()

def keywords(n):
    random.seed(7)
    words = set()
    while len(words) < n:
        words.add("".join(random.choice("abcdefghijklmnopqrstuvwxyz_")
                          for _ in range(random.randint(4, 10))))
    return sorted(words)

def write(name, lex, re2c):
    with open(name + ".l", "w") as f:
        f.write(lex)
    with open(name + ".re", "w") as f:
        f.write(re2c)

# In both, the keywords go before every other rule (after the twin's rule
# for the NUL bytes, which no keyword starts with).
LEX_RULES = "\n%%\n"
RE2C_ANCHOR = '\t"/*"\t{ goto comment; }\n'
assert LEX_RULES in ctok_l and RE2C_ANCHOR in ctok_re, "ctok.l or ctok.re changed"
write("ctok", ctok_l, ctok_re)
for n in (1000, 1500, 2000, 4000):
    words = keywords(n)
    lex = "".join(w + "\tcounts[KEYWORD]++;\n" for w in words)
    re2c = "".join('\t"%s"\t{ counts[KEYWORD]++; goto initial; }\n' % w
                   for w in words)
    write("ctok+%dkw" % n, ctok_l.replace(LEX_RULES, LEX_RULES + lex, 1),
          ctok_re.replace(RE2C_ANCHOR, re2c + RE2C_ANCHOR, 1))

# The other twins only need to generate and compile: one function that
# returns the rule's number.
def re2c_rules(rules):
    return ("int lex(const unsigned char *YYCURSOR)\n{\n"
            "\tconst unsigned char *YYMARKER;\n\t/*!re2c\n"
            '\tre2c:define:YYCTYPE = "unsigned char";\n'
            "\tre2c:yyfill:enable = 0;\n" +
            "".join("\t%s\t{ return %d; }\n" % (r, i + 1)
                    for i, r in enumerate(rules)) +
            "\t[^]\t{ return 0; }\n\t*/\n}\n")

def lex_rules(rules):
    return ("%%\n" + "".join("%s\treturn %d;\n" % (r, i + 1)
                             for i, r in enumerate(rules)) + ".|\\n\t;\n")

for n in (150, 600):
    lex, re2c = [], []
    for i in range(n):
        lo, hi = sorted((33 + i % 90, 33 + (i * 7) % 90))
        lex.append("[\\x%02x-\\x%02x]+%d" % (lo, hi, i))
        re2c.append('[\\x%02x-\\x%02x]+ "%d"' % (lo, hi, i))
    write("ranges%d" % n, lex_rules(lex), re2c_rules(re2c))
write("ab12", lex_rules(["[ab]*a[ab]{12}"]), re2c_rules(['[ab]* "a" [ab]{12}']))
write("ab14", lex_rules(["(a|b)*a(a|b){14}"]),
      re2c_rules(['("a" | "b")* "a" ("a" | "b"){14}']))
PY

# Table 1: each specification, re2c -b and every mode.
specs="ctok ctok+2000kw ranges150 ranges600 ab12 ab14"
for spec in $specs; do
	command_line re2c -b -o out.c "$spec.re"
	for mode in $gen_modes; do
		command_line "$vorn" $(vorn_options "$mode") -o out.c "$spec.l"
	done
done | measure >table1.txt

header() {
	printf '%-13s %8s' specification "re2c -b"
	for mode in $gen_modes; do printf ' %7s' "$mode"; done
}
columns=$(($(echo $gen_modes | wc -w) + 1))
printf '\nGenerator: seconds (best of %d)\n' "$runs"
echo "$(header) $(printf '%11s' 'worst/re2c')"
i=0
for spec in $specs; do
	mapfile -t row < <(sed -n "$((i * columns + 1)),$(((i + 1) * columns))p" table1.txt | cut -d' ' -f1)
	worst=$(printf '%s\n' "${row[@]:1}" | grep -v '^-$' | sort -g | tail -1)
	printf '%-13s' "$spec"
	printf ' %7s' "${row[0]}"
	printf ' %7s' "${row[@]:1}"
	printf ' %11s\n' "$(ratio "${row[0]}" "${worst:--}")"
	i=$((i + 1))
done
printf '\nGenerator: peak memory (MiB)\n'
header; echo
i=0
for spec in $specs; do
	printf '%-13s' "$spec"
	sed -n "$((i * columns + 1)),$(((i + 1) * columns))p" table1.txt | while read -r _ kib; do
		if [ "$kib" = - ]; then printf ' %7s' -; else printf ' %7d' $((kib / 1024)); fi
	done
	echo
	i=$((i + 1))
done

# Table 2: doubling the keywords.
for mode in re2c $gen_modes; do
	for n in 1000 2000 4000; do
		if [ "$mode" = re2c ]; then
			command_line re2c -b -o out.c "ctok+${n}kw.re"
		else
			command_line "$vorn" $(vorn_options "$mode") -o out.c "ctok+${n}kw.l"
		fi
	done
done | measure | cut -d' ' -f1 >table2.txt

printf '\nGenerator: doubling the keywords of the C tokenizer, seconds\n'
printf '%-8s %8s %8s %8s %10s %10s\n' mode 1000kw 2000kw 4000kw "2000/1000" "4000/2000"
i=0
for mode in re2c $gen_modes; do
	mapfile -t row < <(sed -n "$((i * 3 + 1)),$((i * 3 + 3))p" table2.txt)
	printf '%-8s %8s %8s %8s %10s %10s\n' "$mode" "${row[@]}" \
		"$(ratio "${row[0]}" "${row[1]}")" "$(ratio "${row[1]}" "${row[2]}")"
	i=$((i + 1))
done

# Table 3: generate, then compile, the 2,000-keyword tokenizer.
names=("re2c -b" $compile_modes)
{
	command_line re2c -b -o kw-re2c.c ctok+2000kw.re
	for mode in $compile_modes; do
		command_line "$vorn" $(vorn_options "$mode") -o "kw$mode.c" ctok+2000kw.l
	done
} | measure | cut -d' ' -f1 >generate.txt
{
	command_line "$cc" -O2 -I"$here" -c -o kw-re2c.o kw-re2c.c
	for mode in $compile_modes; do
		command_line "$cc" -O2 -I"$here" -c -o "kw$mode.o" "kw$mode.c"
	done
} | measure "$compile_runs" | cut -d' ' -f1 >compile.txt
mapfile -t gen <generate.txt
mapfile -t comp <compile.txt

printf '\nGenerate + compile (%s -O2) of ctok+2000kw, seconds\n' "$cc"
printf '%-10s %9s %9s %9s %11s %11s\n' mode generate compile total "source KiB" "object KiB"
for i in "${!names[@]}"; do
	if [ "${gen[$i]}" = - ]; then
		printf '%-10s %9s\n' "${names[$i]}" refused
		continue
	fi
	file=kw${names[$i]}
	[ $i -eq 0 ] && file=kw-re2c
	printf '%-10s %9s %9s %9s %11d %11s\n' "${names[$i]}" "${gen[$i]}" "${comp[$i]}" \
		"$(python3 -c "print(f'{${gen[$i]} + ${comp[$i]}:.3f}')" 2>/dev/null || echo -)" \
		$(($(stat -c %s "$file.c") / 1024)) "$(object_kib "$file.o")"
done

# Table 4: big specifications in --direct.
python3 "$here/xref_spec.py" >xref.l
for mode in --direct -Cem; do
	"$vorn" $(vorn_options "$mode") -o "xref$mode.c" xref.l
	"$vorn" $(vorn_options "$mode") -o "kw1500$mode.c" ctok+1500kw.l
done
{
	for mode in --direct -Cem; do
		command_line "$cc" -O2 -I"$here" -c -o "xref$mode.o" "xref$mode.c"
	done
	for compiler in gcc clang; do
		command_line "$compiler" -O1 -I"$here" -c -o kw1500.o kw1500--direct.c
	done
} | measure "$compile_runs" | cut -d' ' -f1 >big.txt
mapfile -t big <big.txt
printf '\nBig specifications: xref (%s DFA states)\n' \
	"$("$vorn" -v -o /dev/null xref.l 2>&1 | sed -n 's|^ *\([0-9]*\)/[0-9]* DFA states.*|\1|p')"
printf '%-10s %11s %11s %12s\n' mode "source KiB" "object KiB" "cc -O2 s"
i=0
for mode in --direct -Cem; do
	printf '%-10s %11d %11s %12s\n' "$mode" $(($(stat -c %s "xref$mode.c") / 1024)) \
		"$(object_kib "xref$mode.o")" "${big[$i]}"
	i=$((i + 1))
done
printf '\nctok+1500kw in --direct, -O1: gcc %s s, clang %s s (clang/gcc %s)\n' \
	"${big[2]}" "${big[3]}" "$(ratio "${big[2]}" "${big[3]}")"
