#!/usr/bin/env bash
# The -d trace of a direct-coded scanner is the full-table scanners' trace,
# line for line: every end of buffer and every NUL of the input gives
# "--(end of buffer or a NUL)", every back-up one "--scanner backing up",
# whether the match ends at a NUL, at the end of the input, or after a
# refill in the middle of the token.  -Cf and -CF are the references (they
# back up alike; the compressed modes back up without an action of their
# own and print no such line).  Each specification runs over each input,
# read from a file with the default buffer and with one of 2 bytes, and,
# for the first, from yy_scan_bytes.
set -u
vorn=$1
work=$2
fail() { echo "direct_trace: $*" >&2; exit 1; }
CC=${CC:-gcc}

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

main='int main(int argc, char **argv)
{
	static char text[64];
	size_t n;
	if (argc > 1) {
		n = fread(text, 1, sizeof text, stdin);
		yy_scan_bytes(text, (int) n);
	}
	while (yylex())
		;
	return 0;
}'

# the specifications: back-up after "ab"; NULs in rules and the default rule
printf '%%option noyywrap\n%%%%\nabc\tECHO;\n[a-z]\tECHO;\n%%%%\n%s\n' "$main" >backup.l
printf '%%option noyywrap\n%%%%\na\\0b\tECHO;\n[a-z\\0]\tECHO;\n\\0\\0x\tECHO;\n%%%%\n%s\n' \
	"$main" >nul.l

printf 'ab' >in1
printf 'a\0ab' >in2
printf 'abcabab\nab' >in3
printf 'a\0b\0\0a\0\0x\0' >in4
printf 'xa\0' >in5

build() { # NAME SPEC MODE CFLAGS
	"$vorn" -d $3 -o "$1.c" "$2" 2>err.txt || fail "$2 $3: vorn failed: $(cat err.txt)"
	$CC $4 -o "$1" "$1.c" 2>err.txt || fail "$2 $3 $4: cc failed: $(cat err.txt)"
}

for spec in backup nul; do
	for cflags in "" -DYY_BUF_SIZE=2; do
		for mode in -Cf -CF --direct; do
			build "$spec$mode$cflags" "$spec.l" "$mode" "$cflags"
		done
		for input in in1 in2 in3 in4 in5; do
			for how in file bytes; do
				[ "$how" = bytes ] && [ -n "$cflags" ] && continue
				args=()
				[ "$how" = bytes ] && args=(bytes)
				for mode in -Cf -CF --direct; do
					"./$spec$mode$cflags" "${args[@]}" <"$input" >"out$mode" 2>"trace$mode" ||
						fail "$spec $mode $cflags on $input ($how): the scanner failed"
				done
				for mode in -CF --direct; do
					cmp -s out-Cf "out$mode" || fail "$spec $mode $cflags on $input ($how): output differs"
					cmp -s trace-Cf "trace$mode" ||
						fail "$spec $mode $cflags on $input ($how): trace differs:$(diff trace-Cf "trace$mode")"
				done
			done
		done
	done
done
exit 0
