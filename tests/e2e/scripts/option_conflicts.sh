#!/usr/bin/env bash
# Contradictory options: each conflict is reported with its own message
# behind the program name, exit code 1, only the first conflict counts, and
# no output file is left behind.  %array with -+ is only a warning.
set -u
topic=option_conflicts
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

# conflict MESSAGE ARGS...: vorn fails with exactly "vorn: MESSAGE".
conflict() {
	local expected=$1
	shift
	rm -f lex.yy.c lex.yy.cc
	./vorn "$@" spec.l >out.txt 2>err.txt
	local rc=$?
	[ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1"
	printf 'vorn: %s\n' "$expected" >want.txt
	cmp -s err.txt want.txt || fail "$*: stderr was: $(cat err.txt)"
	[ ! -s out.txt ] || fail "$*: unexpected stdout"
	[ ! -e lex.yy.c ] && [ ! -e lex.yy.cc ] || fail "$*: left an output file"
}

# lex-compatibility mode; the C++ test comes first
conflict "Can't use -+ with -l option" -l -+
conflict "Can't use -+ with -l option" -l -+ -f
conflict "Can't use -f or -F with -l option" -l -f
conflict "Can't use -f or -F with -l option" -l -F
conflict "Can't use --reentrant or --bison-bridge with -l option" -l --reentrant
conflict "Can't use --reentrant or --bison-bridge with -l option" -l --bison-bridge

# full and fast tables
conflict "-Cf/-CF and -Cm don't make sense together" -Cfm
conflict "-Cf/-CF and -Cm don't make sense together" -CFm
conflict "-Cf/-CF and -I are incompatible" -F -I
conflict "-Cf/-CF and -I are incompatible" -Cf -I
conflict "-Cf and -CF are mutually exclusive" -f -F

# C++ scanners
conflict "Can't use -+ with -CF option" -+ -CF
conflict "Options -+ and --reentrant are mutually exclusive." -+ --reentrant
conflict "bison bridge not supported for the C++ scanner." -+ --bison-bridge

# the same conflicts from %option lines
printf '%%option c++ reentrant\n%%%%\na\t;\n' >opt.l
conflict "Options -+ and --reentrant are mutually exclusive." -S tiny.skl opt.l

# -F alone resolves interactive to 0 without complaint
rm -f lex.yy.c
run_vorn -F -S tiny.skl spec.l
[ -s lex.yy.c ] || fail "-F: no lex.yy.c"

# %array with -+: a warning, and the run goes on
printf '%%array\n%%%%\na\t;\n' >array.l
rm -f lex.yy.cc
./vorn -+ -S tiny.skl array.l 2>err.txt
rc=$?
[ "$rc" -eq 0 ] || fail "-+ with %array: exit code $rc: $(cat err.txt)"
grep -q '^array.l:[0-9]*: warning, %array incompatible with -+ option$' err.txt ||
	fail "-+ with %array: stderr was: $(cat err.txt)"
[ -s lex.yy.cc ] || fail "-+ with %array: no lex.yy.cc"

# ... and -w silences it
./vorn -w -+ -S tiny.skl array.l 2>err.txt || fail "-w -+ with %array failed"
[ ! -s err.txt ] || fail "-w did not silence the warning: $(cat err.txt)"
exit 0
