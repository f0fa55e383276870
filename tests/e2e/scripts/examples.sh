#!/usr/bin/env bash
# Builds and runs every example: the word counter, the reentrant scanner, the
# C++ scanner class and the bison calculator, and checks what each prints.
# usage: examples.sh VORN WORKDIR
set -eu
vorn=$1 work=$2
ex=$VORN_SOURCE_DIR/examples
rm -rf "$work" && mkdir -p "$work" && cd "$work"
cc=${CC:-gcc} cxx=${CXX:-g++}
flags="-Wall -Wextra"

"$vorn" -o wc.c "$ex/wordcount/wc.l"
$cc $flags -o wc wc.c
got=$(./wc <"$ex/wordcount/sample.txt" | tr -s ' ')
want=$(wc <"$ex/wordcount/sample.txt" | tr -s ' ')
[ "$got" = "$want" ] || { echo "wordcount: got '$got', want '$want'"; exit 1; }

"$vorn" -o tokens.c "$ex/reentrant/tokens.l"
$cc $flags -o tokens tokens.c
./tokens | diff -u "$ex/reentrant/expected.txt" - || { echo "reentrant example differs"; exit 1; }

"$vorn" -o words.cc "$ex/cxx/words.ll"
$cxx $flags -I"$VORN_SOURCE_DIR/include" -o words words.cc
./words <"$ex/cxx/input.txt" | diff -u "$ex/cxx/expected.txt" - || { echo "C++ example differs"; exit 1; }

bison -d -o calc.tab.c "$ex/calc/calc.y"
"$vorn" --bison-bridge --bison-locations --header-file=calc-scan.h -o calc-scan.c "$ex/calc/calc.l"
[ -f calc-scan.h ] || { echo "calculator header not written"; exit 1; }
$cc -std=c11 $flags -I. -o calc calc.tab.c calc-scan.c
./calc <"$ex/calc/input.txt" | diff -u "$ex/calc/expected.txt" - || { echo "calculator differs"; exit 1; }
# The same parser over a direct-coded scanner.
"$vorn" --direct --bison-bridge --bison-locations --header-file=calc-scan.h -o calc-scan.c "$ex/calc/calc.l"
$cc -std=c11 $flags -I. -o calc calc.tab.c calc-scan.c
./calc <"$ex/calc/input.txt" | diff -u "$ex/calc/expected.txt" - || { echo "calculator with --direct differs"; exit 1; }
echo ok
