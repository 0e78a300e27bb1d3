#!/usr/bin/env bash
# What the install log costs an installation: the same package installed unattended with and
# without --log=FILE, which reads back and hashes (SHA-256) every file written. The package
# holds an 8 MiB text corpus from this machine in one file and FILES small files of 1 to 8
# KiB (default 2000), so that both the bytes hashed and the records per file count. On a
# quiet machine (load below 1.5) the medians of the CPU and wall-clock seconds of RUNS runs
# each (default 5); on a busy one callgrind's instruction counts of one run each, which the
# other programs' load does not change. Release build; never part of the tests.
#
#   bench/install_log_cost.sh [BUILD_DIR] [FILES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
files=${2:-2000}
runs=${3:-5}
[ -x "$build/korvant" ] && [ -x "$build/korvant-pack" ] ||
  { echo "no korvant or korvant-pack in $build: cmake --build $build --target korvant korvant-pack" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvant-log-cost.XXXXXX")
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

mkdir -p "$work/files/big" "$work/files/many"
find /usr/share/doc /usr/share/common-licenses -type f ! -name '*.gz' -print0 2>/dev/null | sort -z |
  xargs -0 cat 2>/dev/null | head -c $((8 << 20)) > "$work/files/big/CORPUS.TXT" || true
python3 - "$work/files/many" "$files" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(1)
words = open(os.path.join(os.path.dirname(folder), "big", "CORPUS.TXT"), "rb").read()
for i in range(count):
    size = rng.randint(1024, 8192)
    start = rng.randint(0, max(0, len(words) - size))
    open(os.path.join(folder, "F%05d.TXT" % i), "wb").write(words[start:start + size])
PY
cat > "$work/pack.toml" <<'TOML'
[package]
name = "SETUP1.PAK"
version = "3.10"

[[block]]
title = "Corpus"
name = "BIG"
target_dir = "C:\\BIG"
files = "files/big"

[[block]]
title = "Many files"
name = "MANY"
target_dir = "C:\\MANY"
files = "files/many"
TOML
"$build/korvant-pack" build "$work/pack.toml" --output "$work/dist" >/dev/null
ln -s "$build/korvant" "$work/dist/SETUP"

install() {  # [--log]: one unattended installation into an empty drive C:
  rm -rf "$work/c" "$work/install.log"; mkdir -p "$work/c"
  local log=()
  [ "${1:-}" = --log ] && log=(--log="$work/install.log")
  "$work/dist/SETUP" --unattended --drive=C="$work/c" "${log[@]}" </dev/null 2>/dev/null
}

load=$(cut -d' ' -f1 /proc/loadavg)
if awk -v load="$load" 'BEGIN { exit !(load < 1.5) }'; then
  seconds() {  # CPU (user + system) and wall-clock seconds of one run
    local TIMEFORMAT='%U %S %R' measured
    measured=$({ time install "$@" >/dev/null 2>&3; } 3>&2 2>&1)
    awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' <<<"$measured"
  }
  median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  : >"$work/plain"; : >"$work/logged"
  for _ in $(seq "$runs"); do seconds >>"$work/plain"; seconds --log >>"$work/logged"; done
  for what in plain logged; do
    printf '%-7s cpu %ss  wall %ss\n' "$what" "$(cut -d' ' -f1 "$work/$what" | median)" "$(cut -d' ' -f2 "$work/$what" | median)"
  done
  awk -v p="$(cut -d' ' -f1 "$work/plain" | median)" -v l="$(cut -d' ' -f1 "$work/logged" | median)" \
    'BEGIN { printf "the log costs %+.1f %% of the CPU time\n", (l / p - 1) * 100 }'
else
  command -v valgrind >/dev/null || { echo "load $load and no valgrind: nothing to measure with" >&2; exit 2; }
  instructions() {  # callgrind's instruction count of one installation
    rm -f "$work/callgrind.out"
    rm -rf "$work/c" "$work/install.log"; mkdir -p "$work/c"
    local log=()
    [ "${1:-}" = --log ] && log=(--log="$work/install.log")
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
      "$work/dist/SETUP" --unattended --drive=C="$work/c" "${log[@]}" \
      </dev/null >/dev/null 2>&1
    sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/callgrind.out"
  }
  plain=$(instructions)
  logged=$(instructions --log)
  echo "load $load: instruction counts (callgrind) instead of seconds"
  printf 'plain   %s instructions\nlogged  %s instructions\n' "$plain" "$logged"
  awk -v p="$plain" -v l="$logged" 'BEGIN { printf "the log costs %+.1f %% of the instructions\n", (l / p - 1) * 100 }'
fi
