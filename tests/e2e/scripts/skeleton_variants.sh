#!/usr/bin/env bash
# The built-in skeleton in every variant vorn accepts (C, reentrant or not,
# bison bridge or not, tables file or not; C++ with or without a tables
# file): vorn succeeds without an internal error, the m4 stage leaves no m4
# name in the scanner or the header, and the scanner compiles (a C++ one
# compiled as C fails with a plain sentence).  The C++ combinations the option checks
# refuse are refused; the skeleton processor itself is run on those by the
# unit tests.
set -u
vorn=$1 work=$2
inc="-I${VORN_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}/include"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >spec.l <<'SPEC'
%{
#ifdef YY_TYPEDEF_YY_SCANNER_T
#define PUSH(s) yy_push_state(s, yyscanner)
#define POP() yy_pop_state(yyscanner)
#else
#define PUSH(s) yy_push_state(s)
#define POP() yy_pop_state()
#endif
%}
%option noyywrap stack
%x COMMENT
%%
"/*"		PUSH(COMMENT);
<COMMENT>"*/"	POP();
<COMMENT>.|\n	;
[a-z]+		return 1;
.|\n		;
SPEC

# check NAME OUT VORN-OPTIONS...
check() {
	local name=$1 out=$2
	shift 2
	mkdir -p "$name" && cd "$name" || exit 2
	if ! "$vorn" "$@" --header-file=scan.h -o "$out" ../spec.l 2>vorn.err; then
		fail "$name: vorn failed: $(head -5 vorn.err)"
	else
		! grep -q 'peek attempt' vorn.err || fail "$name: $(cat vorn.err)"
		for f in "$out" scan.h; do
			[ -s "$f" ] || fail "$name: $f missing"
			! grep -n 'M4_\|m4_' "$f" >m4.left || fail "$name: m4 names left in $f: $(head -3 m4.left)"
		done
		case $out in
		*.cc) compile="g++ -std=c++17 $inc" ;;
		*)    compile="gcc -std=c99 -DYYSTYPE=int -DYYLTYPE=int" ;;
		esac
		$compile -Wall -c "$out" -o scan.o 2>cc.err ||
			fail "$name: scanner does not compile: $(head -5 cc.err)"
	fi
	cd ..
}

for r in "" -R; do
	for b in "" --bison-bridge --bison-locations; do
		for t in "" --tables-file=scan.tables; do
			check "c$r$b${t:+-tables}" scan.c $r $b $t
		done
	done
done
check cxx scan.cc -+
check cxx-tables scan.cc -+ --tables-file=scan.tables
# other switches the skeleton and the m4 stage act on
check prefix-lineno scan.c -P foo --yylineno
check reentrant-array scan.c -R --array --yylineno
check debug-all scan.c -d -R --bison-locations --tables-file=scan.tables
check old-style scan.c --noansi-definitions --noansi-prototypes
check cxx-prefix scan.cc -+ -P foo --yylineno -d

# A C++ scanner compiled as C says so in its first error, before a C++
# header is missed.
gcc -x c -c cxx/scan.cc -o cxx/as-c.o 2>cxx/as-c.err && fail "cxx: compiles as C"
grep -m1 'error' cxx/as-c.err | grep -qF 'this scanner was generated as C++ (-+ or %option c++): compile it as C++' ||
	fail "cxx compiled as C: $(head -3 cxx/as-c.err)"

for refused in -R --bison-bridge; do
	"$vorn" -+ $refused -o x.cc spec.l >/dev/null 2>err.txt && fail "-+ $refused accepted"
	! grep -q 'peek attempt' err.txt || fail "-+ $refused: $(cat err.txt)"
done

[ $failures -eq 0 ] || exit 1
echo ok
