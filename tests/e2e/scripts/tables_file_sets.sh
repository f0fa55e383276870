#!/usr/bin/env bash
# Tables files beyond the plain scanner: reentrant and prefixed scanners
# load their tables and print what the compiled-in tables print; the file
# vorn writes has the layout a reader written from the format alone
# expects; --tables-verify refuses a file made from another specification;
# %option tables-file and tables-verify act like the command-line options;
# a header size outside 16..1024 is refused; from a file holding two table
# sets the scanner loads the one with its name; a second load replaces the
# tables of the first.
# usage: tables_file_sets.sh VORN WORKDIR
set -u
vorn=$1 work=$2
kit_src=$(cd "$(dirname "$0")/../lib" && pwd)/tables_kit.c
fail() { echo "tables_file_sets: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
CC=${CC:-gcc}
$CC -O -o kit "$kit_src" || fail "tables_kit does not compile"

# rules OPTIONS: a specification whose main loads the tables when built
# with -DLOAD_TABLES (from argv[1]) and works reentrant or not.
rules() {
	cat <<SPEC
%{
#include <stdio.h>
%}
%option noyywrap $1
%x STR
%%
^"#".*		printf("pp(%s)\n", yytext);
\"		{ BEGIN(STR); yymore(); }
<STR>[^"\n]*	yymore();
<STR>\"		{ printf("str(%s)\n", yytext); BEGIN(INITIAL); }
[a-z]+/[0-9]	printf("wd(%s)\n", yytext);
[a-z]+		printf("w(%s)\n", yytext);
[0-9]+		printf("n(%s)\n", yytext);
.|\n		;
%%
SPEC
	cat <<'MAIN'
#ifdef REENTRANT
#define SCANNER , scanner
#define SCANNER_ONLY scanner
#else
#define SCANNER
#define SCANNER_ONLY
#endif
int main(int argc, char **argv)
{
#ifdef REENTRANT
	yyscan_t scanner;
	if (yylex_init(&scanner) != 0)
		return 4;
#endif
#ifdef LOAD_TABLES
	FILE *f = argc > 1 ? fopen(argv[1], "rb") : NULL;
	if (!f || yytables_fload(f SCANNER) != 0) {
		fprintf(stderr, "could not load the tables\n");
		return 3;
	}
#ifdef LOAD_TWICE
	rewind(f);
	if (yytables_fload(f SCANNER) != 0)
		return 5;
#endif
	fclose(f);
#endif
	while (yylex(SCANNER_ONLY))
		;
#ifdef LOAD_TABLES
	yytables_destroy(SCANNER_ONLY);
#endif
#ifdef REENTRANT
	yylex_destroy(scanner);
#endif
	(void) argc;
	(void) argv;
	return 0;
}
MAIN
}
printf '# hi\nabc9 "q w"\n x y 12\n' >input

# build NAME CFLAGS VORN-ARGS...: vorn writes NAME.c, compiled to NAME
build() {
	local name=$1 cflags=$2
	shift 2
	"$vorn" -o "$name.c" "$@" 2>err.txt || fail "$name: vorn $*: $(cat err.txt)"
	$CC $cflags -o "$name" "$name.c" 2>cc.txt || fail "$name: compile: $(head -20 cc.txt)"
}

# expect_output TAG PROGRAM FILE: PROGRAM loading FILE prints want.txt
expect_output() {
	"./$2" "$3" <input >got.txt 2>run.err || fail "$1: scanner failed: $(cat run.err)"
	cmp -s want.txt got.txt || fail "$1: output differs: $(diff want.txt got.txt | head)"
}

# expect_refusal TAG PROGRAM FILE MESSAGE
expect_refusal() {
	"./$2" "$3" <input >got.txt 2>run.err && fail "$1: damaged or foreign file loaded"
	grep -qF "$4" run.err || fail "$1: no \"$4\": $(cat run.err)"
}

rules "" >plain.l
rules reentrant >reent.l

# Reentrant and prefixed scanners, in each table mode, and their files.
for mode in "" -Cf -CF -Cfe -CFe -C; do
	for variant in plain -Pzz reent "reent -Pzz"; do
		spec=plain.l cflags=-DLOAD_TABLES prefix=yy
		case $variant in reent*) spec=reent.l cflags="-DLOAD_TABLES -DREENTRANT" ;; esac
		case $variant in *-Pzz) prefix=zz ;; esac
		tag="${mode:-default} $variant"
		build ref "${cflags/-DLOAD_TABLES/}" $mode -P$prefix $spec
		./ref <input >want.txt || fail "$tag: reference failed"
		build scan "$cflags" $mode -P$prefix --tables-file=t.tables $spec
		expect_output "$tag" scan t.tables
		./kit layout t.tables ${prefix}tables >records.txt || fail "$tag: layout"
		case $mode in
		-CF*) grep -q '^11 1[78] 0 ' records.txt && grep -q '^10 \(9\|10\) 0 ' records.txt ;;
		*) grep -q '^1 ' records.txt ;;
		esac || fail "$tag: records missing: $(cat records.txt)"
	done
done

# Loading again replaces the tables (pointers into yy_transition included).
for mode in "" -CF; do
	build scan "-DLOAD_TABLES -DLOAD_TWICE -g -fsanitize=address,undefined" $mode --tables-file=t.tables plain.l
	build ref "" $mode plain.l
	./ref <input >want.txt
	expect_output "second load${mode}" scan t.tables
done

# The default file name takes the prefix.
rm -f lex.zz.tables
"$vorn" -Pzz --tables-file -o scan.c plain.l 2>err.txt || fail "--tables-file: $(cat err.txt)"
[ -s lex.zz.tables ] || fail "no lex.zz.tables"

# Verification: the unchanged file passes, another specification's fails.
build ref "" plain.l
./ref <input >want.txt
sed 's/\[0-9\]+\t\tprintf("n/[0-9]+x\t\tprintf("n/' plain.l >other.l
for mode in "" -Cf -CF; do
	build verify -DLOAD_TABLES $mode --tables-file=t.tables --tables-verify plain.l
	expect_output "verify${mode}" verify t.tables
	"$vorn" $mode --tables-file=other.tables -o other.c other.l 2>err.txt || fail "other: $(cat err.txt)"
	expect_refusal "verify${mode} other" verify other.tables "tables verification failed at"
done
"$vorn" --tables-file=other.tables -o other.c other.l 2>err.txt || fail "other: $(cat err.txt)"

# The same through %option lines.
sed 's/^%option noyywrap /%option noyywrap tables-file="opt.tables" /' plain.l >opt.l
build scan -DLOAD_TABLES opt.l
[ -s opt.tables ] || fail "%option tables-file wrote no opt.tables"
grep -q 'yy_accept = YY_NULLPTR;' scan.c || fail "%option tables-file: tables still compiled in"
expect_output "%option tables-file" scan opt.tables
sed 's/^%option noyywrap /%option noyywrap tables-verify /' opt.l >optv.l
build scan -DLOAD_TABLES optv.l
grep -q 'yy_accept = YY_NULLPTR;' scan.c && fail "%option tables-verify: tables not compiled in"
expect_output "%option tables-verify" scan opt.tables
expect_refusal "%option tables-verify other" scan other.tables "tables verification failed at"

# Header sizes: the loader takes 16 to 1024 bytes.
build scan -DLOAD_TABLES --tables-file=t.tables plain.l
./kit rehead t.tables h1024.tables 1024 && expect_output "header 1024" scan h1024.tables
for size in 15 1025; do
	./kit rehead t.tables h.tables $size
	expect_refusal "header $size" scan h.tables "insane header size detected"
done
# 16 bytes leave room for no name, so no set carries the scanner's name
./kit rehead t.tables h.tables 16
expect_refusal "header 16" scan h.tables "could not load the tables"
grep -q insane run.err && fail "header 16 taken for insane"

# Two table sets in one file: each scanner finds its own.
build zscan -DLOAD_TABLES -Pzz --tables-file=z.tables plain.l
cat t.tables z.tables >yz.tables
cat z.tables t.tables >zy.tables
for both in yz.tables zy.tables; do
	expect_output "yy from $both" scan $both
	expect_output "zz from $both" zscan $both
done
expect_refusal "yy from zz only" scan z.tables "could not load the tables"
exit 0
