#!/usr/bin/env bash
# The formats of the messages: --diagnostics-format=gnu writes them as
# compilers do (with the column where the reader knows one), =sarif as a
# SARIF 2.1.0 log that a JSON parser checks (tests/e2e/lib/check_sarif.py),
# to standard error or to --diagnostics-file; --color gives the escape
# sequences of compilers, and none where it must not; -Werror and
# --fatal-warnings fail a run that warns.  The default format is checked
# byte for byte by the other scripts.
# usage: diagnostics_formats.sh VORN WORKDIR
set -u
vorn=$1 work=$2
here=$(cd "$(dirname "$0")/.." && pwd)
failures=0
fail() { echo "diagnostics_formats: $*" >&2; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
cp "$vorn" ./vorn || exit 2

# expect NAME STATUS WANT ARGS...: runs vorn with ARGS; the exit code must
# be STATUS and standard error exactly WANT (a printf format).
expect() {
	local name=$1 want_status=$2 want=$3
	shift 3
	./vorn "$@" >stdout.txt 2>err.txt
	local status=$?
	[ "$status" -eq "$want_status" ] || fail "$name: exit code $status, expected $want_status"
	printf -- "$want" >want.txt
	cmp -s want.txt err.txt || fail "$name: stderr differs:$(printf '\n'; diff want.txt err.txt | head -12)"
}

# sarif NAME FILE WANT: the log in FILE is valid and its results are WANT.
sarif() {
	local name=$1 file=$2 want=$3
	python3 "$here/lib/check_sarif.py" "$file" >results.txt 2>&1 || {
		fail "$name: $(cat results.txt)"; return; }
	printf -- "$want" >want.txt
	cmp -s want.txt results.txt || fail "$name: results differ:$(printf '\n'; diff want.txt results.txt | head -12)"
}

printf '%%option noyywrap reentrnt\n%%%%\n{DIGTI}+\treturn 1;\n' >errors.l
printf '%%%%\n[a-z]+\tECHO;\nabc\tECHO;\n' >warns.l
printf '%%%%\na\tECHO;\n' >good.l

# ---- gnu ---------------------------------------------------------------
expect gnu_errors 1 'errors.l:1:18: error: unrecognized %%option: reentrnt
    1 | %%option noyywrap reentrnt
      |                  ^~~~~~~~
errors.l:1: note: did you mean reentrant?
errors.l:3:1: error: undefined definition {DIGTI}
    3 | {DIGTI}+\treturn 1;
      | ^~~~~~~
' --diagnostics-format=gnu errors.l
expect gnu_warning 0 'warns.l:3: warning: rule cannot be matched
warns.l:2:1: note: the earlier rule here matches its text first
    2 | [a-z]+\tECHO;
      | ^~~~~~
' --diagnostics-format=gnu -o out.c warns.l
expect gnu_driver_error 1 'vorn: error: unknown -C option '"'x'"'
' --diagnostics-format=gnu -Cx good.l
expect gnu_bad_option 1 './vorn: error: Unrecognized option `--bogus'"'"'
vorn: note: Try `vorn --help'"'"' for more information.
' --diagnostics-format=gnu --bogus good.l
expect plain_again 1 'errors.l:1: unrecognized %%option: reentrnt
    1 | %%option noyywrap reentrnt
      |                  ^~~~~~~~
errors.l:1: did you mean reentrant?
errors.l:3: undefined definition {DIGTI}
    3 | {DIGTI}+\treturn 1;
      | ^~~~~~~
' --diagnostics-format=gnu --diagnostics-format=plain errors.l
expect unknown_format 1 'vorn: unknown diagnostics format json (use plain, gnu or sarif)
' --diagnostics-format=json good.l

# ---- sarif -------------------------------------------------------------
./vorn --diagnostics-format=sarif --diagnostics-file=errors.sarif errors.l 2>err.txt
[ $? -eq 1 ] || fail "sarif_errors: exit code not 1"
[ ! -s err.txt ] || fail "sarif_errors: standard error not empty: $(head -3 err.txt)"
sarif sarif_errors errors.sarif 'successful false
error error errors.l:1:18 unrecognized %%option: reentrnt
  note errors.l:1 did you mean reentrant?
error error errors.l:3:1 undefined definition {DIGTI}
'
# To standard error, and only the log there.
./vorn --diagnostics-format=sarif -o out.c warns.l 2>warns.sarif
sarif sarif_warning warns.sarif 'successful true
warning warning warns.l:3 rule cannot be matched
  note warns.l:2:1 the earlier rule here matches its text first
'
./vorn --diagnostics-format=sarif --diagnostics-file=good.sarif -o out.c good.l
sarif sarif_clean_run good.sarif 'successful true
'
# A command line that could not be read to its end leaves the log on
# standard error.
./vorn --diagnostics-format=sarif --diagnostics-file=driver.sarif -Cx good.l 2>driver.sarif
sarif sarif_driver_error driver.sarif 'successful false
error error - unknown -C option '"'x'"'
'
# A failure inside a filter process (writing the scanner) reaches the log.
./vorn --diagnostics-format=sarif --diagnostics-file=full.sarif -o /dev/full good.l
sarif sarif_filter_error full.sarif 'successful false
error error - error writing output file /dev/full
'
# Standard input, a name that is no URI as it stands.
./vorn --diagnostics-format=sarif --diagnostics-file=stdin.sarif -t <warns.l >/dev/null
sarif sarif_stdin stdin.sarif 'successful true
warning warning %%3Cstdin%%3E:3 rule cannot be matched
  note %%3Cstdin%%3E:2:1 the earlier rule here matches its text first
'
# A run killed by SIGPIPE (its reader stopped early) still writes its log.
{ printf '%%%%\n'; for i in $(seq 1 400); do printf 'keyword%dx\treturn %d;\n' "$i" "$i"; done; } >big.l
./vorn --diagnostics-format=sarif --diagnostics-file=pipe.sarif -t big.l | head -c 1 >/dev/null
sarif sarif_sigpipe pipe.sarif 'successful false
'
# An input is never taken for the file.
./vorn --diagnostics-file=good.l good.l 2>err.txt
grep -q 'refusing to overwrite input file good.l' err.txt || fail "diagnostics file over the input: $(cat err.txt)"
[ "$(cat good.l)" = "$(printf '%%%%\na\tECHO;')" ] || fail "the input was overwritten"
# Nor is an output, which would replace the messages at the end of the run.
for out in '-o out.c' '--graph=out.c -o other.c' '--header-file=out.c -o other.c'; do
	rm -f out.c
	# shellcheck disable=SC2086
	./vorn --diagnostics-file=out.c $out warns.l
	[ $? -eq 1 ] || fail "diagnostics file as $out: the run did not fail"
	grep -q 'vorn: the .* file out.c and the diagnostics file out.c are the same file' out.c ||
		fail "diagnostics file as $out: it holds $(head -3 out.c)"
done

# ---- colour ------------------------------------------------------------
esc=$(printf '\033')
printf '%%%%\n{DIGTI}+\treturn 1;\n' >one_error.l
expect color_gnu 1 "${esc}[1mone_error.l:2:1:${esc}[0m ${esc}[1;31merror:${esc}[0m undefined definition {DIGTI}
    2 | {DIGTI}+\treturn 1;
      | ${esc}[32m^~~~~~~${esc}[0m
" --diagnostics-format=gnu --color=always one_error.l
expect color_plain_warning 0 "${esc}[1mwarns.l:3:${esc}[0m ${esc}[1;35mwarning,${esc}[0m rule cannot be matched
${esc}[1mwarns.l:2:${esc}[0m the earlier rule here matches its text first
    2 | [a-z]+\tECHO;
      | ${esc}[32m^~~~~~${esc}[0m
" --color -o out.c warns.l
expect color_gnu_note 0 "${esc}[1mwarns.l:3:${esc}[0m ${esc}[1;35mwarning:${esc}[0m rule cannot be matched
${esc}[1mwarns.l:2:1:${esc}[0m ${esc}[1;36mnote:${esc}[0m the earlier rule here matches its text first
    2 | [a-z]+\tECHO;
      | ${esc}[32m^~~~~~${esc}[0m
" --diagnostics-format=gnu --color=always -o out.c warns.l
expect color_never 1 'one_error.l:2:1: error: undefined definition {DIGTI}
    2 | {DIGTI}+\treturn 1;
      | ^~~~~~~
' --diagnostics-format=gnu --color=never one_error.l
expect color_auto_not_a_terminal 0 'warns.l:3: warning, rule cannot be matched
warns.l:2: the earlier rule here matches its text first
    2 | [a-z]+\tECHO;
      | ^~~~~~
' -o out.c warns.l
expect color_bad 1 'vorn: unknown --color value sometimes (use auto, always or never)
' --color=sometimes good.l
# On a terminal, auto colours unless NO_COLOR says otherwise.
if command -v script >/dev/null; then
	script -qec "./vorn -o out.c warns.l" /dev/null >tty.txt 2>&1 </dev/null
	grep -q "${esc}\[1;35mwarning," tty.txt || fail "auto: no colour on a terminal: $(cat -v tty.txt)"
	NO_COLOR=1 script -qec "./vorn -o out.c warns.l" /dev/null >tty.txt 2>&1 </dev/null
	! grep -q "${esc}\[" tty.txt || fail "auto: colour on a terminal despite NO_COLOR"
	grep -q 'warns.l:3: warning, rule cannot be matched' tty.txt || fail "auto with NO_COLOR: $(cat -v tty.txt)"
fi

# ---- -Werror -----------------------------------------------------------
for opt in -Werror --fatal-warnings '-W error'; do
	rm -f out.c
	expect "werror($opt)" 1 'warns.l:3: warning, rule cannot be matched
warns.l:2: the earlier rule here matches its text first
    2 | [a-z]+\tECHO;
      | ^~~~~~
vorn: warnings are treated as errors (-Werror)
' $opt -o out.c warns.l
	[ ! -e out.c ] || fail "$opt: output file left after the failed run"
done
expect werror_gnu 1 'warns.l:3: error: rule cannot be matched [-Werror]
warns.l:2:1: note: the earlier rule here matches its text first
    2 | [a-z]+\tECHO;
      | ^~~~~~
vorn: error: warnings are treated as errors (-Werror)
' --diagnostics-format=gnu -Werror -o out.c warns.l
expect werror_nowarn 0 '' -Werror -w -o out.c warns.l
expect werror_clean 0 '' -Werror -o out.c good.l
expect werror_other 1 "vorn: unknown -W option 'all' (only -Werror is known)
" -Wall good.l
./vorn --diagnostics-format=sarif --diagnostics-file=werror.sarif -Werror -o out.c warns.l
sarif sarif_werror werror.sarif 'successful false
error warning warns.l:3 rule cannot be matched
  note warns.l:2:1 the earlier rule here matches its text first
error error - warnings are treated as errors (-Werror)
'

[ "$failures" -eq 0 ] || exit 1
echo ok
