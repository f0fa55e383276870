#!/usr/bin/env bash
# A generated header compiles on its own, included by a file that includes
# nothing else, as C and as C++ (C++ scanners: as C++), without warnings.
# It only declares: a file that includes it defines no symbol, so that any
# number of files may include it.
# Its start conditions are visible under YY_HEADER_EXPORT_START_CONDITIONS
# with their numbers, and absent otherwise.
set -u
vorn=$1 work=$2
inc="-I${VORN_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}/include"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >spec.l <<'SPEC'
%option noyywrap
%x COMMENT
%s STRING
%%
<COMMENT>"*/"	BEGIN(INITIAL);
"/*"		BEGIN(COMMENT);
[a-z]+		return 1;
<*>.|\n		;
SPEC

cat >exported.in <<'SRC'
#define YY_HEADER_EXPORT_START_CONDITIONS
#include "scan.h"
#if !defined(INITIAL) || !defined(COMMENT) || !defined(STRING)
#error start conditions not exported
#endif
#if INITIAL != 0 || COMMENT != 1 || STRING != 2
#error start conditions numbered wrongly
#endif
SRC

cat >hidden.in <<'SRC'
#include "scan.h"
#if defined(INITIAL) || defined(COMMENT) || defined(STRING)
#error start conditions visible without YY_HEADER_EXPORT_START_CONDITIONS
#endif
SRC

# check NAME LANGUAGES VORN-OPTIONS...: LANGUAGES is "c cc" or "cc"; the
# files compiled are $kinds, by default all three
check() {
	local name=$1 langs=$2
	shift 2
	mkdir -p "$name" && cd "$name" || exit 2
	if ! "$vorn" "$@" --header-file=scan.h -o scan.out ../spec.l 2>vorn.err; then
		fail "$name: vorn failed: $(head -5 vorn.err)"
		cd .. && return
	fi
	for lang in $langs; do
		local cc="gcc -std=c99"
		[ "$lang" = cc ] && cc="g++ -std=c++17"
		rm -f only.o defined.txt
		for kind in ${kinds:-only exported hidden}; do
			if [ $kind = only ]; then
				echo '#include "scan.h"' >$kind.$lang
			else
				cp ../$kind.in $kind.$lang
			fi
			$cc -Wall -Wextra -Werror -DYYSTYPE=int $inc -c $kind.$lang -o $kind.o 2>cc.err ||
				fail "$name: $kind.$lang: $(head -5 cc.err)"
		done
		# Weak and unique symbols are merged at link time.
		[ -f only.o ] && nm -gC --defined-only only.o | grep -v ' [VWu] ' >defined.txt
		[ -s defined.txt ] && fail "$name: the header defines $(head -3 defined.txt) ($lang)"
	done
	cd ..
}

check c "c cc"
check reentrant "c cc" -R
check bison "c cc" -R --bison-bridge
check prefix "c cc" -P foo
check lineno "c cc" --yylineno
check cxx cc -+
# Combinations that add only definitions to check for: one file is enough.
kinds=only check cxx-yyclass cc -+ --yyclass=Foo
kinds=only check cxx-tables cc -+ --tables-file=scan.tables
check cxx-prefix cc -+ -P foo

[ $failures -eq 0 ] || exit 1
echo ok
