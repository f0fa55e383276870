#!/usr/bin/env bash
# The warning about a UTF-8 character inside [...] without %option utf8 is
# for the mistake only: no specification of the tree draws it (the cases,
# the examples, the benchmarks, the fuzz targets), nor do escapes, single
# 8-bit bytes or a utf8 specification; a multi-byte character does.
# usage: class_warning_specs.sh VORN WORKDIR
set -u
vorn=$1 work=$2
src=${VORN_SOURCE_DIR:?}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
. "$src/tests/e2e/lib/case_matrix.sh"
warning='inside \[\.\.\.\] is [0-9] bytes of UTF-8'
failures=0

# warns FILE: 0 when vorn warns about a class of FILE.
warns() {
	"$vorn" -t "$1" 2>&1 >/dev/null | grep -q "$warning"
}

specs=()
for f in "$src"/examples/*/*.l "$src"/bench/*.l "$src"/tests/fuzz/specs/*.l \
	"$src"/tests/e2e/outside/*.l "$src"/tests/e2e/lib/*.l; do
	[ -f "$f" ] && specs+=("$f")
done
for c in "$src"/tests/e2e/cases/*.case; do
	name=$(basename "$c" .case)
	[ "$name" = utf8_class_warning ] && continue  # the case of the warning itself
	mkdir -p "case.$name" && (cd "case.$name" && split_case "$c")
	[ -f "case.$name/spec.l" ] && specs+=("$work/case.$name/spec.l")
done
for f in "${specs[@]}"; do
	if warns "$f"; then
		echo "warns about a class: $f"
		failures=$((failures + 1))
	fi
done
[ ${#specs[@]} -gt 60 ] || { echo "only ${#specs[@]} specifications found"; failures=$((failures + 1)); }

# check WANT TEXT: the one-rule specification TEXT warns (1) or not (0).
check() {
	printf '%b' "$2" >one.l
	if warns one.l; then got=1; else got=0; fi
	[ "$got" = "$1" ] || { echo "warning $got, expected $1, for: $2"; failures=$((failures + 1)); }
}
check 0 '%%%%\n[\\xc3\\xa9]\t;\n'                # escapes of the bytes
check 0 '%%%%\n[\351\350a]\t;\n'                 # 8-bit bytes that begin no UTF-8 character
check 0 '%%%%\n[\303x]\t;\n'                     # a lead byte alone
check 0 '%option utf8\n%%%%\n[\303\251a]\t;\n'   # the character, in a utf8 specification
check 0 '%%%%\n\303\251+\t;\n'                   # outside brackets
check 1 '%%%%\n[a\303\251]\t;\n'
check 1 '%%%%\n[^\342\202\254]\t;\n'
check 1 '%%%%\n[x-z\360\237\230\200]\t;\n'

[ $failures -eq 0 ] && echo ok || exit 1
