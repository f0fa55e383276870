#!/usr/bin/env bash
# Large specifications: a C tokenizer of several hundred rules, 2,000
# keyword rules and 3,000 keyword rules (the latter with -Ca).  vorn must
# finish generating them and each scanner must classify every token of a
# large input exactly as an independent awk classifier does, in every table
# mode.  Keywords and input come from a fixed pseudo-random sequence.
# usage: large_specs.sh VORN WORKDIR
set -u
set -f # the operator lists hold * and ?
vorn=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# words N SEED: N distinct lower-case words of 2 to 9 letters, one a line.
# Letters come from a small alphabet so that many words share prefixes.
words() {
	awk -v n="$1" -v seed="$2" 'BEGIN {
		s = seed
		while (got < n) {
			s = (s * 69069 + 1) % 4294967296
			len = 2 + int(s / 65536) % 8
			w = ""
			for (i = 0; i < len; i++) {
				s = (s * 69069 + 1) % 4294967296
				w = w substr("abcdeilmnorstu_", 1 + int(s / 65536) % 15, 1)
			}
			if (!(w in seen)) { seen[w] = 1; print w; got++ }
		}
	}'
}

# The scanner's action for token class K folds K into an order-sensitive
# hash; the user code prints the hash and the number of tokens.
spec_head='%{
#include <stdio.h>
static unsigned long hash, tokens;
#define TOK(k) do { hash = (hash * 31 + (k)) % 4294967296UL; tokens++; } while (0)
%}
%option noyywrap
%%'
spec_tail='[ \t\n]+	;
%%
int main(void)
{
	while (yylex() != 0) { }
	printf("%lu tokens, hash %lu\n", tokens, hash);
	return 0;
}'

# The same hash over the classes that classify.awk gives each token.
expected_hash() {
	awk -f classify.awk - <"$1" | awk '{ h = (h * 31 + $1) % 4294967296; n++ }
		END { printf "%d tokens, hash %.0f\n", n, h }'
}

# check NAME SPEC INPUT MODES...: generate, compile and run in each mode.
check() {
	local name=$1 spec=$2 input=$3 mode want got
	shift 3
	want=$(expected_hash "$input")
	for mode in "$@"; do
		[ "$mode" = default ] && mode=""
		local exe="$name${mode// /}"
		if ! "$vorn" $mode -o "$exe.c" "$spec" 2>"$exe.err"; then
			fail "$name $mode: vorn failed: $(head -5 "$exe.err")"; continue
		fi
		# Against a reference build (the sanitizer run) only the
		# generated text is compared; the plain run compiled it.
		if [ -n "${VORN_E2E_REFERENCE:-}" ]; then
			"$VORN_E2E_REFERENCE" $mode -o "$exe.ref.c" "$spec" 2>/dev/null
			sed "s/$exe[.]ref[.]c/$exe.c/g" "$exe.ref.c" | cmp -s - "$exe.c" ||
				fail "$name $mode: differs from the reference vorn's"
			rm -f "$exe.c" "$exe.ref.c"; continue
		fi
		if ! gcc -O0 -o "$exe" "$exe.c" 2>>"$exe.err"; then
			fail "$name $mode: compile failed: $(head -5 "$exe.err")"; continue
		fi
		got=$("./$exe" <"$input")
		[ "$got" = "$want" ] || fail "$name $mode: got '$got', expected '$want'"
		rm -f "$exe" "$exe.c"
	done
}

# A C tokenizer: one rule per keyword, per operator and per library name.
c_keywords="auto break case char const continue default do double else enum extern float for goto if inline int long register restrict return short signed sizeof static struct switch typedef union unsigned void volatile while _Bool _Complex _Imaginary _Alignas _Alignof _Atomic _Generic _Noreturn _Static_assert _Thread_local"
c_operators="... >>= <<= += -= *= /= %= &= ^= |= >> << ++ -- -> && || <= >= == != ; { } , : = ( ) [ ] . & ! ~ - + * / % < > ^ | ?"
words 400 7 | sed 's/^/lib_/' >library.txt
{
	echo "$spec_head"
	k=1
	for w in $c_keywords; do echo "\"$w\"	TOK($k);"; k=$((k + 1)); done
	for o in $c_operators; do echo "\"$o\"	TOK($k);"; k=$((k + 1)); done
	while read -r w; do echo "\"$w\"	TOK($k);"; k=$((k + 1)); done <library.txt
	echo '[a-zA-Z_][a-zA-Z_0-9]*	TOK(1000);'
	echo '[0-9]+	TOK(1001);'
	echo '\"([^"\\\n]|\\.)*\"	TOK(1002);'
	echo "$spec_tail"
} >ctok.l
# The classifier: the class of each listed token, identifiers, numbers and
# strings otherwise (the input holds only space-separated tokens).
{
	echo 'BEGIN { k = 1'
	for w in $c_keywords $c_operators; do
		printf '\tclass["%s"] = k++\n' "$(printf '%s' "$w" | sed 's/\\/\\\\/g')"
	done
	echo '	while ((getline w < "library.txt") > 0) class[w] = k++ }'
	echo '{ for (i = 1; i <= NF; i++) {
	if ($i in class) print class[$i]
	else if ($i ~ /^[0-9]+$/) print 1001
	else if ($i ~ /^"/) print 1002
	else print 1000 } }'
} >classify.awk
# Input: 60,000 lines mixing keywords, operators, library names, near
# misses (a library name with a suffix), numbers and strings.
{
	for w in $c_keywords $c_operators; do echo "$w"; done
	cat library.txt
	sed 's/$/x/' library.txt
	echo 42; echo '"str"'; echo '"with\"quote"'
} | awk '{ t[n++] = $0 } END {
	s = 1
	for (line = 0; line < 60000; line++) {
		out = ""
		for (j = 0; j < 6; j++) {
			s = (s * 69069 + 1) % 4294967296
			out = out (j ? " " : "") t[int(s / 65536) % n]
		}
		print out
	} }' >ctok.in
check ctok ctok.l ctok.in default -Cf -CF -Cfe -CFe -C -Cem

# Keyword specifications: one rule per keyword, identifiers otherwise.
keywords() { # N SEED: writes kwN.l and kwN.in; classify.awk reads kw.txt
	words "$1" "$2" >kw.txt
	{
		echo "$spec_head"
		awk '{ printf "%s\tTOK(%d);\n", $0, NR }' kw.txt
		echo '[a-z_]+	TOK(0);'
		echo "$spec_tail"
	} >"kw$1.l"
	# About 3 MB of keywords and identifiers that extend or shorten them.
	awk '{ w[n++] = $0 } END {
		s = 3
		for (line = 0; line < 50000; line++) {
			out = ""
			for (j = 0; j < 8; j++) {
				s = (s * 69069 + 1) % 4294967296
				x = w[int(s / 65536) % n]
				r = int(s / 256) % 4
				if (r == 1) x = x "z"
				else if (r == 2 && length(x) > 2) x = substr(x, 1, length(x) - 1)
				out = out (j ? " " : "") x
			}
			print out
		} }' kw.txt >"kw$1.in"
	echo 'BEGIN { while ((getline w < "kw.txt") > 0) class[w] = ++k }
{ for (i = 1; i <= NF; i++) print ($i in class) ? class[$i] : 0 }' >classify.awk
}
keywords 2000 11
check kw2000 kw2000.l kw2000.in default -Cf -CF -Cfe -CFe -C -Cem
keywords 3000 13
# Aligned tables: the first -C clears the default compression, so -Ca alone
# is -C with alignment.  The full-table modes build slowly at this size;
# one of each kind is enough next to the unaligned runs above.
check kw3000 kw3000.l kw3000.in "-Ca -Cem" -Ca "-Ca -CF" "-Ca -Cfe"

if [ $failures -ne 0 ]; then
	echo "$failures run(s) failed"
	exit 1
fi
echo ok
