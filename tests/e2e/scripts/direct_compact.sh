#!/usr/bin/env bash
# Direct code for a big specification (more than 2,000 DFA states) is
# written small: families of states that share their code, chains of
# keyword letters as data, rows of targets for states with many.  It must
# match as the table scanner does.  The specification: 500 keywords in
# INITIAL beside an identifier rule (chains of accepting links), the same
# keywords in an exclusive start condition K with no identifier rule (links
# that accept nothing, so that the scanner backs up from them), 8-bit
# keywords, and a rule that switches.  The inputs: keywords, their
# prefixes and longer words, NULs, and everything through a 16-byte buffer
# (tokens longer than the buffer) and yy_scan_buffer; the direct scanner
# is built with AddressSanitizer and UBSan.
set -u
vorn=$1
work=$2
fail() { echo "direct_compact: $*" >&2; exit 1; }
CC=${CC:-gcc}
lib=$(cd "$(dirname "$0")/../lib" && pwd)

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

# keyword i: letters from i * 7919, 4 to 9 of them, so that many share
# their first letters (a bijection on the numbers, so they are distinct)
awk 'BEGIN {
	for (i = 0; i < 500; i++) {
		x = i * 7919 + 12345; w = ""; n = 4 + i % 6
		for (j = 0; j < n; j++) { w = w sprintf("%c", 97 + x % 26); x = int(x / 26) + j * 3 }
		print w i % 10
	}
}' | sort -u >words.txt

{
	printf '%%option noyywrap\n%%x K\n%%%%\n'
	awk '{ printf "%s\tprintf(\"k%d \");\n<K>%s\tprintf(\"K%d \");\n", $1, NR, $1, NR }' words.txt
	printf '"\\351t\\351"|"na\\357ve"\tprintf("8 ");\n'
	printf '[a-z][a-z0-9]*\tprintf("i(%%s) ", yytext);\n'
	printf '<INITIAL,K>"@"\t{ printf("@ "); BEGIN(YY_START == K ? INITIAL : K); }\n'
	printf '<INITIAL,K>.|\\n\tprintf("<%%d>", *yytext);\n'
	printf '%%%%\n'
	echo '#include "buffer_kinds.c"'
} >big.l

# words, their prefixes and extensions, in both start conditions, with
# NULs, 8-bit bytes and a long identifier
awk -v seed=7 'BEGIN { srand(seed) }
	{ w[NR] = $1 }
	END {
		for (i = 0; i < 6000; i++) {
			x = w[int(rand() * NR) + 1]; r = rand()
			if (r < 0.25) x = substr(x, 1, 1 + int(rand() * length(x)))
			else if (r < 0.4) x = x "q"
			else if (r < 0.45) x = "@"
			else if (r < 0.5) x = x "\\0"
			else if (r < 0.52) x = "\\351t\\351 na\\357v"
			printf "%s%s", x, (rand() < 0.8 ? " " : "\\n")
		}
		printf "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789\\n"
	}' words.txt >input.fmt
printf "$(cat input.fmt)" >input.txt

san="-g -fsanitize=address,undefined -fno-sanitize-recover=all"
"$vorn" -o table.c big.l 2>err.txt || fail "table: vorn failed: $(cat err.txt)"
"$vorn" --direct -o direct.c big.l 2>err.txt || fail "--direct: vorn failed: $(cat err.txt)"
for part in yy_direct_family_ yy_direct_chain_byte yy_direct_lookup; do
	grep -q "$part" direct.c || fail "--direct: the code has no $part"
done
# A first jump at the end of every action would multiply the compile time.
! grep -q "next token after an action" direct.c || fail "--direct: the small code ends its actions with a jump"
$CC -O0 -I"$lib" -o table table.c 2>err.txt || fail "table: cc failed: $(head err.txt)"
$CC -O0 -Wall -Wextra -Werror -I"$lib" $san -o direct direct.c 2>err.txt || fail "--direct: cc failed: $(head err.txt)"
$CC -O0 -Wall -Wextra -Werror -I"$lib" $san -DYY_BUF_SIZE=16 -o direct16 direct.c 2>err.txt ||
	fail "--direct -DYY_BUF_SIZE=16: cc failed: $(head err.txt)"

./table file <input.txt >want.txt || fail "the table scanner failed"
./table buffer <input.txt >want-buffer.txt || fail "the table scanner failed on yy_scan_buffer"
for run in "direct file" "direct16 file" "direct buffer"; do
	want=want.txt
	[ "${run#* }" = buffer ] && want=want-buffer.txt
	./$run <input.txt >got.txt 2>err.txt || fail "$run: the scanner failed: $(head -5 err.txt)"
	cmp -s "$want" got.txt || fail "$run: output differs: $(cmp "$want" got.txt)"
done
exit 0
