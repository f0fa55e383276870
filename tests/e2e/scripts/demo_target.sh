#!/usr/bin/env bash
# `make demo` installs what is missing, then builds the generator alone (not
# the unit tests or the run-time library) before it runs the example.
# usage: demo_target.sh VORN WORKDIR
set -eu
build_dir=$(dirname "$1")
plan=$(make -s -n -C "$VORN_SOURCE_DIR" demo BUILD="$build_dir")
printf '%s\n' "$plan" | grep -q 'install-deps.sh' || { echo "demo does not install what is missing"; exit 1; }
builds=$(printf '%s\n' "$plan" | grep -- 'cmake --build' || true)
[ -n "$builds" ] || { echo "demo builds nothing:"; printf '%s\n' "$plan"; exit 1; }
if printf '%s\n' "$builds" | grep -qv -- '--target vorn$'; then
	echo "demo builds more than vorn:"; printf '%s\n' "$builds"; exit 1
fi
echo ok
