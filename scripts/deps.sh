#!/usr/bin/env bash
# Installs the Debian packages that building and testing korvant need, when any is missing.
# With --windows: those of the Windows build too (mingw-w64, libgcrypt for it, wine).
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libncurses-dev googletest libgtest-dev
          libbenchmark-dev libtomlplusplus-dev libssl-dev libsodium-dev minisign tmux
          groff-base dpkg-dev file bash-completion locales nlohmann-json3-dev ansible-core)
if [ "${1:-}" = --windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix libgcrypt-mingw-w64-dev libgpg-error-mingw-w64-dev wine wine64 attr)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
