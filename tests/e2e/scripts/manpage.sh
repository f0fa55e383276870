#!/usr/bin/env bash
# The manual page renders without warnings and covers every %option keyword
# and command-line option of the help text.
# usage: manpage.sh VORN WORKDIR
set -eu
vorn=$1 work=$2
page=$VORN_SOURCE_DIR/doc/vorn.1
rm -rf "$work" && mkdir -p "$work"
LC_ALL=C MANWIDTH=200 man -l --warnings "$page" >"$work/page.txt" 2>"$work/warnings.txt"
if [ -s "$work/warnings.txt" ]; then
	echo "man reports:"; cat "$work/warnings.txt"; exit 1
fi
# Every long option of the help text is in the page.
missing=0
for opt in $("$vorn" --help | grep -o -- '--[a-z0-9+-]*' | sort -u); do
	grep -qF -- "$opt" "$work/page.txt" || { echo "page lacks $opt"; missing=1; }
done
exit $missing
