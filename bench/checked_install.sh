#!/usr/bin/env bash
# The cost of the checksums to an installation: the real installer (headless, by a scenario)
# installs the benchmark corpus once with SETUP.SHA256 beside the package and once without,
# taking turns.
#
#   bench/checked_install.sh [BUILD_DIR] [RUNS]          times, when the machine is quiet
#   bench/checked_install.sh --callgrind [BUILD_DIR]     instruction counts, on a busy one
#
# BUILD_DIR holds a release build of korvant and korvant-pack (default build/release). The
# corpus is that of bench_corpus.h: up to 8 MiB of text from /usr/share/doc and
# /usr/share/common-licenses and up to 8 MiB of programs from /usr/bin, as files, packed into
# volumes of 4 MiB so that later volumes are checked when they are opened. Times are the
# medians of RUNS runs (default 5) of CPU seconds (user and system) and wall-clock seconds.
# Timing needs a quiet machine: with a load average of 1.5 or more it refuses; the
# instruction counts of --callgrind hardly depend on the load. Never a test.
set -euo pipefail
cd "$(dirname "$0")/.."
callgrind=0
if [ "${1:-}" = --callgrind ]; then
  callgrind=1
  shift
fi
build=${1:-build/release}
runs=${2:-5}
for program in korvant korvant-pack; do
  [ -x "$build/$program" ] || { echo "no $build/$program: cmake --build $build" >&2; exit 2; }
done
if [ "$callgrind" = 0 ]; then
  load=$(cut -d' ' -f1 /proc/loadavg)
  if awk -v l="$load" 'BEGIN { exit !(l >= 1.5) }'; then
    echo "load average $load: too busy to time (wait, or use --callgrind)" >&2
    exit 3
  fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/korvant-checked.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The corpus as files of at most 256 KiB each, in two folders.
python3 - "$work/tree" <<'EOF'
import os, sys
root = sys.argv[1]
skipped = (".gz", ".bz2", ".xz", ".zst", ".zip", ".png", ".jpg", ".gif", ".svgz", ".jar", ".lz")
def files(roots):
    found = []
    for top in roots:
        for folder, _, names in os.walk(top):
            for name in names:
                path = os.path.join(folder, name)
                if os.path.isfile(path) and not os.path.islink(path) and not name.endswith(skipped):
                    found.append(path)
    return sorted(found)
for kind, roots in (("TEXT", ["/usr/share/doc", "/usr/share/common-licenses"]), ("BIN", ["/usr/bin"])):
    out = os.path.join(root, kind)
    os.makedirs(out)
    left, number = 8 << 20, 0
    for path in files(roots):
        if left <= 0:
            break
        try:
            with open(path, "rb") as source:
                data = source.read(min(left, 256 << 10))
        except OSError:
            continue
        number += 1
        with open(os.path.join(out, "F%05d.DAT" % number), "wb") as target:
            target.write(data)
        left -= len(data)
EOF
cat >"$work/corpus.toml" <<EOF
[package]
name = "SETUP1.PAK"
version = "3.10"
volume_size = 4194304

[[block]]
title = "Text"
name = "TEXT"
target_dir = "C:\\\\TEXT"
files = "$work/tree/TEXT"

[[block]]
title = "Programs"
name = "BIN"
target_dir = "C:\\\\BIN"
files = "$work/tree/BIN"
EOF
"$build/korvant-pack" build "$work/corpus.toml" --output "$work/checked" >/dev/null
[ -f "$work/checked/SETUP.SHA256" ] || { echo "korvant-pack wrote no SETUP.SHA256" >&2; exit 1; }
cp -r "$work/checked" "$work/plain"
rm "$work/plain/SETUP.SHA256"
for dist in checked plain; do
  ln -s "$(realpath "$build/korvant")" "$work/$dist/SETUP"
  printf '[TEXT]\r\n#D C:\\TEXT\r\n*.*\r\n[BIN]\r\n#D C:\\BIN\r\n*.*\r\n' >"$work/$dist/ALL.SCE"
done
cat >"$work/screen.script" <<'EOF'
expect Instalace podle scenáře
key Enter
expect Instalace byla dokončena
key Enter
EOF

# Installs from dist/ into an empty drive C:, under `$@` (a measuring command) when given.
install() {
  local dist=$1
  shift
  rm -rf "$work/c"
  mkdir "$work/c"
  (cd "$work/c" && "$@" "$work/$dist/SETUP" --input-script="$work/screen.script" --drive=C="$work/c" /SCE:ALL.SCE \
    </dev/null >/dev/null)
  local installed
  installed=$(find "$work/c" -type f | wc -l)
  [ "$installed" -gt 0 ] || { echo "the installation from $dist wrote nothing" >&2; exit 1; }
}

if [ "$callgrind" = 1 ]; then
  for dist in plain checked; do
    install "$dist" valgrind -q --tool=callgrind --callgrind-out-file="$work/$dist.out" --trace-children=yes
    grep -h '^summary:' "$work/$dist".out* | awk '{ s += $2 } END { printf "%.0f\n", s }' >"$work/$dist.count"
    printf '%-8s %15s instructions\n' "$dist" "$(cat "$work/$dist.count")"
  done
  awk -v p="$(cat "$work/plain.count")" -v c="$(cat "$work/checked.count")" \
    'BEGIN { printf "with the checksums: %+.1f %% instructions\n", (c / p - 1) * 100 }'
  exit 0
fi

# shellcheck source=bench/timing.sh
source bench/timing.sh  # the scripts run from the top of the tree

install plain  # warms the page cache
: >"$work/plain.times"
: >"$work/checked.times"
for ((run = 0; run < runs; ++run)); do
  for dist in plain checked; do
    seconds install "$dist" >>"$work/$dist.times"
    echo >>"$work/$dist.times"
  done
done
bytes=$(du -sb "$work/tree" | cut -f1)
printf '%d runs each, %d bytes in %d volumes, medians in seconds   CPU      wall\n' "$runs" "$bytes" \
  "$(ls "$work/plain"/SETUP*.PAK | wc -l)"
for dist in plain checked; do
  printf '%-60s %8.3f  %8.3f\n' "installation, $( [ $dist = plain ] && echo without || echo with ) SETUP.SHA256:" \
    "$(cut -d' ' -f1 "$work/$dist.times" | median)" "$(cut -d' ' -f2 "$work/$dist.times" | median)"
done
awk -v p="$(cut -d' ' -f1 "$work/plain.times" | median)" -v c="$(cut -d' ' -f1 "$work/checked.times" | median)" \
  'BEGIN { printf "with the checksums the CPU time is %+.1f %%\n", (c / p - 1) * 100 }'
