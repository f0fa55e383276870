#!/usr/bin/env bash
# The input phase: the -p performance report, REJECT and variable
# trailing context against full tables, --noreject, and the prologue
# definitions that reach the scanner.
set -u
vorn=$1
work=$2
fail() { echo "cli_readin: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

lexcompat_line='-l lex-compatibility option entails a large performance penalty'
lexcompat_more=' and may be the actual source of other reported performance penalties'
yylineno_line='%option yylineno entails a performance penalty ONLY on rules that can match newline characters'

# ---- performance report ----------------------------------------------------
printf '%%option yylineno\n%%%%\na    ;\n' >lineno.l
"$vorn" -p -l lineno.l >out.txt 2>err.txt || fail "-p -l failed: $(cat err.txt)"
grep -qxF -- "$lexcompat_line" err.txt || fail "-p -l: no lex-compatibility line: $(cat err.txt)"
grep -qxF -- "$lexcompat_more" err.txt || fail "-p -l: no second line: $(cat err.txt)"
! grep -qF 'yylineno entails' err.txt || fail "-p -l: yylineno line given"
rm -f lex.yy.c

"$vorn" -p lineno.l >out.txt 2>err.txt || fail "-p lineno.l failed: $(cat err.txt)"
grep -qxF -- "$yylineno_line" err.txt || fail "-p lineno.l: stderr was: $(cat err.txt)"
rm -f lex.yy.c

printf '%%%%\na    yymore();\n' >more.l
"$vorn" -p -p -I more.l >out.txt 2>err.txt || fail "-p -p -I failed: $(cat err.txt)"
printf '%s\n' '-I (interactive) entails a minor performance penalty' \
	'yymore() entails a minor performance penalty' >want.txt
cmp -s err.txt want.txt || fail "-p -p -I: stderr was: $(cat err.txt)"
rm -f lex.yy.c

"$vorn" -p -I more.l >out.txt 2>err.txt || fail "-p -I failed: $(cat err.txt)"
[ ! -s err.txt ] || fail "-p -I: unexpected stderr: $(cat err.txt)"
rm -f lex.yy.c

# ---- REJECT ------------------------------------------------------------------
printf '%%%%\na    REJECT;\n' >reject.l
"$vorn" -p reject.l >out.txt 2>err.txt || fail "-p reject.l failed: $(cat err.txt)"
grep -qxF 'REJECT entails a large performance penalty' err.txt || fail "-p reject.l: stderr was: $(cat err.txt)"
rm -f lex.yy.c

"$vorn" -p --noreject --preproc=1 reject.l >out.txt 2>err.txt || fail "--noreject failed: $(cat err.txt)"
[ ! -s err.txt ] || fail "--noreject: unexpected stderr: $(cat err.txt)"
! grep -qF 'm4_define( [[M4_YY_USES_REJECT]]' lex.yy.c || fail "--noreject: M4_YY_USES_REJECT defined"
rm -f lex.yy.c

"$vorn" --preproc=1 reject.l >out.txt 2>err.txt || fail "--preproc=1 reject.l failed: $(cat err.txt)"
grep -qF 'm4_define( [[M4_YY_USES_REJECT]], [[]])m4_dnl' lex.yy.c || fail "reject.l: M4_YY_USES_REJECT missing"
rm -f lex.yy.c

check_error() {
	local expected=$1
	shift
	"$vorn" "$@" >out.txt 2>err.txt
	local rc=$?
	[ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1"
	printf '%s\n' "$expected" >want.txt
	cmp -s err.txt want.txt || fail "$*: stderr was: $(cat err.txt)"
	[ ! -e lex.yy.c ] || fail "$*: lex.yy.c left behind"
}

printf '%%%%\na+/b*    ;\n' >vtc.l
printf '%%option yylineno\n%%%%\na+/b*    ;\n' >vtc_lineno.l
check_error "vorn: REJECT cannot be used with -f or -F" -f reject.l
check_error "vorn: variable trailing context rules cannot be used with -f or -F" -f vtc.l
check_error "vorn: %option yylineno cannot be used with REJECT" -F vtc_lineno.l
check_error "vorn: REJECT cannot be used with --direct" --direct reject.l
check_error "vorn: variable trailing context rules cannot be used with --direct" --direct vtc.l
check_error "vorn: %option yylineno cannot be used with REJECT" --direct vtc_lineno.l
printf '%%option yyclass="X"\n%%%%\na    ;\n' >yyclass.l
printf '%%%%\na    ;\n' >plain_rules.l
check_error 'yyclass.l:1: %option yyclass only meaningful for C++ scanners
    1 | %option yyclass="X"
      |         ^~~~~~~' yyclass.l
check_error "vorn: %option yyclass only meaningful for C++ scanners" --yyclass=X plain_rules.l

# ---- prologue definitions in the scanner -----------------------------------
printf '%%%%\na    ;\n' >plain.l
"$vorn" -7 plain.l 2>err.txt || fail "-7 failed: $(cat err.txt)"
grep -qx 'typedef unsigned char YY_CHAR;' lex.yy.c || fail "-7: no unsigned YY_CHAR (every byte reaches the tables)"
rm -f lex.yy.c
"$vorn" plain.l 2>err.txt || fail "plain.l failed: $(cat err.txt)"
grep -qx 'typedef unsigned char YY_CHAR;' lex.yy.c || fail "default: no unsigned YY_CHAR"
grep -qxF 'FILE *yyin = YY_NULLPTR, *yyout = YY_NULLPTR;' lex.yy.c || fail "default: no stream line"
rm -f lex.yy.c

"$vorn" -R --stdinit plain.l 2>err.txt || fail "-R --stdinit failed: $(cat err.txt)"
grep -qx '#ifdef __VMS_POSIX' lex.yy.c || fail "-R --stdinit: no VMS block"
grep -qx '#define YY_STDINIT' lex.yy.c || fail "-R --stdinit: no YY_STDINIT"
! grep -q '^FILE \*yyin = ' lex.yy.c || fail "-R --stdinit: stream initialisation line written"
rm -f lex.yy.c
"$vorn" -R plain.l 2>err.txt || fail "-R failed: $(cat err.txt)"
! grep -q '^FILE \*yyin = ' lex.yy.c || fail "-R: stream initialisation line written"
rm -f lex.yy.c

printf '%%option yyclass="X" noyywrap\n%%%%\na    ;\n' >cxx.l
"$vorn" -+ cxx.l 2>err.txt || fail "-+ cxx.l failed: $(cat err.txt)"
grep -qxF 'int yyVornLexer::yywrap() { return 1; }' lex.yy.cc || fail "-+: no yywrap line"
grep -qxF 'int yyVornLexer::yylex()' lex.yy.cc || fail "-+: no yylex stub"
grep -qxF '#define YY_DECL int X::yylex()' lex.yy.cc || fail "-+: no YY_DECL naming X"
rm -f lex.yy.cc
exit 0
