#!/bin/sh
# The three programs print what their scanners found.
set -e
test "$(printf '1+2*3\n7-4\n' | ./calc | tr '\n' ' ')" = "7 3 "
test "$(printf 'ab 12 cd\n' | ./words | tr '\n' ' ')" = "word ab word cd "
test "$(printf 'x12y\n' | ./tag)" = "x<12>y"
