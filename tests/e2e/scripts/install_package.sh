#!/usr/bin/env bash
# Installs vorn into a scratch prefix, then configures and builds a small
# outside project with find_package(vorn) and pkg-config, and runs it.
# usage: install_package.sh VORN WORKDIR
set -eu
vorn=$1 work=$2
build_dir=$(dirname "$vorn")
rm -rf "$work" && mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"
for f in bin/vorn include/VornLexer.h share/man/man1/vorn.1 share/doc/vorn/manual.md \
	share/doc/vorn/graph-tiny.svg share/aclocal/vorn.m4; do
	[ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The POSIX names are installed only on request.
[ ! -e "$prefix/bin/lex" ] || { echo "lex installed by default"; exit 1; }
[ -z "$(find "$prefix" -name libl.a)" ] || { echo "libl.a installed by default"; exit 1; }
libdir=$(dirname "$(find "$prefix" -name libvorn.a | head -1)")
[ -n "$libdir" ] || { echo "libvorn.a not installed"; exit 1; }
# `make install` builds what it installs, and none of the tests.
make -n -s -C "$VORN_SOURCE_DIR" install BUILD="$build_dir" | grep -q -- '--target vorn_installed' ||
	{ echo "make install does not build the target vorn_installed"; exit 1; }
ninja -C "$build_dir" -t commands vorn_installed >"$work/install-commands.txt"
grep -q -- '-o vorn ' "$work/install-commands.txt" || { echo "vorn_installed does not build vorn"; exit 1; }
! grep -q 'tests/' "$work/install-commands.txt" || { echo "vorn_installed builds tests"; exit 1; }

cmake -S "$VORN_SOURCE_DIR/tests/e2e/outside" -B "$work/outside" -G Ninja \
	-DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/outside" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
got=$(printf 'a1b22c333\n' | "$work/outside/count")
[ "$got" = "digits=6" ] || { echo "count printed '$got'"; exit 1; }
got=$(printf 'ab 12 cd\n' | "$work/outside/plain")
[ "$got" = "<ab> 12 <cd>" ] || { echo "plain printed '$got'"; exit 1; }
got=$(printf 'one two\nthree\n' | "$work/outside/words")
[ "$got" = "words=3" ] || { echo "words printed '$got'"; exit 1; }
grep -q 'words[.]cc' "$work/build.log" || { echo "the C++ scanner was not named words.cc"; exit 1; }
# lexer.ll includes lexer.hh from its own directory.
got=$(printf '12 ab 3
' | "$work/outside/tokens")
[ "$got" = "2 numbers, 1 names" ] || { echo "tokens printed '$got'"; exit 1; }

# pkg-config finds the library.
export PKG_CONFIG_PATH=$libdir/pkgconfig
libs=$(pkg-config --libs vorn)
case $libs in *-lvorn*) ;; *) echo "pkg-config --libs vorn gave '$libs'"; exit 1 ;; esac
"$prefix/bin/vorn" -o "$work/p.c" "$VORN_SOURCE_DIR/tests/e2e/outside/plain.l"
cc -o "$work/p" "$work/p.c" $(pkg-config --cflags --libs vorn)
got=$(printf 'xy\n' | "$work/p")
[ "$got" = "<xy>" ] || { echo "pkg-config build printed '$got'"; exit 1; }
echo ok
