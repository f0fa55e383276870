#!/usr/bin/env bash
# The demo: generate a scanner from an example specification, compile it and run it.
set -eu
vorn=${1:-build/vorn}
echo "\$ $vorn --help"
"$vorn" --help
