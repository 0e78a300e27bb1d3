#!/usr/bin/env bash
# Builds korvant and korvant-pack for release with the compiler and linker flags of Debian's
# own packages (hardening included) and makes the Debian package of them:
# build/deb/korvant_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANT_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build/deb --target korvant korvant-pack korvant_docs
cd build/deb && cpack
