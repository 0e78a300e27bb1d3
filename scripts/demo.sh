#!/usr/bin/env bash
# Builds korvant (release), packs the demo product beside it and starts its installation in
# this terminal: the installer runs as build/release/demo/SETUP and installs into
# build/release/demo-install (its drive C:). Extra arguments go to korvant.
#
#   scripts/demo.sh [--english] [KORVANT ARGUMENTS]
#
# --english installs the demo's English twin (examples/demo-en) instead.
#
# The demo is packed from a copy of examples/demo to which a data file of a few megabytes is
# added (made by examples/demo/generated/product_data.awk, the same bytes every time), so that
# the unpacking dialog and the overall progress bar stay on the screen long enough to be seen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target korvant korvant-pack

demo=demo
if [ "${1:-}" = --english ]; then
  demo=demo-en
  shift
fi
# The English twin takes its files from examples/demo, so both are copied side by side.
sources=build/release/demo-sources
rm -rf "$sources"
mkdir -p "$sources"
cp -R examples/demo examples/demo-en "$sources/"
awk -v size=24000000 -f examples/demo/generated/product_data.awk >"$sources/demo/files/zaklad/DATA/SKLAD.DAT"
rm -rf build/release/demo
build/release/korvant-pack build "$sources/$demo/demo.toml" --output build/release/demo >/dev/null
ln -sf ../korvant build/release/demo/SETUP
mkdir -p build/release/demo-install
cd build/release/demo-install
exec ../demo/SETUP "$@"
