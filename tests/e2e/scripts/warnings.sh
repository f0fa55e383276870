#!/usr/bin/env bash
# The scanners of every end-to-end case compile without a single warning
# under -Wall -Wextra -Werror, in every variant the case runs in, with gcc
# and clang, as C (c99, c11, c17) and as C++ (c++11, c++17, c++20).  Each
# scanner is compiled once: the compiler and the standard rotate over the
# cases, so that each variant meets every pair over the suite.
# The stricter warnings below must not fire on the generated code either;
# the cases' own actions and user code (placed at "spec.l" lines by the
# #line directives) are exempt from them, since they are written as C.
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
strict_c="-Wpedantic -Wshadow -Wundef -Wcast-qual"
strict_cxx="$strict_c -Wold-style-cast -Wzero-as-null-pointer-constant"
strict_gxx="$strict_cxx -Wuseless-cast"
# The stricter warnings stay warnings, so that those in the cases' code can
# be told apart from those in the generated code.
lenient="-Wno-error=pedantic -Wno-error=shadow -Wno-error=undef -Wno-error=cast-qual"
lenient_cxx="$lenient -Wno-error=old-style-cast -Wno-error=zero-as-null-pointer-constant"

# scanner_variants: "tag|vorn options|language" for each variant the case
# in the current directory allows; a language c scanner may also be
# compiled as C++.
scanner_variants() {
	local v modes variants driver
	modes=" $(case_modes) " variants=" $(case_variants) "
	driver=$(cat driver 2>/dev/null || echo harness)
	for v in $variants; do
		case $v in
		c)         echo "plain||c"
		           case $modes in *" -Cf "*) echo "full|-Cf|c" ;; esac
		           case $modes in *" -CF "*) echo "fast|-CF|c" ;; esac
		           case $modes in *" --direct "*) echo "direct|--direct|c" ;; esac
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

# compile_command DIR LANG K: the one compile of the scanner in DIR for the
# K-th case: the compiler (gcc, clang, g++ or clang++; C++ only for a C++
# scanner) and then the standard rotate with K.  gcc compiles fully (it
# reports unused functions only then), optimised for the plain variant so
# that the flow-based warnings run too; clang checks the syntax, which is
# enough for all of its warnings.
compile_command() {
	local dir=$1 lang=$2 k=$3 tag=${1##*/} pick std cmd
	if [ "$lang" = c ]; then pick=$((k % 4)) std=$((k / 4 % 3))
	else pick=$((2 + k % 2)) std=$((k / 2 % 3)); fi
	case $pick in
	0) cmd="gcc -std=${c_stds[$std]} $strict_c $lenient -c -o gcc.o"
	   [ "$tag" = plain ] && cmd="$cmd -O2" ;;
	1) cmd="clang -std=${c_stds[$std]} $strict_c $lenient -fsyntax-only" ;;
	2) cmd="g++ -std=${cxx_stds[$std]} $strict_gxx $lenient_cxx -Wno-error=useless-cast -x c++ -c -o gxx.o" ;;
	3) cmd="clang++ -std=${cxx_stds[$std]} $strict_cxx $lenient_cxx -x c++ -fsyntax-only" ;;
	esac
	echo "cd $dir && $cmd $flags scan.c"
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
		compile_command "$dir" "$lang" $k | sed "s|\$| $cflags|"
	done < <(scanner_variants) >>"$work/commands" || exit 1
done

# generated_warnings: the warnings of a compiler's output that belong to the
# generated scanner, its header or VornLexer.h.  The first macro note after a warning can
# move it: gcc places a cast such as "(int) yyleng" in an action at the
# definition of yyleng (a macro in some variants), which is the action's
# warning; clang places a warning inside a macro at the macro's use, so a
# warning in an action that is noted as coming from a macro of the scanner
# is the scanner's, and one in the scanner from a macro of the
# specification (a user's YY_INPUT) is the specification's.
export generated_warnings='
	function settle() { if (pending != "") print pending; pending = "" }
	function in_scanner(line) { return line ~ /(scan[.][ch]|VornLexer[.]h):[0-9]+:[0-9]+: (warning|note):/ }
	/ warning: / { settle(); warning = $0; noted = 0; if (in_scanner($0)) pending = $0; next }
	/ note: in expansion of macro / {
		if (!noted && $0 ~ /macro [^a-z_]*(yyleng|yytext|yyin|yyout|yylineno|yycolumn|yyextra|yylval|yylloc|yy_vorn_debug)[^a-z_]/)
			pending = ""
		noted = 1; next }
	/ note: expanded from macro / {
		if (!noted) pending = in_scanner($0) ? warning : ""
		noted = 1; next }
	END { settle() }'

# Run the compiles two at a time; report every command that failed, or
# whose output has a warning that belongs to the generated code.
status=0
tr '\n' '\0' <"$work/commands" |
	xargs -0 -P 2 -I{} bash -c 'out=$({} 2>&1) || { printf "FAIL: %s\n%s\n" "{}" "$out"; exit 0; }
		gen=$(printf "%s\n" "$out" | awk "$generated_warnings")
		[ -n "$gen" ] && printf "FAIL: %s\n%s\n" "{}" "$gen"; exit 0' >"$work/failures"
if [ -s "$work/failures" ]; then
	head -100 "$work/failures"
	status=1
fi
[ $status -eq 0 ] && echo "ok: $(wc -l <"$work/commands") compiles"
exit $status
