#!/usr/bin/env bash
# Runs of vorn that free or keep everything they allocate: under the
# sanitizer build (make check runs every script there too) the leak checker
# is turned on for each run, and a leak fails it.  Repeated string options
# replace their earlier values; runs that fail on an input file or a
# specification error leave nothing behind either.  With the plain build
# only the exit codes are checked.
set -u
topic=leak_check
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

mkdir -p adir
printf '%%%%\n[z-a]\n' >bad.l
# a fatal error inside 300 parentheses, when the parser's stacks have grown
awk 'BEGIN { printf "A {A}\n%%%%\n"; for (i = 0; i < 300; ++i) printf "("; print "{A}" }' >deep.l

# STATUS|SPEC (a printf format, or the name of a file here)|ARGS
while IFS='|' read -r want spec args; do
	[ -z "$want" ] || [ "${want#\#}" != "$want" ] && continue
	case $spec in
	*.l | adir) input=$spec ;;
	*) printf -- "$spec" >leak.l; input=leak.l ;;
	esac
	rm -f lex.yy.c lex.yy.cc
	ASAN_OPTIONS=detect_leaks=1 ./vorn $args "$input" >out.txt 2>err.txt
	rc=$?
	if grep -q 'LeakSanitizer has encountered a fatal error' err.txt; then
		echo "$topic: the leak checker cannot run here; skipped"
		exit 0
	fi
	grep -q 'LeakSanitizer' err.txt && fail "$args $spec: $(grep -A6 'leak of' err.txt | head -20)"
	[ "$rc" -eq "$want" ] || fail "$args $spec: exit code $rc, expected $want: $(head -3 err.txt)"
done <<'ROWS'
# each valued %option given twice
0|%%option prefix="a" prefix="b"\n%%%%\na ;\n|
0|%%option extra-type="struct a *" extra-type="struct b *"\n%%%%\na ;\n|-R
0|%%option c++ yyclass="A" yyclass="B"\n%%%%\na ;\n|
0|%%option outfile="a.c" outfile="b.c"\n%%%%\na ;\n|
0|%%option header-file="a.h" header-file="b.h"\n%%%%\na ;\n|
0|%%option tables-file="a.t" tables-file="b.t"\n%%%%\na ;\n|
0|%%option outfile="a.c"\n%%%%\na ;\n|-o c.c
0|%%%%\na ;\n|--tables-file=t.t --tables-verify
0|%%%%\na ;\n|-+ -b -v
# runs that fail
1|no-such.l|
1|adir|
1|bad.l|
1|deep.l|
ROWS
exit 0
