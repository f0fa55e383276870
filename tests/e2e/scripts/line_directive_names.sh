#!/usr/bin/env bash
# File names with a double quote and a backslash in #line directives: the
# directives for the specification escape both, so the C compiler reads the
# name back exactly (checked through __FILE__ and __LINE__ in the running
# scanner), and the directives for an output or header file with such a
# name are still recognised and renumbered.  Names holding m4's quotes,
# macro names and argument references ($1, $#, $@ ...) reach the
# directives as they stand.
set -u
topic=line_directive_names
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

dir='d"ir'
spec='we"ird\dir.l'
mkdir "$dir" || fail "cannot make $dir"
cat >"$dir/$spec" <<'SPEC'
%option noyywrap
%{
static const char *def_file = __FILE__; static int def_line = __LINE__;
%}
%%
a	{ printf("%s:%d\n", __FILE__, __LINE__); }
\n	;
%%
int main(void)
{
	printf("%s:%d\n", def_file, def_line);
	yylex();
	printf("%d\n", __LINE__);
	return 0;
}
SPEC

# awk program: every directive whose quoted name is $want names the line
# after it (taken from the environment, since awk -v would decode escapes)
renumbered='BEGIN { want = ENVIRON["want"] }
	index($0, "#line ") == 1 && substr($0, index($0, "\"")) == want {
		++n; if ($2 != NR + 1) { print NR ": " $0; bad = 1 } }
	END { if (!n) print "no directive names " want; exit bad || !n }'

# compile_and_run SPEC: the scanner reads back the name of
# SPEC through __FILE__, with the right line numbers.
compile_and_run() {
	gcc -o scanner lex.yy.c 2>cc.err || fail "gcc rejects the scanner of $1: $(head -5 cc.err)"
	printf 'a\n' | ./scanner >out.txt || fail "scanner of $1 failed"
	printf '%s\n' "$1:3" "$1:6" 13 >want.txt
	cmp -s want.txt out.txt || fail "compiler read back $(cat out.txt), wanted $(cat want.txt)"
}

rm -f lex.yy.c
run_vorn "$dir/$spec"
grep -qxF '#line 6 "d\"ir/we\"ird\\dir.l"' lex.yy.c ||
	fail "no escaped directive for the rule's action: $(grep -m3 '^#line.*ird' lex.yy.c)"
want='"lex.yy.c"' awk "$renumbered" lex.yy.c >awk.err || fail "lex.yy.c: $(cat awk.err)"
compile_and_run "$dir/$spec"

out='o"ut\x.c'
head='h"d\r.h'
run_vorn -o "$out" --header-file="$head" "$dir/$spec"
want='"o\"ut\\x.c"' awk "$renumbered" "$out" >awk.err || fail "$out: $(cat awk.err)"
want='"h\"d\\r.h"' awk "$renumbered" "$head" >awk.err || fail "$head: $(cat awk.err)"
! grep -q '^#line [0-9]* "o"' "$out" || fail "$out: unescaped directive left"
gcc -c -o out.o -x c "$out" 2>cc.err || fail "gcc rejects $out: $(head -5 cc.err)"

# Output names that hold a scanner name the prefix renames stay as written.
mkdir yylineno || fail "cannot make yylineno"
run_vorn -P vt -o yylineno/yyin.c --header-file=yylineno/yytext.h "$dir/$spec"
want='"yylineno/yyin.c"' awk "$renumbered" yylineno/yyin.c >awk.err || fail "yyin.c: $(cat awk.err)"
want='"yylineno/yytext.h"' awk "$renumbered" yylineno/yytext.h >awk.err || fail "yytext.h: $(cat awk.err)"
! grep -n '^#line.*"[^"]*vt' yylineno/yyin.c yylineno/yytext.h >renamed.txt ||
	fail "prefixed output names: $(head -3 renamed.txt)"

# m4's quotes and names (yylex is one of the skeleton's macros, which a
# prefix would change) in the specification's, the output's and the
# header's names
m4spec='m4_dnl yylex [[q]].l'
cp "$dir/$spec" "$m4spec"
run_vorn -P pp -o lex.yy.c "$m4spec"
grep -qxF "#line 6 \"$m4spec\"" lex.yy.c ||
	fail "no directive naming $m4spec: $(grep -m3 '^#line' lex.yy.c)"
compile_and_run "$m4spec"
out='M4_YY_NOOP [[o.c' head='m4_dnl ]]h.h'
run_vorn -o "$out" --header-file="$head" "$m4spec"
want="\"$out\"" awk "$renumbered" "$out" >awk.err || fail "$out: $(cat awk.err)"
want="\"$head\"" awk "$renumbered" "$head" >awk.err || fail "$head: $(cat awk.err)"

# m4's argument references: the output and header names are the values of
# an m4 definition, where m4 would replace them
argspec='a$1$#.l'
cp "$dir/$spec" "$argspec"
for names in 'lex$1.c|h$#.h' 'a$0.c|b$@$*.h' 'c$10$$.c|d$9$.h'; do
	out=${names%|*} head=${names#*|}
	run_vorn -o "$out" --header-file="$head" "$argspec"
	want="\"$out\"" awk "$renumbered" "$out" >awk.err || fail "$out: $(cat awk.err)"
	want="\"$head\"" awk "$renumbered" "$head" >awk.err || fail "$head: $(cat awk.err)"
	grep -qxF "#line 6 \"$argspec\"" "$out" || fail "$out: no directive naming $argspec"
done

exit 0
