#!/usr/bin/env bash
# Runs of blank lines in generated code come out as one blank line; blank
# lines of the user's own code are kept as written.
set -u
topic=blank_lines
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

printf '%%%%\na\t;\n%%%%\nint first_user_line;\n\n\n\nint after_three_blanks;\n' >user.l
run_vorn -S tiny.skl user.l

# generated code (up to a directive into the specification, and again
# after one back into lex.yy.c): never two blank lines in a row
awk '$1 == "#line" { gen = ($3 == "\"lex.yy.c\""); prev = 0; next }
	NR == 1 { gen = 1 }
	gen && /^[ \t]*$/ { if (prev) { printf "line %d\n", NR; bad = 1; exit } prev = 1; next }
	{ prev = 0 }
	END { exit bad }' lex.yy.c >blank.err || fail "blank-line run in generated code at $(cat blank.err)"
# the skeleton's run of three blank lines became one
grep -B2 '^int after_blank_run;$' lex.yy.c | head -n 2 | tr '\n' '|' | grep -qx 'int header_ok_marker;||' ||
	fail "skeleton blank run: $(grep -B3 '^int after_blank_run;$' lex.yy.c)"
# user code: the three blank lines stay
grep -A4 '^int first_user_line;$' lex.yy.c | tr '\n' '|' |
	grep -qx 'int first_user_line;||||int after_three_blanks;|' ||
	fail "user blank lines changed: $(grep -A4 '^int first_user_line;$' lex.yy.c)"
check_linedirs lex.yy.c lex.yy.c

# Without line directives the user's code is not marked off from generated
# code: every line of it, white space included, still comes out as written,
# in each section that copies code.
printf '%%{\nint d1;\n\n \t\n\nint d2;\n%%}\n%%%%\n%%{\nint p1;\n\n  \nint p2;\n%%}\na\t{ int a1;\n\n   \n int a2; }\n%%%%\nint u1;\n\n  \n\t\nint u2;\n' >nolines.l
for opt in -L ''; do
	run_vorn $opt -o nolines.c nolines.l
	for part in $'d1;|| \t||int d2;' 'p1;||  |int p2;' 'a1;||   | int a2; }' $'u1;||  |\t|int u2;'; do
		first=${part%%;*}
		got=$(grep -A5 "int $first;" nolines.c | tr '\n' '|')
		case $got in
		*"$part"*) ;;
		*) fail "${opt:-no option}: user code around $first changed: $got" ;;
		esac
	done
done
exit 0
