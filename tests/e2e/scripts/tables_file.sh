#!/usr/bin/env bash
# --tables-file: in every table mode the scanner that loads its tables from
# the file prints the same as the scanner with the tables compiled in, also
# under --tables-verify (tables in both places, compared while loading) and
# -d (the rule-line table stays in the source).  The declarations of a
# file-only scanner are null pointers.  A C++ scanner class loads its
# tables through a member and frees them with yytables_destroy: compressed and
# full tables, loaded and verified (the first under ASan).  Every scanner
# compiles without warnings, also under the stricter flags of warnings.sh.
# The main of %option main loads the file itself.
# usage: tables_file.sh VORN WORKDIR
set -u
vorn=$1 work=$2
lib=$(cd "$(dirname "$0")/../lib" && pwd)
fail() { echo "tables_file: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
CC=${CC:-gcc}
# The loader compiles as cleanly as the rest of the scanner.
strict="-Wpedantic -Wshadow -Wundef -Wcast-qual"
strict_cxx="-Wold-style-cast -Wzero-as-null-pointer-constant -Wuseless-cast"

cp "$lib/tables_fixture.l" spec.l
printf '# hi\nabc9 "q w"\n x\0y 12\n' >input

# the reference: tables compiled in, no loader
"$vorn" -o plain.c spec.l 2>err.txt || fail "vorn failed: $(cat err.txt)"
$CC -o plain plain.c || fail "reference does not compile"
./plain <input >want.txt || fail "reference scanner failed"

for mode in "" -Cf -CF -C -Ce -Cm -Cfe -CFe -Ca -I -B; do
	for extra in "" --tables-verify -d; do
		tag="${mode:-default}${extra}"
		rm -f scan.c lex.yy.tables
		"$vorn" $mode $extra --tables-file=lex.yy.tables -o scan.c spec.l 2>err.txt ||
			fail "$tag: vorn failed: $(cat err.txt)"
		[ -s lex.yy.tables ] || fail "$tag: no tables file"
		if [ -z "$extra" ]; then
			grep -q 'yy_accept = YY_NULLPTR;\|yy_transition = YY_NULLPTR;' scan.c ||
				fail "$tag: tables not declared as null pointers"
		fi
		$CC -Wall -Wextra -Wno-unused-function $strict -Werror -DLOAD_TABLES -o scan scan.c 2>cc.txt ||
			fail "$tag: compile failed: $(head -20 cc.txt)"
		./scan lex.yy.tables <input >got.txt 2>run.err || fail "$tag: scanner failed: $(cat run.err)"
		cmp -s want.txt got.txt || fail "$tag: output differs: $(diff want.txt got.txt | head -20)"
	done
done

inc="-I${VORN_SOURCE_DIR:-$(cd "$lib/../../.." && pwd)}/include"
for run in "" "-Cf" "--tables-verify"; do
	tag="c++${run:- default}"
	rm -f scan.cc lex.yy.tables
	"$vorn" -+ $run --tables-file=lex.yy.tables -o scan.cc spec.l 2>err.txt ||
		fail "$tag: vorn failed: $(cat err.txt)"
	# The sanitizers triple the compile time: once is enough.
	san=""
	[ -z "$run" ] && san="-fsanitize=address,undefined -fno-sanitize-recover=all"
	${CXX:-g++} -Wall -Wextra -Werror $strict $strict_cxx $san $inc -DLOAD_TABLES -o scan scan.cc 2>cc.txt ||
		fail "$tag: compile failed: $(head -20 cc.txt)"
	./scan lex.yy.tables <input >got.txt 2>run.err || fail "$tag: scanner failed: $(cat run.err)"
	cmp -s want.txt got.txt || fail "$tag: output differs: $(diff want.txt got.txt | head -20)"
done

# The main of %option main loads the tables file under the name the run
# gave it, and says so when it cannot (here: run from another directory).
printf '%%option main\n%%%%\n[a-z]+\tprintf("w(%%s)", yytext);\n' >main.l
"$vorn" --tables-file=main.tables -o main.c main.l 2>err.txt || fail "main: vorn failed: $(cat err.txt)"
$CC -Wall -Wextra -Werror -o main main.c 2>cc.txt || fail "main: compile failed: $(head -20 cc.txt)"
[ "$(echo 'ab cd' | ./main)" = "w(ab) w(cd)" ] || fail "main: wrong output"
mkdir -p elsewhere
( cd elsewhere && echo ab | ../main >out.txt 2>err.txt; echo $? >status )
[ "$(cat elsewhere/status)" = 1 ] && grep -qx 'cannot open the tables file main.tables' elsewhere/err.txt ||
	fail "main without its tables file: status $(cat elsewhere/status), $(cat elsewhere/err.txt)"
exit 0
