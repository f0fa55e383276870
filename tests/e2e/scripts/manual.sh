#!/usr/bin/env bash
# Every example of the user manual (doc/manual*.md) is extracted, built and
# run against an installed vorn, and must print what the manual says.  An
# example is a directory of files; its run.sh holds the commands the manual
# shows, and its file "output", when there is one, what they print.  cc
# and c++ are the system compilers with -Wall -Wextra -Werror, so every
# example compiles cleanly.  The autotools example is built by autotools.sh.
# The links between the manual's files must lead to existing headings.
# usage: manual.sh VORN WORKDIR
set -u
vorn=$1 work=$2
build_dir=$(dirname "$vorn")
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$work" && mkdir -p "$work/bin" || exit 2
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || exit 2
libdir=$(dirname "$(find "$prefix" -name libvorn.a | head -1)")

for cc in cc c++; do
	printf '#!/bin/sh\nexec /usr/bin/%s -Wall -Wextra -Werror "$@"\n' "$cc" >"$work/bin/$cc"
	chmod +x "$work/bin/$cc"
done
export PATH="$work/bin:$prefix/bin:$PATH" CPATH="$prefix/include" LIBRARY_PATH="$libdir"
export CMAKE_PREFIX_PATH="$prefix" PKG_CONFIG_PATH="$libdir/pkgconfig"

awk -v out="$work/examples" -f "$here/lib/manual_extract.awk" "$VORN_SOURCE_DIR"/doc/manual*.md || exit 2
status=0 ran=0

# Every link between the manual's files names a file and a heading that exist
# (a heading's anchor: lower case, punctuation dropped, blanks as hyphens).
cd "$VORN_SOURCE_DIR/doc" || exit 2
for page in manual*.md; do
	awk '/^```/ { code = !code } !code && sub(/^#+ /, "")' "$page" |
		tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g; s/^/'"$page"'#/'
done >"$work/anchors"
for link in $(grep -oh '](manual[a-z-]*[.]md[#a-z0-9_-]*)' manual*.md | sed 's/^](//; s/)$//' | sort -u); do
	if [ ! -f "${link%%#*}" ]; then echo "FAIL: link to a missing file: $link"; status=1
	elif [ "$link" != "${link%%#*}" ] && ! grep -qxF "$link" "$work/anchors"; then
		echo "FAIL: link to a missing heading: $link"; status=1
	fi
done
for dir in "$work"/examples/*/; do
	name=$(basename "$dir")
	[ "$name" = autotools ] && continue
	if [ ! -f "$dir/run.sh" ]; then
		echo "FAIL: example $name has no run.sh"; status=1; continue
	fi
	missing=
	if [ -f "$dir/.requires" ]; then
		for tool in $(cat "$dir/.requires"); do
			command -v "$tool" >/dev/null || missing="$missing $tool"
		done
	fi
	if [ -n "$missing" ]; then
		echo "skipped: $name (no$missing)"; continue
	fi
	if ! (cd "$dir" && bash -e run.sh >got.txt 2>err.txt); then
		echo "FAIL: example $name:"; tail -n 20 "$dir/err.txt" "$dir/got.txt"; status=1; continue
	fi
	if [ -f "$dir/output" ] && ! diff -u "$dir/output" "$dir/got.txt"; then
		echo "FAIL: example $name prints something else"; status=1; continue
	fi
	ran=$((ran + 1))
done
[ $status -eq 0 ] && echo "ok: $ran examples"
exit $status
