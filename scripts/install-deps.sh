#!/usr/bin/env bash
# Installs the Debian packages that building and testing vorn need; with
# --bench, those that the benchmarks (make bench) need besides.
# As root it runs apt-get; otherwise it prints the command to run.
set -eu

# autoconf, automake and meson: the build-system tests and the manual's examples;
# libclang-rt-14-dev: clang's libFuzzer, for the fuzz targets of generated scanners;
# libicu-dev: Unicode properties and case folding for utf8 specifications;
# graphviz: the check of --graph files and the manual's picture.
packages=(cmake ninja-build g++ gcc clang make bison m4 libgtest-dev man-db pkgconf
	autoconf automake meson libclang-rt-14-dev libicu-dev graphviz)
# The benchmarks' peers (re2c, ragel), instruction counts and timing.
if [ "${1:-}" = --bench ]; then
	packages=(re2c ragel valgrind python3)
fi

missing=()
for pkg in "${packages[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
		missing+=("$pkg")
	fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
	export DEBIAN_FRONTEND=noninteractive
	apt-get update -qq
	apt-get install -y -qq "${missing[@]}"
else
	echo "vorn needs these Debian packages: ${missing[*]}"
	echo "Install them with:"
	echo "  sudo apt-get install -y ${missing[*]}"
	exit 1
fi
