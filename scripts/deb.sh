#!/usr/bin/env bash
# Builds korvant and korvant-pack for release and makes the Debian package of them:
# build/release/korvant_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target korvant korvant-pack korvant_docs
cd build/release && cpack
