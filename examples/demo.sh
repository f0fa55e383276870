#!/usr/bin/env bash
# The demo: vorn generates a word counter from examples/wordcount/wc.l, the
# system C compiler builds it, and it counts the words of a sample text.
set -eu
vorn=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=${CC:-cc}

echo "== vorn --version"
"$vorn" --version
echo
echo "== vorn -o wc.c examples/wordcount/wc.l"
"$vorn" -o "$work/wc.c" "$here/wordcount/wc.l"
echo "wrote $(wc -l <"$work/wc.c") lines of C"
echo
echo "== $cc -o wc wc.c"
"$cc" -O2 -o "$work/wc" "$work/wc.c"
echo
echo "== ./wc < examples/wordcount/sample.txt"
cat "$here/wordcount/sample.txt"
echo "--"
"$work/wc" <"$here/wordcount/sample.txt"
echo
echo "(wc(1) says:$(wc <"$here/wordcount/sample.txt"))"
