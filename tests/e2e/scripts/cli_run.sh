#!/usr/bin/env bash
# How a run ends: unmatched-rule warnings and -w, the -s warning, the line
# of a rule after a "|" action, syntax errors removing the output file, the
# -v report after a failed run, the closing line of lex.backup, and a failing
# filter process failing the run and removing the output file.
set -u
vorn=$1
work=$2
fail() { echo "cli_run: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

# ---- rules that can never match -------------------------------------------
printf '%%%%\na    ;\na    ;\nb    ;\n' >twice.l
"$vorn" twice.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 0 ] || fail "twice.l: exit code $rc: $(cat err.txt)"
[ -s lex.yy.c ] || fail "twice.l: no lex.yy.c"
printf 'twice.l:3: warning, rule cannot be matched\ntwice.l:2: the earlier rule here matches its text first\n    2 | a    ;\n      | ^\n' >want.txt
cmp -s err.txt want.txt || fail "twice.l: stderr was: $(cat err.txt)"
rm -f lex.yy.c

"$vorn" -w twice.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 0 ] || fail "-w twice.l: exit code $rc"
[ ! -s err.txt ] || fail "-w twice.l: unexpected stderr: $(cat err.txt)"
rm -f lex.yy.c

# ---- -s with a default rule that can still match ---------------------------
printf '%%%%\na    ;\n' >partial.l
"$vorn" -s partial.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 0 ] || fail "-s partial.l: exit code $rc"
grep -Eq '^partial\.l:[0-9]+: warning, -s option given but default rule can be matched$' err.txt ||
	fail "-s partial.l: stderr was: $(cat err.txt)"
rm -f lex.yy.c

printf '%%%%\na    REJECT;\n' >reject.l
"$vorn" -s reject.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 0 ] || fail "-s reject.l: exit code $rc"
! grep -q 'default rule can be matched' err.txt || fail "-s reject.l: warned despite REJECT"
rm -f lex.yy.c

# ---- a rule after a "|" rule keeps its own line, whatever its pattern ends with
# (the "$" is taken before the blank that ends the pattern is read)
printf '%%%%\nab |\ncd$ ;\n' >continued.l
"$vorn" -d -o continued.c continued.l >out.txt 2>err.txt || fail "continued.l: $(cat err.txt)"
grep -qx "continued.l:3: warning, trailing context made variable due to preceding '|' action" err.txt ||
	fail "continued.l: stderr was: $(cat err.txt)"
grep -qx 'continued.l:3: warning, dangerous trailing context' err.txt ||
	fail "continued.l: the warning names the wrong line: $(cat err.txt)"
lines=$(sed -n '/yy_rule_linenum\[3\]/,/}/p' continued.c | tr -d ' \n')
[ "$lines" = "staticyyconstvorn_int16_tyy_rule_linenum[3]={0,2,3};" ] ||
	fail "continued.l: rule lines $lines"
rm -f continued.c

# ---- syntax errors after the definitions section ---------------------------
printf '%%%%\n{nope}    ;\n{nada}    ;\n' >bad.l
"$vorn" bad.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 1 ] || fail "bad.l: exit code $rc, expected 1"
[ ! -e lex.yy.c ] || fail "bad.l: lex.yy.c left behind"
grep -q '^bad\.l:2: undefined definition {nope}$' err.txt || fail "bad.l: no error for line 2: $(cat err.txt)"
grep -q '^bad\.l:3: undefined definition {nada}$' err.txt || fail "bad.l: no error for line 3: $(cat err.txt)"

"$vorn" -o named.c -v bad.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 1 ] || fail "-v bad.l: exit code $rc, expected 1"
[ ! -e named.c ] || fail "-v bad.l: named.c left behind"
last_error=$(grep -n 'undefined definition' err.txt | tail -1 | cut -d: -f1)
stats_line=$(grep -n 'usage statistics:$' err.txt | cut -d: -f1)
[ -n "$stats_line" ] || fail "-v bad.l: no statistics: $(cat err.txt)"
[ "$stats_line" -gt "$last_error" ] || fail "-v bad.l: statistics before the errors"
grep -q '^  scanner options: -vI8 -Cem -onamed.c$' err.txt ||
	fail "-v bad.l: option line: $(grep 'scanner options' err.txt)"

# ---- standard input is named <stdin> -----------------------------------------
"$vorn" -t <bad.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 1 ] || fail "stdin bad.l: exit code $rc, expected 1"
grep -q '^<stdin>:2: undefined definition {nope}$' err.txt || fail "stdin bad.l: stderr was: $(cat err.txt)"

# ---- the closing line of lex.backup ----------------------------------------------
printf '%%%%\na    ;\n.|\\n    ;\n' >simple.l
"$vorn" -b -Cf simple.l >out.txt 2>err.txt || fail "-b -Cf simple.l failed: $(cat err.txt)"
[ "$(tail -1 lex.backup)" = "No backing up." ] || fail "-b -Cf: lex.backup ends with: $(tail -1 lex.backup)"
rm -f lex.backup lex.yy.c
"$vorn" -b simple.l >out.txt 2>err.txt || fail "-b simple.l failed: $(cat err.txt)"
[ "$(tail -1 lex.backup)" = "Compressed tables always back up." ] ||
	fail "-b: lex.backup ends with: $(tail -1 lex.backup)"
rm -f lex.backup lex.yy.c

# ---- POSIXLY_CORRECT shows in the option list after the parse --------------------
POSIXLY_CORRECT=1 "$vorn" -v simple.l >out.txt 2>err.txt || fail "POSIXLY_CORRECT -v failed: $(cat err.txt)"
grep -qx '  scanner options: -XvI8 -Cem' err.txt ||
	fail "POSIXLY_CORRECT -v: option line: $(grep 'scanner options' err.txt)"
rm -f lex.yy.c

# ---- a failing filter process fails the run --------------------------------------
M4=false "$vorn" simple.l >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 1 ] || fail "M4=false: exit code $rc, expected 1"
[ ! -e lex.yy.c ] || fail "M4=false: lex.yy.c left behind"

# ---- output that cannot be written ----------------------------------------------
if [ -w /dev/full ]; then
	"$vorn" --version >/dev/full 2>err.txt
	rc=$?
	[ "$rc" -eq 1 ] || fail "--version >/dev/full: exit code $rc, expected 1"
fi
exit 0
