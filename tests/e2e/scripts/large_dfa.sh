#!/usr/bin/env bash
# A specification of 2,000 nine-letter keywords: its DFA has more than
# 10,000 states, many growths of every array, and the scanner built from it
# still tells the keywords apart.  3,000 such keywords need more NFA states
# than the default limit allows; -Ca lifts the limit.  A pattern whose DFA
# grows without bound stops at the DFA limit, which --max-dfa-states and
# %option max-dfa-states set; -v tells the progress of a long construction.
set -u
vorn=$1
work=$2
fail() { echo "large_dfa: $*" >&2; exit 1; }
CC=${CC:-gcc}

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

# keyword i: the nine base-26 digits of i * 1000003 modulo 26^9 as letters,
# lowest digit first so that few keywords share a prefix (a bijection, so
# the keywords are distinct)
keyword() {
	awk -v n="$1" 'BEGIN {
		m = 26 ^ 9
		for (i = 0; i < n; i++) {
			x = (i * 1000003) % m; w = ""
			for (j = 0; j < 9; j++) { w = w sprintf("%c", 97 + x % 26); x = int(x / 26) }
			print w
		}
	}'
}

make_spec() {
	printf '%%option noyywrap\n%%%%\n'
	keyword "$1" | awk '{ printf "%s\treturn %d;\n", $1, NR }'
	printf '[a-z]+\treturn -1;\n[ \\n]+\t;\n'
}

make_spec 2000 >kw2000.l
"$vorn" -v -o scan.c kw2000.l >out.txt 2>err.txt || fail "2000 keywords: vorn failed: $(cat err.txt)"
states=$(sed -n 's|^  \([0-9]*\)/[0-9]* DFA states.*|\1|p' err.txt)
[ "${states:-0}" -ge 10000 ] || fail "2000 keywords: only ${states:-0} DFA states"
reallocs=$(sed -n 's|^  \([0-9]*\) sets of reallocations needed$|\1|p' err.txt)
[ "${reallocs:-0}" -gt 0 ] || fail "2000 keywords: no growth counted"

cat >driver.c <<'EOF'
#include <stdio.h>
int yylex(void);
int main(void)
{
	int t;
	while ((t = yylex()) != 0)
		printf("%d\n", t);
	return 0;
}
EOF
$CC -std=c99 -w scan.c driver.c -o scanner 2>cc.err || fail "scanner does not compile: $(head -20 cc.err)"
keyword 2000 >words.txt
input=$(sed -n '1p;2p;1000p;2000p' words.txt | tr '\n' ' ')
printf '%s%s\n' "$input" 'zzz' | ./scanner >got.txt || fail "scanner failed"
printf '%s\n' 1 2 1000 2000 -1 >want.txt
cmp -s got.txt want.txt || fail "scanner output:$(diff want.txt got.txt)"

# the NFA limit and -Ca
make_spec 3000 >kw3000.l
"$vorn" -o scan3.c kw3000.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 1 ] || fail "3000 keywords: exit code $rc, expected 1"
printf '%s\n' 'vorn: input rules are too complicated (>= 32000 NFA states)' \
	'vorn: -Ca (or %option align) raises this limit' >want.txt
cmp -s want.txt err.txt || fail "3000 keywords: stderr was: $(cat err.txt)"
[ ! -e scan3.c ] || fail "3000 keywords: scan3.c left behind"
"$vorn" -Ca -v -o scan3.c kw3000.l >out.txt 2>err.txt || fail "3000 keywords -Ca: vorn failed: $(cat err.txt)"
nfa=$(sed -n 's|^  \([0-9]*\)/[0-9]* NFA states$|\1|p' err.txt)
[ "${nfa:-0}" -gt 31999 ] || fail "3000 keywords -Ca: only ${nfa:-0} NFA states"

# the DFA limit: a+[[:alpha:]]{3000} would need a state for every mix of
# letters among the last 3000 (it ran out of memory before the limit)
printf '%%%%\na+[[:alpha:]]{3000} ;\n' >blowup.l
printf '%%option max-dfa-states="2000"\n%%%%\na+[[:alpha:]]{3000} ;\n' >blowup-option.l
limit_msg() {
	printf 'vorn: the patterns need a DFA of more than %d states; a pattern such as x+[a-z]{1000} makes one state for every mix of letters it must remember\n' "$1"
	printf 'vorn: --max-dfa-states=N (or %%option max-dfa-states="N") raises the limit\n'
}
# LIMIT|OPTIONS|SPEC
while IFS='|' read -r limit opts spec; do
	rm -f blowup.c
	"$vorn" $opts -o blowup.c "$spec" >out.txt 2>err.txt
	rc=$?
	[ "$rc" -eq 1 ] || fail "$opts $spec: exit code $rc, expected 1"
	limit_msg "$limit" >want.txt
	cmp -s want.txt err.txt || fail "$opts $spec: stderr was: $(head -c 400 err.txt)"
	[ ! -e blowup.c ] || fail "$opts $spec: blowup.c left behind"
done <<'ROWS'
1000|--max-dfa-states=1000|blowup.l
2000||blowup-option.l
3000|--max-dfa-states=3000 -Cf|blowup.l
3000|--max-dfa-states=3000 --direct|blowup.l
ROWS
# the %option line is read after the command line, and wins
"$vorn" --max-dfa-states=100000 -o blowup.c blowup-option.l >out.txt 2>err.txt
limit_msg 2000 >want.txt
cmp -s want.txt err.txt || fail "%option after the command line: stderr was: $(head -c 400 err.txt)"
# progress under -v, every 100,000 states
"$vorn" -v --max-dfa-states=100000 -o blowup.c blowup.l >out.txt 2>err.txt
grep -qx 'vorn: 100000 DFA states so far, [0-9]* NFA states in their sets' err.txt ||
	fail "-v: no progress line: $(head -c 400 err.txt)"
grep -q 'more than 100000 states' err.txt || fail "-v: no limit message: $(head -c 400 err.txt)"
# values that are not a positive number
for value in 0 -5 x 12x 99999999999; do
	"$vorn" --max-dfa-states="$value" -o blowup.c kw2000.l >out.txt 2>err.txt
	[ "$?" -eq 1 ] || fail "--max-dfa-states=$value accepted"
	[ "$(cat err.txt)" = "vorn: max-dfa-states must be a positive number, not \"$value\"" ] ||
		fail "--max-dfa-states=$value: $(cat err.txt)"
done
exit 0
