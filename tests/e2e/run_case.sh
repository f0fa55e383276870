#!/usr/bin/env bash
# Runs one end-to-end case: see README.md beside this script for the format.
# usage: run_case.sh VORN CASE WORKDIR
set -u
vorn=$1 case_file=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" || exit 2
cd "$work" || exit 2

. "$here/lib/case_matrix.sh"
split_case "$case_file"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

CC=${CC:-gcc}
CXX=${CXX:-g++}
CLANG=${CLANG:-clang}
warn_flags="-Wall -Wextra -Werror"
cflags=$(cat cflags 2>/dev/null || true)
options=$(cat options 2>/dev/null || true)

# The case's expected vorn failure: check status and stderr, compile nothing.
if [ -f status ]; then
	"$vorn" $options spec.l >out.c 2>stderr.got
	got=$?
	want=$(cat status)
	[ "$got" = "$want" ] || fail "vorn exit status $got, expected $want"
	if [ -f stderr ]; then
		# Every expected line must appear in what vorn printed.
		while IFS= read -r line; do
			line=${line//FILE/spec.l}
			grep -qxF -- "$line" stderr.got || fail "stderr lacks: $line"
		done <stderr
		[ $failures -eq 0 ] || cat stderr.got
	fi
	[ $failures -eq 0 ] && echo "ok" || exit 1
	exit 0
fi

modes=$(case_modes)
variants=$(case_variants)

write_driver() { # $1 = prefix, $2 = kind (plain, reentrant, header)
	local p=$1
	case $2 in
	plain)   printf 'extern int %slex(void);\nint main(void) { while (%slex() != 0) { } return 0; }\n' "$p" "$p" ;;
	header)  printf '#include "scan.h"\nint main(void) { while (%slex() != 0) { } %slex_destroy(); return 0; }\n' "$p" "$p" ;;
	reentrant) printf '#include <stddef.h>\ntypedef void *yyscan_t;\nextern int %slex_init(yyscan_t *);\nextern int %slex(yyscan_t);\nextern int %slex_destroy(yyscan_t);\nint main(void) { yyscan_t s = NULL; if (%slex_init(&s)) return 3; while (%slex(s) != 0) { } %slex_destroy(s); return 0; }\n' "$p" "$p" "$p" "$p" "$p" "$p" ;;
	cxx)     printf '#include <iostream>\n#include <VornLexer.h>\nint main() { yyVornLexer lexer(&std::cin, &std::cout); while (lexer.yylex() != 0) { } return 0; }\n' ;;
	esac
}

# generate_only TAG VORN-OPTIONS: with VORN_E2E_REFERENCE naming another
# build of vorn (the sanitizer run does this), the vorn under test must write
# exactly the files the reference writes; the scanner is then the one the
# plain run compiled and ran already, so nothing is compiled.
generate_only() {
	local tag=$1 vopts=$2 dir="run.$tag"
	mkdir -p "$dir" "$dir.ref"
	( cd "$dir" && "$vorn" $options $vopts -o scan.c ../spec.l 2>vorn.err ) ||
		{ fail "$tag: vorn failed: $(head -c 2000 "$dir/vorn.err")"; return; }
	( cd "$dir.ref" && "$VORN_E2E_REFERENCE" $options $vopts -o scan.c ../spec.l 2>vorn.err ) ||
		{ fail "$tag: reference vorn failed"; return; }
	diff -r "$dir" "$dir.ref" >"$dir.diff" || fail "$tag: output differs from the reference vorn's: $(head -c 2000 "$dir.diff")"
}

# run_one TAG VORN-OPTIONS COMPILER LANG DRIVER-KIND PREFIX
run_one() {
	local tag=$1 vopts=$2 compiler=$3 lang=$4 kind=$5 pfx=$6
	local dir="run.$tag"
	if [ -n "${VORN_E2E_REFERENCE:-}" ]; then
		generate_only "$tag" "$vopts"
		return
	fi
	mkdir -p "$dir"
	( cd "$dir" || exit 2
	  if ! "$vorn" $options $vopts -o scan.c ../spec.l 2>vorn.err; then
		echo "vorn failed"; cat vorn.err; exit 1
	  fi
	  local drv=""
	  if [ "$driver" = harness ]; then
		write_driver "$pfx" "$kind" >driver.$lang
		drv="-x none driver.$lang"
	  fi
	  local srcflag=""
	  [ "$lang" = cc ] && srcflag="-x c++"
	  local inc="-I$VORN_SOURCE_DIR/include -I."
	  if ! $compiler $warn_flags $cflags $inc $srcflag scan.c $drv -o scanner 2>cc.err; then
		echo "compile failed ($compiler)"; head -40 cc.err; exit 1
	  fi
	  ./scanner <../input >out.txt 2>run.err
	  local st=$?
	  # Without the default rule the first unmatched character ends the
	  # scan: what was printed before is the start of the expected output.
	  if [ "$tag" = jam ]; then
		[ "$st" = 2 ] || { echo "scanner exit status $st, expected the jam (2)"; exit 1; }
		grep -qxF "vorn scanner jammed" run.err || { echo "no jam message"; cat run.err; exit 1; }
		cmp -s -n "$(stat -c %s out.txt)" out.txt ../output || {
			echo "output before the jam differs"; diff -u ../output out.txt | head -40; exit 1; }
		exit 0
	  fi
	  if [ "$st" != "$want_status" ]; then
		echo "scanner exit status $st, expected $want_status"; cat run.err; exit 1
	  fi
	  # The trace of -d goes to standard error, never into the output.
	  if [ "$tag" = debug ] && ! grep -q '^--' run.err; then
		echo "no debug trace on standard error"; exit 1
	  fi
	  if ! cmp -s ../output out.txt; then
		echo "output differs"; diff -u ../output out.txt | head -40; exit 1
	  fi
	  # Generation is deterministic: a second run writes the same bytes.
	  "$vorn" $options $vopts -o scan2.c ../spec.l 2>/dev/null
	  sed 's/scan2\.c/scan.c/g' scan2.c | cmp -s - scan.c || { echo "output not deterministic"; exit 1; }
	) >"$dir.log" 2>&1 || fail "$tag: $(head -c 2000 "$dir.log")"
}

touch input output
# Input with bytes a text section cannot hold (NUL, no final newline).
[ -f input-printf ] && printf "$(cat input-printf)" >input
want_status=$(cat scanner-status 2>/dev/null || echo 0)
driver=$(cat driver 2>/dev/null || echo harness)
: "${VORN_SOURCE_DIR:=$(cd "$(dirname "$case_file")/../../.." && pwd)}"
# The uncompressed mode the case allows, for the variants' second run.
full_mode=""
for m in -Cf -CF -Cfe -CFe; do
	case " $modes " in *" $m "*) full_mode=$m; break ;; esac
done
for v in $variants; do
	case $v in
	c)
		for m in $modes; do
			[ "$m" = default ] && mo="" || mo=$m
			run_one "c$m" "$mo" "$CC -std=c99" c plain yy
		done ;;
	cxx-compile) run_one cxx-compile "" "$CXX -std=c++17" cc plain yy ;;
	clang)     run_one clang "" "$CLANG -std=c11" c plain yy
	           [ -n "$full_mode" ] && run_one "clang$full_mode" "$full_mode" "$CLANG -std=c11" c plain yy ;;
	reentrant) run_one reentrant "-R" "$CC -std=c99" c reentrant yy
	           [ -n "$full_mode" ] && run_one "reentrant$full_mode" "-R $full_mode" "$CC -std=c99" c reentrant yy ;;
	prefix)    run_one prefix "-P vt" "$CC -std=c99" c plain vt ;;
	header)    run_one header "--header-file=scan.h" "$CC -std=c99" c header yy ;;
	array)     run_one array "--array" "$CC -std=c99" c plain yy ;;
	lineno)    run_one lineno "--yylineno" "$CC -std=c99" c plain yy ;;
	debug)     run_one debug "-d" "$CC -std=c99" c plain yy ;;
	nodefault) run_one nodefault "-s" "$CC -std=c99" c plain yy ;;
	jam)       run_one jam "-s" "$CC -std=c99" c plain yy ;;
	cxx)       run_one cxx "-+" "$CXX -std=c++17" cc cxx yy
	           [ -n "$full_mode" ] && run_one "cxx$full_mode" "-+ $full_mode" "$CXX -std=c++17" cc cxx yy ;;
	*) fail "unknown variant $v" ;;
	esac
done

if [ $failures -ne 0 ]; then
	echo "$failures run(s) failed"
	exit 1
fi
echo ok
