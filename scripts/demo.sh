#!/usr/bin/env bash
# Builds korvant (release), packs the demo product beside it and starts its installation in
# this terminal: the installer runs as build/release/demo/SETUP and installs into
# build/release/demo-install (its drive C:). Extra arguments go to korvant.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target korvant korvant-pack
build/release/korvant-pack build examples/demo/demo.toml --output build/release/demo >/dev/null
ln -sf ../korvant build/release/demo/SETUP
mkdir -p build/release/demo-install
cd build/release/demo-install
exec ../demo/SETUP "$@"
