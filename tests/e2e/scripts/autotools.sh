#!/usr/bin/env bash
# Installs vorn with its POSIX names into a scratch prefix, then configures,
# builds and checks the autoconf/automake project of the user manual (a bison
# parser with a lex scanner and a C++ scanner class, both through ylwrap):
# once with the POSIX names, which autoconf's lex check must find with no
# settings, up to `make distcheck`; and once with LEX=vorn LEXLIB=-lvorn.
# usage: autotools.sh VORN WORKDIR
set -eu
vorn=$1 work=$2
build_dir=$(dirname "$vorn")
rm -rf "$work" && mkdir -p "$work"
prefix=$work/prefix
fail() { echo "$*"; exit 1; }
show() { echo "$1 failed:"; tail -40 "$2"; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"
cmake --install "$build_dir" --prefix "$prefix" --component lex-names >>"$work/install.log"
[ "$(readlink "$prefix/bin/lex")" = vorn ] || fail "lex is not a link to vorn"
[ -e "$prefix/share/man/man1/lex.1" ] || fail "lex.1 not installed"
libdir=$(dirname "$(find "$prefix" -name libl.a | head -1)")
[ "$libdir" != . ] || fail "libl.a not installed"

awk -v out="$work/manual" -f "$(dirname "$0")/../lib/manual_extract.awk" "$VORN_SOURCE_DIR"/doc/manual*.md
src=$work/manual/autotools
[ -f "$src/configure.ac" ] || fail "the manual has no autotools example"
chmod +x "$src/check-programs.sh"
(cd "$src" && autoreconf -i) >"$work/autoreconf.log" 2>&1 || show autoreconf "$work/autoreconf.log"

export PATH="$prefix/bin:$PATH" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$libdir"

# configure_in DIR [VAR=VALUE...]: a build directory configured from the source.
configure_in() {
	local dir=$work/$1; shift
	mkdir -p "$dir" && cd "$dir"
	"$src/configure" "$@" >configure.log 2>&1 || show configure "$dir/configure.log"
}

configure_in posix
grep -q '^LEX = lex *$' Makefile || fail "autoconf's lex check found $(grep '^LEX =' Makefile)"
grep -q '^LEXLIB = -ll *$' Makefile || fail "autoconf's lex library check gave $(grep '^LEXLIB =' Makefile)"
make distcheck >distcheck.log 2>&1 || show "make distcheck" "$work/posix/distcheck.log"

configure_in named LEX=vorn LEXLIB=-lvorn
grep -q '^LEX = vorn *$' Makefile || fail "LEX=vorn not taken: $(grep '^LEX =' Makefile)"
make check >check.log 2>&1 || show "make check" "$work/named/check.log"
echo ok
