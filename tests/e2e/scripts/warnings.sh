#!/usr/bin/env bash
# The scanners of every end-to-end case compile without a single warning
# under -Wall -Wextra -Werror, in every variant the case runs in, with gcc
# and clang, as C (c99, c11, c17) and as C++ (c++11, c++17, c++20).  The
# compiler and the standard rotate over the cases so that each variant meets
# each pair while the number of compiles stays small.
# usage: warnings.sh VORN WORKDIR
set -u
vorn=$1 work=$2
here=$(cd "$(dirname "$0")/.." && pwd)
: "${VORN_SOURCE_DIR:=$(cd "$here/../.." && pwd)}"
. "$here/lib/case_matrix.sh"
rm -rf "$work" && mkdir -p "$work" || exit 2

c_stds=(c99 c11 c17)
cxx_stds=(c++11 c++17 c++20)
# The bison bridge variants need a semantic value type; the others ignore it.
flags="-Wall -Wextra -Werror -DYYSTYPE=int -I$VORN_SOURCE_DIR/include -I."

# scanner_variants: "tag|vorn options|language" for each variant the case
# in the current directory allows; language c scanners are also compiled
# as C++.
scanner_variants() {
	local v modes variants driver
	modes=" $(case_modes) " variants=" $(case_variants) "
	driver=$(cat driver 2>/dev/null || echo harness)
	for v in $variants; do
		case $v in
		c)         echo "plain||c"
		           case $modes in *" -Cf "*) echo "full|-Cf|c" ;; esac
		           case $modes in *" -CF "*) echo "fast|-CF|c" ;; esac
		           # The bison bridge's yylex takes the semantic value, so
		           # the case must not call yylex itself.
		           [ "$driver" = harness ] && echo "bison|--bison-bridge|c" ;;
		reentrant) echo "reentrant|-R|c"
		           [ "$driver" = harness ] && echo "bison-reentrant|-R --bison-bridge|c" ;;
		cxx)       echo "cxx|-+|cc" ;;
		prefix)    echo "prefix|-P vt|c" ;;
		header)    echo "header|--header-file=scan.h|c" ;;
		array)     echo "array|--array|c" ;;
		lineno)    echo "lineno|--yylineno|c" ;;
		debug)     echo "debug|-d|c" ;;
		esac
	done
}

# compile_commands DIR LANG K: the compiles of the scanner in DIR for the
# K-th case: one C compile (language c only) and one C++ compile, with gcc
# or clang and the standard chosen by K.  gcc compiles fully (it reports
# unused functions only then), optimised for the plain variant so that the
# flow-based warnings run too; clang checks the syntax, which is enough for
# all of its warnings.
compile_commands() {
	local dir=$1 lang=$2 k=$3 tag=${1##*/}
	local cstd=${c_stds[$((k % 3))]} xstd=${cxx_stds[$((k % 3))]}
	local gcc_c="gcc -std=$cstd -c -o gcc.o" gcc_cxx="g++ -std=$xstd -c -o gxx.o"
	local clang_c="clang -std=$cstd -fsyntax-only" clang_cxx="clang++ -std=$xstd -fsyntax-only"
	[ "$tag" = plain ] && gcc_c="$gcc_c -O2"
	local c_cmd=$gcc_c cxx_cmd=$clang_cxx
	if [ $((k / 3 % 2)) -eq 1 ]; then c_cmd=$clang_c cxx_cmd=$gcc_cxx; fi
	[ "$lang" = c ] && echo "cd $dir && $c_cmd $flags scan.c"
	echo "cd $dir && $cxx_cmd $flags -x c++ scan.c"
}

k=0
for case_file in "$here"/cases/*.case; do
	name=$(basename "$case_file" .case)
	mkdir -p "$work/$name" && cd "$work/$name" || exit 2
	split_case "$case_file"
	[ -f status ] && continue
	k=$((k + 1))
	options=$(cat options 2>/dev/null || true)
	cflags=$(cat cflags 2>/dev/null || true)
	while IFS='|' read -r tag vopts lang; do
		dir="$work/$name/$tag"
		mkdir -p "$dir"
		if ! "$vorn" $options $vopts -o "$dir/scan.c" spec.l </dev/null 2>"$dir/vorn.err"; then
			echo "FAIL: $name $tag: vorn failed" >&2; cat "$dir/vorn.err" >&2
			exit 1
		fi
		compile_commands "$dir" "$lang" $k | sed "s|\$| $cflags|"
	done < <(scanner_variants) >>"$work/commands" || exit 1
done

# Run the compiles two at a time; report every command that warned.
status=0
tr '\n' '\0' <"$work/commands" |
	xargs -0 -P 2 -I{} bash -c 'out=$({} 2>&1) || printf "FAIL: %s\n%s\n" "{}" "$out"' >"$work/failures"
if [ -s "$work/failures" ]; then
	head -100 "$work/failures"
	status=1
fi
[ $status -eq 0 ] && echo "ok: $(wc -l <"$work/commands") compiles"
exit $status
