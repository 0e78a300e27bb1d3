#!/usr/bin/env bash
# Extraction of many small files into one folder against `tar` unpacking the same tree, in
# one run on the same disk, with one job and with one per processor (korvant-pack extract
# --jobs), and the extraction of a package of many empty blocks.
#
#   bench/many_files.sh [BUILD_DIR] [FILES] [EMPTY_BLOCKS] [RUNS]
#
# BUILD_DIR holds a release build of korvant-pack (default build/release); FILES small files
# go into one folder (default 20000); EMPTY_BLOCKS blocks without files form the second
# package (default 16000). tar and the extraction take turns RUNS times (default 3), each
# into an empty folder; printed are the medians of the CPU seconds (user and system, what a
# shared machine's load changes least) and of the wall-clock seconds, with the ratios to
# tar. Never a test.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
files=${2:-20000}
empty_blocks=${3:-16000}
runs=${4:-3}
pack=$build/korvant-pack
[ -x "$pack" ] || { echo "no $pack: cmake --build $build --target korvant-pack" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvant-many.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/timing.sh
source bench/timing.sh  # the scripts run from the top of the tree

# The tree: FILES files of 1 to 200 bytes, half text and half binary, in FLAT/.
mkdir -p "$work/tree/FLAT"
python3 - "$work/tree/FLAT" "$files" <<'EOF'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(1)
for i in range(count):
    size = rng.randint(1, 200)
    if i % 2:
        data = os.urandom(size)
    else:
        data = (b"line %d of a small text file\r\n" % i * 8)[:size]
    with open(os.path.join(folder, "F%07d.DAT" % i), "wb") as out:
        out.write(data)
EOF
cat >"$work/many.toml" <<EOF
[package]
name = "MANY1.PAK"
version = "3.10"

[[block]]
title = "Many files"
name = "FLAT"
target_dir = "C:\\\\FLAT"
files = "$work/tree/FLAT"
EOF
"$pack" build "$work/many.toml" --output "$work/many" >/dev/null
tar -C "$work/tree" -cf "$work/flat.tar" FLAT

{
  echo '[package]'
  echo 'name = "EMPTY1.PAK"'
  echo 'version = "3.10"'
  for ((i = 0; i < empty_blocks; ++i)); do
    printf '[[block]]\ntitle = "Empty %d"\nname = "E%06d"\ntarget_dir = "C:\\\\E"\n' "$i" "$i"
  done
} >"$work/empty.toml"
"$pack" build "$work/empty.toml" --output "$work/empty" >/dev/null

cores=$(nproc)
sync
: >"$work/tar.times"
: >"$work/extract1.times"
: >"$work/extract$cores.times"
for ((run = 0; run < runs; ++run)); do
  rm -rf "$work/tar-out"
  mkdir -p "$work/tar-out"
  seconds tar -C "$work/tar-out" -xf "$work/flat.tar" >>"$work/tar.times"; echo >>"$work/tar.times"
  for jobs in 1 "$cores"; do
    rm -rf "$work/pack-out"
    seconds "$pack" extract --jobs "$jobs" "$work/many/MANY1.PAK" "$work/pack-out" >>"$work/extract$jobs.times"
    echo >>"$work/extract$jobs.times"
    written=$(find "$work/pack-out" -type f | wc -l)
    [ "$written" -eq "$files" ] || { echo "extract --jobs $jobs wrote $written files, not $files" >&2; exit 1; }
  done
done
read -r empty_cpu empty_wall <<<"$(seconds "$pack" extract "$work/empty/EMPTY1.PAK" "$work/empty-out")"

tar_cpu=$(cut -d' ' -f1 "$work/tar.times" | median)
tar_wall=$(cut -d' ' -f2 "$work/tar.times" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
printf '%d runs each, medians in seconds                  CPU      wall\n' "$runs"
printf 'tar -x, %d files in one folder:            %8.3f  %8.3f\n' "$files" "$tar_cpu" "$tar_wall"
for jobs in 1 "$cores"; do
  extract_cpu=$(cut -d' ' -f1 "$work/extract$jobs.times" | median)
  extract_wall=$(cut -d' ' -f2 "$work/extract$jobs.times" | median)
  printf 'korvant-pack extract --jobs %-2d, same files: %8.3f  %8.3f  (%sx tar CPU, %sx tar wall)\n' "$jobs" \
    "$extract_cpu" "$extract_wall" "$(ratio "$extract_cpu" "$tar_cpu")" "$(ratio "$extract_wall" "$tar_wall")"
done
printf 'korvant-pack extract, %d empty blocks:  %8.3f  %8.3f\n' "$empty_blocks" "$empty_cpu" "$empty_wall"
