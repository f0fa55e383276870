#!/usr/bin/env bash
# Builds and checks the autoconf/automake project of the user manual (a
# bison parser with a lex scanner and a C++ scanner class, both through
# ylwrap) up to `make distcheck`, in the three ways the manual gives:
#  - with the POSIX names alone (the lex-names component installed into an
#    empty prefix, which must bring what its links name), found by
#    autoconf's lex check with no settings;
#  - with AC_PROG_LEX and LEX=vorn LEXLIB=-lvorn, handed on to distcheck
#    by DISTCHECK_CONFIGURE_FLAGS (no lex on the PATH, so nothing else
#    would do);
#  - with VORN_PROG_LEX from the installed share/aclocal/vorn.m4, and no
#    settings at all.
# usage: autotools.sh VORN WORKDIR
set -eu
vorn=$1 work=$2
build_dir=$(dirname "$vorn")
rm -rf "$work" && mkdir -p "$work"
prefix=$work/prefix          # a plain install
posix=$work/posix-prefix     # the lex names alone
fail() { echo "$*"; exit 1; }
show() { echo "$1 failed:"; tail -40 "$2"; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"
[ -f "$prefix/share/aclocal/vorn.m4" ] || fail "vorn.m4 not installed"
[ ! -e "$prefix/bin/lex" ] || fail "lex installed by a plain install"
libdir=$(dirname "$(find "$prefix" -name libvorn.a | head -1)")

cmake --install "$build_dir" --prefix "$posix" --component lex-names >>"$work/install.log"
[ "$(readlink "$posix/bin/lex")" = vorn ] || fail "lex is not a link to vorn"
"$posix/bin/lex" --version >/dev/null 2>&1 || fail "the lex link leads nowhere"
[ -e "$posix/share/man/man1/lex.1" ] && [ -e "$posix/share/man/man1/vorn.1" ] ||
	fail "lex.1, or the page it names, not installed"
posix_libdir=$(dirname "$(find "$posix" -name libl.a | head -1)")
[ "$posix_libdir" != . ] || fail "libl.a not installed"

awk -v out="$work/manual" -f "$(dirname "$0")/../lib/manual_extract.awk" "$VORN_SOURCE_DIR"/doc/manual*.md
src=$work/manual/autotools
[ -f "$src/configure.ac" ] && [ -f "$src/vorn/configure.ac" ] ||
	fail "the manual has no autotools example, or not with VORN_PROG_LEX"
chmod +x "$src/check-programs.sh"
# The same project with the configure.ac that uses VORN_PROG_LEX.
vorn_src=$work/vorn-project
mkdir -p "$vorn_src"
find "$src" -maxdepth 1 -type f -exec cp -p {} "$vorn_src" \;
cp "$src/vorn/configure.ac" "$vorn_src/configure.ac"
(cd "$src" && autoreconf -i) >"$work/autoreconf.log" 2>&1 || show autoreconf "$work/autoreconf.log"
(cd "$vorn_src" && ACLOCAL_PATH="$prefix/share/aclocal" autoreconf -i) >"$work/autoreconf-vorn.log" 2>&1 ||
	show "autoreconf with vorn.m4" "$work/autoreconf-vorn.log"

# configure_in DIR SOURCE [VAR=VALUE...]: a build directory configured from SOURCE.
configure_in() {
	local dir=$work/$1 source=$2; shift 2
	mkdir -p "$dir" && cd "$dir"
	"$source/configure" "$@" >configure.log 2>&1 || show configure "$dir/configure.log"
}
makefile_has() {
	grep -q "^$1 *\$" Makefile || fail "$2: $(grep "^${1%% =*} =" Makefile)"
}

(
	export PATH="$posix/bin:$PATH" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$posix_libdir"
	configure_in posix "$src"
	makefile_has 'LEX = lex' "autoconf's lex check found"
	makefile_has 'LEXLIB = -ll' "autoconf's lex library check gave"
	make distcheck >distcheck.log 2>&1 || show "make distcheck" "$work/posix/distcheck.log"
)

export PATH="$prefix/bin:$PATH" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$libdir"
configure_in named "$src" LEX=vorn LEXLIB=-lvorn
makefile_has 'LEX = vorn' "LEX=vorn not taken"
make distcheck DISTCHECK_CONFIGURE_FLAGS='LEX=vorn LEXLIB=-lvorn' >distcheck.log 2>&1 ||
	show "make distcheck with DISTCHECK_CONFIGURE_FLAGS" "$work/named/distcheck.log"

configure_in macro "$vorn_src"
makefile_has 'LEX = vorn' "VORN_PROG_LEX set"
makefile_has 'LEXLIB = -lvorn' "VORN_PROG_LEX set"
makefile_has 'LEX_OUTPUT_ROOT = lex.yy' "VORN_PROG_LEX set"
make distcheck >distcheck.log 2>&1 || show "make distcheck with VORN_PROG_LEX" "$work/macro/distcheck.log"
echo ok
