#!/usr/bin/env bash
# Builds korvant (release) and starts it in this terminal. Extra arguments go to korvant.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release
exec build/release/korvant "$@"
