#!/usr/bin/env bash
# Builds the tests of the unpacking on several threads with ThreadSanitizer in build/tsan and
# runs them: the decoder workers, a block unpacked with any number of jobs, the unpacking
# steps and the writer behind them. Arguments go to the test program (--gtest_filter=...).
# Any report of the sanitizer ends the program with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build/tsan -G Ninja -DKORVANT_TSAN=ON "${launcher[@]}" >/dev/null
cmake --build build/tsan --target korvant_unpack_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build/tsan/korvant_unpack_tests "$@"
