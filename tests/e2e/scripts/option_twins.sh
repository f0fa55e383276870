#!/usr/bin/env bash
# Every command-line option that has an %option twin does what the twin
# does: vorn run with the option, and vorn run with the same specification
# carrying the %option line in place of a blank first line, write the same files
# (scanner, header, tables, backing-up report), the same standard output
# and the same messages.
# usage: option_twins.sh VORN WORKDIR
set -u
vorn=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# spec_with LINE: the specification with LINE as its first line.
spec_with() {
	printf '%s\n' "$1" '%{' '#include <stdio.h>' '%}' '%x QUOTED' '%%' \
		'\"	BEGIN(QUOTED);' '<QUOTED>\"	BEGIN(INITIAL);' 'a/b+	ECHO;' \
		'[a-z]+	ECHO;' '.|\n	ECHO;' '%%'
}

# run DIR LINE OPTIONS...: vorn in a directory of its own
run() {
	local dir=$1 line=$2
	shift 2
	mkdir -p "$dir" && spec_with "$line" >"$dir/spec.l"
	( cd "$dir" && "$vorn" "$@" spec.l >stdout 2>stderr; echo "$?" >status )
	rm "$dir/spec.l"
}

# command-line options | %option line | options of both runs
# (--nounistd defines YY_NO_UNISTD_H before the directive for the first
# line of the specification, where the %option line defines it after: the
# two compare without directives.)
while IFS='|' read -r cli option both; do
	[ -n "$cli" ] || continue
	n=$((${n:-0} + 1))
	run "$n.cli" "" $both $cli
	run "$n.opt" "%option $option" $both
	diff -r "$n.cli" "$n.opt" >"$n.diff" ||
		fail "$cli against %option $option: $(head -c 600 "$n.diff")"
done <<'TABLE'
-7|7bit|
--7bit|7bit|
-8|8bit|
--8bit|8bit|
--align|align|
--noalign|noalign|
--always-interactive|always-interactive|
--never-interactive|never-interactive|
--always-interactive|always-interactive|-B
--never-interactive|never-interactive|-I
--array|array|
--pointer|pointer|
-b|backup|
--backup|backup|
-B|batch|
--batch|batch|
--bison-bridge|bison-bridge|
--bison-locations|bison-locations|
-i|case-insensitive|
--case-insensitive|caseless|
-+|c++|
--c++|c++|
-d|debug|
--debug|debug|
--nodebug|nodebug|-d
-s|nodefault|
--nodefault|nodefault|
--default|default|-s
--direct|direct|
--ecs|ecs|
--noecs|noecs|
--meta-ecs|meta-ecs|
--nometa-ecs|nometa-ecs|
-F|fast|
--fast|fast|
-f|full|
--full|full|
--header-file=h.h|header-file="h.h"|
-I|interactive|
--interactive|interactive|
-l|lex-compat|
--lex-compat|lex-compat|
-X|posix-compat|
--posix-compat|posix-compat|
-L|noline|
--noline|noline|
--main|main|
--nomain|nomain|
-o x.c|outfile="x.c"|
--outfile=x.c|outfile="x.c"|
-p|perf-report|
--perf-report|perf-report|
-P pf|prefix="pf"|
--prefix=pf|prefix="pf"|
--read|read|
-R|reentrant|
--reentrant|reentrant|
--noreentrant|noreentrant|-R
--reject|reject|
--noreject|noreject|
--stack|stack|
--stdinit|stdinit|
--nostdinit|nostdinit|
-t|stdout|
--stdout|stdout|
--tables-file=t.tbl|tables-file="t.tbl"|
--tables-verify|tables-verify|
--nounistd|nounistd|-L
-U|utf8|
--utf8|utf8|
--max-dfa-states=1000|max-dfa-states="1000"|
-v|verbose|
--verbose|verbose|
--warn|warn|-w
-w|nowarn|
--nowarn|nowarn|
--noansi-definitions|noansi-definitions|
--noansi-prototypes|noansi-prototypes|
--yyclass=Scanner|yyclass="Scanner"|-+
--yylineno|yylineno|
--noyylineno|noyylineno|
--yymore|yymore|
--noyymore|noyymore|
--noyywrap|noyywrap|
--yywrap|yywrap|--noyywrap
--nounput|nounput|
--noyy_push_state|noyy_push_state|
--noyy_pop_state|noyy_pop_state|
--noyy_top_state|noyy_top_state|
--noyy_scan_buffer|noyy_scan_buffer|
--noyy_scan_bytes|noyy_scan_bytes|
--noyy_scan_string|noyy_scan_string|
--noyyget_extra|noyyget_extra|-R
--noyyset_extra|noyyset_extra|-R
--noyyget_leng|noyyget_leng|
--noyyget_text|noyyget_text|
--noyyget_lineno|noyyget_lineno|
--noyyset_lineno|noyyset_lineno|
--noyyget_in|noyyget_in|
--noyyset_in|noyyset_in|
--noyyget_out|noyyget_out|
--noyyset_out|noyyset_out|
--noyyget_lval|noyyget_lval|-R --bison-bridge
--noyyset_lval|noyyset_lval|-R --bison-bridge
--noyyget_lloc|noyyget_lloc|-R --bison-locations
--noyyset_lloc|noyyset_lloc|-R --bison-locations
TABLE

[ $failures -eq 0 ] || exit 1
echo ok
