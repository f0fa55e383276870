#!/usr/bin/env bash
# Contradictory options: each conflict is reported with its own message
# behind the program name, exit code 1, only the first conflict counts, and
# no output file is left behind.  %array with -+ is only a warning.  So are
# a prefix that cannot start a C identifier, an output file that is one of
# the inputs, which is never written, and two outputs that are one file.
set -u
topic=option_conflicts
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"

# conflict MESSAGE ARGS...: vorn fails with exactly "vorn: MESSAGE".
conflict() {
	local expected=$1
	shift
	rm -f lex.yy.c lex.yy.cc
	expect_message "$expected" "$@" spec.l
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

# direct code
conflict "Can't use --direct with -l option" -l --direct
conflict "--direct and -Cf/-CF are mutually exclusive" --direct -Cf
conflict "--direct and -Cf/-CF are mutually exclusive" -F --direct
conflict "--direct and -Cm don't make sense together" --direct -Cem
conflict "--direct and -I are incompatible" --direct -I
conflict "Can't use --tables-file with --direct" --direct --tables-file
[ ! -e lex.yy.tables ] || fail "--direct --tables-file: left a tables file"

# C++ scanners
conflict "Can't use -+ with -CF option" -+ -CF
conflict "Options -+ and --reentrant are mutually exclusive." -+ --reentrant
conflict "bison bridge not supported for the C++ scanner." -+ --bison-bridge

# the same conflicts from %option lines
printf '%%option c++ reentrant\n%%%%\na\t;\n' >opt.l
conflict "Options -+ and --reentrant are mutually exclusive." -S tiny.skl opt.l

# the prefix begins every name of the scanner
for p in 1x a-b 'a b' 'x$' 'é'; do
	conflict "prefix \"$p\" is not a C identifier" -P "$p"
done
printf '%%option prefix="a-b"\n%%%%\na\t;\n' >opt.l
conflict 'prefix "a-b" is not a C identifier' -S tiny.skl opt.l
run_vorn -S tiny.skl -P _Ok9 spec.l
[ -s lex._Ok9.c ] || fail "-P _Ok9: no lex._Ok9.c"
rm -f lex._Ok9.c

# the C++ class named by yyclass, possibly in a namespace
for c in a-b 1x 'a b' 'a::' '::' 'a:::b' 'T<int>'; do
	conflict "yyclass \"$c\" is not a C++ class name" -+ --yyclass="$c"
done
run_vorn -S tiny.skl -+ --yyclass=::ns::Lexer_2 spec.l
[ -s lex.yy.cc ] || fail "--yyclass=::ns::Lexer_2: no lex.yy.cc"
rm -f lex.yy.cc

# no output may overwrite an input, under any of its names
cp spec.l spec.orig
ln spec.l hard.l
ln -s spec.l soft.l
for out in -o --header-file= --tables-file=; do
	for name in spec.l hard.l soft.l; do
		conflict "refusing to overwrite input file $name" -S tiny.skl $out$name
	done
done
conflict "refusing to overwrite input file tiny.skl" -S tiny.skl -o tiny.skl
printf '%%option noyywrap\n' >first.l  # section 1 goes on in spec.l
conflict "refusing to overwrite input file first.l" -S tiny.skl -o first.l first.l
./vorn -S tiny.skl -o spec.l <spec.l >out.txt 2>err.txt && fail "-o spec.l <spec.l succeeded"
grep -qx 'vorn: refusing to overwrite input file spec.l' err.txt ||
	fail "-o spec.l <spec.l: stderr was: $(cat err.txt)"
cmp -s spec.l spec.orig || fail "an input was overwritten"
[ -z "$(ls lex.* ./*.tables 2>/dev/null)" ] || fail "refused runs wrote $(ls lex.* ./*.tables 2>/dev/null)"
cp spec.l lex.backup
conflict "refusing to overwrite input file lex.backup" -S tiny.skl -b lex.backup
rm lex.backup

# no two outputs may be one file, under any of their names, existing or not
echo old >old.c
ln old.c hard.c
ln -s old.c soft.c
ln -s new.c dangling.c
same() { conflict "the $1 and the $2 are the same file" -S tiny.skl "${@:3}"; }
same 'output file x.c' 'header file x.c' -o x.c --header-file=x.c
same 'output file x.c' 'header file ./x.c' -o x.c --header-file=./x.c
same 'output file old.c' 'header file hard.c' -o old.c --header-file=hard.c
same 'output file old.c' 'header file soft.c' -o old.c --header-file=soft.c
same 'output file new.c' 'header file dangling.c' -o new.c --header-file=dangling.c
same 'header file h.h' 'tables file h.h' --header-file=h.h --tables-file=h.h
same 'output file lex.backup' 'backing-up file lex.backup' -b -o lex.backup
same 'tables file lex.backup' 'backing-up file lex.backup' -b --tables-file=lex.backup
./vorn -S tiny.skl -t --header-file=old.c spec.l >>old.c 2>err.txt && fail "-t --header-file=old.c >>old.c succeeded"
grep -qx 'vorn: the output file <stdout> and the header file old.c are the same file' err.txt ||
	fail "-t --header-file=old.c >>old.c: stderr was: $(cat err.txt)"
[ "$(cat old.c)" = old ] || fail "a refused run wrote old.c"
[ -z "$(ls x.c h.h new.c lex.backup ./*.tables 2>/dev/null)" ] ||
	fail "refused runs wrote $(ls x.c h.h new.c lex.backup ./*.tables 2>/dev/null)"

printf '%%option direct always-interactive\n%%%%\na\t;\n' >opt.l
conflict "--direct and -I are incompatible" -S tiny.skl opt.l
printf '%%option direct tables-file="t.tables"\n%%%%\na\t;\n' >opt.l
conflict "Can't use --tables-file with --direct" -S tiny.skl opt.l
[ ! -e t.tables ] || fail "%option direct tables-file: left a tables file"

# -F alone resolves interactive to 0 without complaint
rm -f lex.yy.c
run_vorn -F -S tiny.skl spec.l
[ -s lex.yy.c ] || fail "-F: no lex.yy.c"
rm -f lex.yy.c
run_vorn --direct -S tiny.skl spec.l
[ -s lex.yy.c ] || fail "--direct: no lex.yy.c"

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

# The warning names the line where the specification last asked for
# %array or for C++, and no line when both came from the command line.
# Rows: options | the specification (printf) | stderr (printf)
while IFS='|' read -r opts spec want; do
	printf -- "$spec" >array.l
	printf -- "$want" >want.txt
	# shellcheck disable=SC2086
	./vorn $opts -S tiny.skl -o array.cc array.l 2>err.txt || fail "$opts $spec: failed: $(cat err.txt)"
	cmp -s err.txt want.txt || fail "$opts $spec: stderr was: $(cat err.txt)"
done <<'ROWS'
-+|%%array\n%%option noyywrap\n%%%%\na\t;\n|array.l:1: warning, %%array incompatible with -+ option\n    1 | %%array\n      | ^~~~~~\n
|%%option c++\n%%array\n%%%%\na\t;\n|array.l:2: warning, %%array incompatible with -+ option\n    2 | %%array\n      | ^~~~~~\n
|%%array\n%%option noyywrap\n%%option c++\n%%%%\na\t;\n|array.l:3: warning, %%array incompatible with -+ option\n    3 | %%option c++\n      |         ^~~\n
-+|%%option noyywrap nopointer\n%%%%\na\t;\n|array.l:1: warning, %%array incompatible with -+ option\n    1 | %%option noyywrap nopointer\n      |                    ^~~~~~~\n
--array|%%option c++\n%%%%\na\t;\n|array.l:1: warning, %%array incompatible with -+ option\n    1 | %%option c++\n      |         ^~~\n
-+ --array|%%option noyywrap\n%%%%\na\t;\n|vorn: warning, %%array incompatible with -+ option\n
-+ --array --diagnostics-format=gnu|%%%%\na\t;\n|vorn: warning: %%array incompatible with -+ option\n
ROWS
exit 0
