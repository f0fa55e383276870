#!/usr/bin/env bash
# The skips of direct code (sixteen bytes at a time through a loop with few
# ways out) stay inside every kind of buffer and change nothing but the
# speed.  A direct-coded scanner built with AddressSanitizer reads comment,
# string and line bodies whose way out (or the end of the input, or a NUL
# of the input) falls at every distance from the end of the buffer, and
# tokens longer than the buffer, through its own buffer (default size and
# 16 bytes), yy_scan_bytes, yy_scan_string, yy_scan_buffer over exactly
# the text and its two terminators, and a large yy_create_buffer; it must
# print what the full-table scanner prints for the same call, and so must
# a build with YY_NO_SIMD, which leaves the skips out.
set -u
vorn=$1
work=$2
fail() { echo "direct_skip: $*" >&2; exit 1; }
CC=${CC:-gcc}
lib=$(cd "$(dirname "$0")/../lib" && pwd)

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

cat >skip.l <<'EOF'
%option noyywrap
%%
"/*"[^*]*"*"+([^/*][^*]*"*"+)*"/"	printf("C%d ", (int) yyleng);
\"([^"\\\n]|\\.)*\"	printf("S%d ", (int) yyleng);
"//".*	printf("L%d ", (int) yyleng);
[ \t\n]+	printf("W%d ", (int) yyleng);
.	printf("<%d>", *yytext);
%%
#include "buffer_kinds.c"
EOF

san="-g -fsanitize=address,undefined -fno-sanitize-recover=all"
build() { # NAME MODE CFLAGS
	"$vorn" $2 -o "$1.c" skip.l 2>err.txt || fail "$2: vorn failed: $(cat err.txt)"
	$CC -Wall -Wextra -Werror -I"$lib" $3 -o "$1" "$1.c" 2>err.txt || fail "$2 $3: cc failed: $(head err.txt)"
}
build reference -Cf ""
build direct --direct "$san"
build direct16 --direct "$san -DYY_BUF_SIZE=16"
build scalar --direct "-DYY_NO_SIMD"
grep -q yy_direct_skip_ direct.c || fail "the scanner has no skip"

# bodies of 0 to 26 bytes and of 40 (the skip starts after "/*" and one
# round of 8 bytes, so these put the end of the buffer at every distance
# from it): whole; whole and followed by a token, and single bytes followed
# by one (the token after them starts at the end of the 16-byte buffer
# once, with a back-up point recorded before and with none); cut off by the
# end of the input; with a NUL in them; then one body longer than every
# small buffer
body() { head -c "$1" /dev/zero | tr '\0' "$2"; }
for n in $(seq 0 26) 40; do
	{ printf '/*'; body "$n" x; printf '*/'; } >"c$n.in"
	{ printf '"'; body "$n" y; printf '"\n'; } >"s$n.in"
	{ printf '//'; body "$n" z; } >"l$n.in"
	{ printf '/*'; body "$n" x; } >"u$n.in"
	{ printf '/*'; body "$n" x; printf '*/q'; } >"t$n.in"
	{ body "$n" x; printf 'q'; } >"x$n.in"
	{ printf 'a /*'; body "$n" x; printf '\0'; body 20 x; printf '*/ "'; body "$n" y; printf '\0"'; } >"n$n.in"
done
{ printf '/*'; body 5000 x; printf '*/ //'; body 3000 z; printf '\n"'; body 4000 y; printf '"'; } >long.in

for input in *.in; do
	hows="file bytes string buffer big"
	case $input in
	n*) hows="file bytes buffer big" ;;  # NULs would end the string
	t* | x*) hows=file ;;
	esac
	for how in $hows; do
		./reference "$how" <"$input" >want.txt || fail "$input ($how): the reference failed"
		for scanner in direct direct16 scalar; do
			[ "$scanner" != direct ] && [ "$how" != file ] && continue
			"./$scanner" "$how" <"$input" >got.txt 2>err.txt ||
				fail "$scanner on $input ($how): the scanner failed: $(head -5 err.txt)"
			cmp -s want.txt got.txt || fail "$scanner on $input ($how): $(diff want.txt got.txt | head -5)"
		done
	done
done
exit 0
