#!/usr/bin/env bash
# Builds korvant.exe and korvant-pack.exe for 64-bit Windows with mingw-w64 and runs the test
# suite under wine. The tests that only a POSIX host can run (tmux, a POSIX shell, the Debian
# package, the manual pages, links, FIFOs, resource limits, signals) are not built for Windows
# (tests/windows.cmake).
#
#   scripts/windows.sh [CTEST ARGUMENTS]
#
# The programs land in build/win (korvant.exe, korvant-pack.exe); they need no DLL. The tests
# take about 8 minutes under wine on two processors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --windows
# A wine prefix of the build's own, made once, quiet and without a desktop: the tests start
# many programs and must not wait for dialogs.
export WINEPREFIX="$PWD/build/win/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p build/win
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi
# The time zone with the daylight saving time the tests of time stamps cross.
export TZ=Europe/Prague
# Without optimisation: it builds in about half the time, and the tests measure nothing.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE= "${launcher[@]}" >/dev/null
# Building the tests lists them by running them under wine. One job per processor.
cmake --build build/win -j "$(nproc)"
# Now and then wine fails to start a program at all: the test ends at once with no output
# and passes when run again. A failing test gets one more run; one that fails twice fails.
ctest --test-dir build/win --output-on-failure -j2 --repeat until-pass:2 "$@"

# The demo package made by korvant-pack.exe is the one the Linux build makes, byte for byte, and
# each build extracts the other's. The Linux build is the one scripts/test.sh leaves.
linux_pack=build/asan/korvant-pack
if [ -x "$linux_pack" ]; then
  work=build/win/pack-check
  rm -rf "$work"
  mkdir -p "$work"
  cp -R examples/demo "$work/sources"
  # Wine shows every regular file with the archive bit (0x20); the Linux build reads it from
  # user.DOSATTRIB, where Samba and Wine keep it, so the files get it there too.
  find "$work/sources" -type f -exec setfattr -n user.DOSATTRIB -v '"0x20"' {} +
  ASAN_OPTIONS=detect_leaks=0 "$linux_pack" build --quiet --output "$work/linux" "$work/sources/demo.toml"
  wine build/win/korvant-pack.exe build --quiet --output "$work/windows" "$work/sources/demo.toml"
  diff -r "$work/linux" "$work/windows"
  ASAN_OPTIONS=detect_leaks=0 "$linux_pack" extract "$work/windows/SETUP1.PAK" "$work/linux-extracted" >/dev/null
  wine build/win/korvant-pack.exe extract "$work/linux/SETUP1.PAK" "$work/windows-extracted" >/dev/null
  diff -r "$work/linux-extracted" "$work/windows-extracted"
  echo "korvant-pack.exe and korvant-pack make the same package and extract each other's"
fi

# The demo walked in a terminal by both builds with the same keys: the same screens, the same
# installed tree.
if [ -x build/asan/korvant ]; then
  scripts/windows_demo_walk.sh
fi
