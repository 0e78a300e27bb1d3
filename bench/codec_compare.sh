#!/usr/bin/env bash
# Compares korvant's codec with the -lh1- peers in one run, on a text and a binary corpus of
# 8 MiB made from files of this machine: the decoder (`korvant-pack extract` of a package
# holding jlha's own stream) against `lhasa x` on jlha's archive of the same stream,
# extract of the corpus cut into files of 4 KiB and of 64 KiB with one job and with all
# cores (--jobs) beside lhasa per byte, and the installer's peak memory on them, the
# packer's payload and speed (default and --fast, one thread) against jlha's stream size,
# peak memory of extract, of build and of the installer (the package installed unattended
# through `korvant` with a scenario file), and the speed-up of `build` on all cores for the
# demo and for a product of 200 files. Release build; never part of the tests. Needs
# hyperfine and the peers (/work/shared/tools/lh1-peer installs lhasa and jlha).
#
#   bench/codec_compare.sh [BUILD_DIR [WORK_DIR]]
#
# KORVANT_PACK_BEFORE=PATH adds the columns of another korvant-pack (an older build).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
work=${2:-${TMPDIR:-/tmp}/korvant-codec-bench}
pack=$build/korvant-pack
before=${KORVANT_PACK_BEFORE:-}
peer=${LH1_PEER:-/work/shared/tools/lh1-peer}
runs=${RUNS:-7}
size=$((8 << 20))
mkdir -p "$work"
cd "$work"
rm -f results.txt.new pieces.txt.new

command -v hyperfine >/dev/null || { echo "hyperfine is missing (apt-get install hyperfine)" >&2; exit 2; }
[ -x "$pack" ] && [ -x "$build/korvant" ] || { echo "no $pack or korvant: build the release tree first (see README)" >&2; exit 2; }

set -f  # the patterns below go to find as they stand
skip='-name *.gz -o -name *.bz2 -o -name *.xz -o -name *.zst -o -name *.zip -o -name *.png -o -name *.jpg -o -name *.gif -o -name *.svgz -o -name *.jar -o -name *.lz'
corpus() {  # NAME DIR...: the first 8 MiB of the regular files below the directories, in name order
  local name=$1; shift
  [ -s "$name.dat" ] && return
  # shellcheck disable=SC2086
  find "$@" -type f ! \( $skip \) -print0 2>/dev/null | sort -z | xargs -0 cat 2>/dev/null | head -c $size > "$name.dat" || true
}
corpus text /usr/share/doc /usr/share/common-licenses
corpus binary /usr/bin

manifest() {  # DIR NAME FILE: a one-block manifest over the file, packed as NAME.DAT
  mkdir -p "$1/files"
  ln -f "$3" "$1/files/$2.DAT" 2>/dev/null || cp "$3" "$1/files/$2.DAT"
  printf '[package]\nname = "SETUP1.PAK"\nversion = "3.10"\n\n[[block]]\ntitle = "Bench"\nname = "BENCH"\ntarget_dir = "C:\\\\BENCH"\nfiles = "files"\n' > "$1/pack.toml"
}
packed() { "$1" list "$2" | sed -n 's/.*(packed \([0-9]*\)).*/\1/p' | awk '{ s += $1 } END { print s }'; }
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
installer_peak_kb() {  # KIND NAME: the package of jlha's stream installed by a scenario
  local dir=$work/$1/install
  rm -rf "$dir"; mkdir -p "$dir/dist" "$dir/c"
  ln -f "$1/peer/SETUP1.PAK" "$dir/dist/" 2>/dev/null || cp "$1/peer/SETUP1.PAK" "$dir/dist/"
  ln -s "$build/korvant" "$dir/dist/SETUP"
  printf '[BENCH]\r\n#D C:\\BENCH\r\n*.*\r\n' > "$dir/dist/BENCH.SCE"
  printf 'expect Instalace podle scenáře\nkey Enter\nexpect Instalace byla dokončena\nkey Enter\n' > "$dir/script"
  peak_kb "$dir/dist/SETUP" --drive=C="$dir/c" --input-script="$dir/script" --dump-screen="$dir/screen" /SCE:BENCH.SCE < /dev/null
  cmp -s "$dir/c/BENCH/$2.DAT" "$1.dat" || { echo "$1: the installer does not give the corpus back" >&2; exit 1; }
}
pieces_peak_kb() {  # KIND PIECE: the corpus in files of PIECE bytes installed by a scenario, all cores
  local dir=$work/$1/pieces$2/install
  rm -rf "$dir"; mkdir -p "$dir/dist" "$dir/c"
  (set +f; cp "$1/pieces$2/pack/"SETUP1.* "$dir/dist/")
  ln -s "$build/korvant" "$dir/dist/SETUP"
  printf '[BENCH]\r\n#D C:\\BENCH\r\n*.*\r\n' > "$dir/dist/BENCH.SCE"
  printf 'expect Instalace podle scenáře\nkey Enter\nexpect Instalace byla dokončena\nkey Enter\n' > "$dir/script"
  peak_kb "$dir/dist/SETUP" --drive=C="$dir/c" --input-script="$dir/script" --dump-screen="$dir/screen" /SCE:BENCH.SCE < /dev/null
  (set +f; cat "$dir/c/BENCH/"F*) | cmp -s - "$1.dat" || { echo "$1: the installer does not give the pieces back" >&2; exit 1; }
}
json() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"]; print(" ".join("%.4f %.4f" % (x["median"], x["user"] + x["system"]) for x in r))' "$1"; }

for kind in text binary; do
  [ -s "$kind.dat.lzh" ] || "$peer" encode "$kind.dat" >/dev/null
  name=$(echo "$kind" | tr a-z A-Z)
  manifest "$kind" "$name" "$work/$kind.dat"
  # The package of jlha's stream: korvant's own package with the stream put in its item's place.
  "$pack" build "$kind/pack.toml" --output "$kind/own" -j 1 >/dev/null
  python3 - "$kind/own/SETUP1.PAK" "$(packed "$pack" "$kind/own/SETUP1.PAK")" "$kind.dat.lh1" "$kind/peer" <<'PY'
import sys, struct, os
pak, packed, stream, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
data = open(pak, "rb").read(); s = open(stream, "rb").read()
prefix = data[:len(data) - packed - 4]          # the item is the last thing in the package
assert struct.unpack_from("<i", data, len(prefix))[0] == packed
os.makedirs(out, exist_ok=True)
open(os.path.join(out, "SETUP1.PAK"), "wb").write(prefix + struct.pack("<i", len(s)) + s)
PY
  rm -rf "$kind/x"; "$pack" extract "$kind/peer/SETUP1.PAK" "$kind/x" >/dev/null
  cmp -s "$kind/x/BENCH/$name.DAT" "$kind.dat" || { echo "$kind: extract does not give the corpus back" >&2; exit 1; }

  cmds=("$pack extract $kind/peer/SETUP1.PAK $kind/x" "lhasa xqfw=$work/$kind/lx $kind.dat.lzh")
  [ -n "$before" ] && cmds+=("$before extract $kind/peer/SETUP1.PAK $kind/x")
  hyperfine -N -w 1 -r "$runs" --export-json "$kind-decode.json" \
    --prepare "sh -c 'rm -rf $work/$kind/x $work/$kind/lx; mkdir -p $work/$kind/lx'" "${cmds[@]}" >/dev/null
  cmds=("$pack build $kind/pack.toml --output $kind/default -j 1" "$pack build $kind/pack.toml --output $kind/fast -j 1 --fast")
  [ -n "$before" ] && cmds+=("$before build $kind/pack.toml --output $kind/before")
  hyperfine -N -w 1 -r 3 --export-json "$kind-encode.json" "${cmds[@]}" >/dev/null
  install_kb=$(installer_peak_kb "$kind" "$name")
  # The corpus cut into files of 4 KiB and of 64 KiB: extract with one job and with all cores.
  for piece in 4096 65536; do
    dir=$kind/pieces$piece
    if [ ! -s "$dir/pack/SETUP1.PAK" ]; then
      rm -rf "$dir"; mkdir -p "$dir/files"
      split -b "$piece" -d -a 5 "$kind.dat" "$dir/files/F"
      printf '[package]\nname = "SETUP1.PAK"\nversion = "3.10"\n\n[[block]]\ntitle = "Bench"\nname = "BENCH"\ntarget_dir = "C:\\\\BENCH"\nfiles = "files"\n' > "$dir/pack.toml"
      "$pack" build "$dir/pack.toml" --output "$dir/pack" >/dev/null
    fi
    hyperfine -N -w 1 -r "$runs" --export-json "$kind-pieces$piece.json" --prepare "rm -rf $work/$dir/x" \
      "$pack extract --jobs 1 $dir/pack/SETUP1.PAK $dir/x" "$pack extract --jobs $(nproc) $dir/pack/SETUP1.PAK $dir/x" >/dev/null
    (set +f; cat "$dir/x/BENCH/"F*) | cmp -s - "$kind.dat" || { echo "$kind: extract does not give the pieces back" >&2; exit 1; }
    echo "pieces $kind $piece $(stat -c %s "$kind.dat") $(json "$kind-pieces$piece.json") $(pieces_peak_kb "$kind" "$piece")" \
      >> pieces.txt.new
  done
  echo "$kind $(stat -c %s "$kind.dat") $(stat -c %s "$kind.dat.lh1") $(json "$kind-decode.json") | $(json "$kind-encode.json") |" \
       "$(packed "$pack" "$kind/default/SETUP1.PAK") $(packed "$pack" "$kind/fast/SETUP1.PAK")" \
       "$( [ -n "$before" ] && packed "$pack" "$kind/before/SETUP1.PAK")" \
       "| $(peak_kb "$pack" extract "$kind/peer/SETUP1.PAK" "$kind/m")" \
       "$(peak_kb "$pack" build "$kind/pack.toml" --output "$kind/rss" -j 1) $install_kb" >> results.txt.new
done

# Build on all cores against one: a product of 200 files (half text, half programs, up to
# 256 KiB each) and the demo.
if [ ! -d product/files ]; then
  mkdir -p product/files
  n=0
  for f in $( (find /usr/share/doc -type f ! \( $skip \) -size +8k | sort | head -100; find /usr/bin -type f -size +8k | sort | head -100) ); do
    n=$((n + 1)); head -c $((256 << 10)) "$f" > "product/files/F$n.DAT"
  done
  printf '[package]\nname = "SETUP1.PAK"\nversion = "3.10"\n\n[[block]]\ntitle = "Product"\nname = "PRODUCT"\ntarget_dir = "C:\\\\PRODUCT"\nfiles = "files"\n' > product/pack.toml
fi
hyperfine -N -w 1 -r 3 --export-json product.json \
  "$pack build product/pack.toml --output product/j1 -j 1" "$pack build product/pack.toml --output product/jall" >/dev/null
hyperfine -N -w 1 -r "$runs" --export-json demo.json \
  "$pack build $here/examples/demo/demo.toml --output demo/j1 -j 1" "$pack build $here/examples/demo/demo.toml --output demo/jall" >/dev/null
cmp -s product/j1/SETUP1.PAK product/jall/SETUP1.PAK && cmp -s demo/j1/SETUP1.PAK demo/jall/SETUP1.PAK ||
  { echo "the thread count changed the package" >&2; exit 1; }
echo "product $(du -sb product/files | cut -f1) $(json product.json)" >> results.txt.new
echo "demo 0 $(json demo.json)" >> results.txt.new
mv results.txt.new results.txt
mv pieces.txt.new pieces.txt

python3 - "$(nproc)" "${before:+yes}" results.txt pieces.txt <<'PY'
import sys
cores, with_before = sys.argv[1], sys.argv[2] == "yes"
lhasa_per_byte = {}
for line in open(sys.argv[3]):
    f = line.split()
    if f[0] in ("text", "binary"):
        name, n, jlha = f[0], int(f[1]), int(f[2])
        dec = [float(x) for x in f[3:f.index("|")]]
        rest = f[f.index("|") + 1:]
        enc = [float(x) for x in rest[:rest.index("|")]]
        sizes = rest[rest.index("|") + 1:]
        sizes, (rss, build_rss, install_rss) = sizes[:sizes.index("|")], sizes[-3:]
        ours, lhasa = dec[0], dec[2]
        lhasa_per_byte[name] = lhasa / n
        print(f"== {name}: {n} bytes; jlha's -lh1- stream {jlha} bytes ({jlha / n:.4f})")
        print(f"  decode (wall median / cpu): korvant-pack extract {dec[0]:.3f} s / {dec[1]:.3f} s, "
              f"lhasa x {dec[2]:.3f} s / {dec[3]:.3f} s  ->  {lhasa / ours:.2f}x lhasa (cpu {dec[3] / dec[1]:.2f}x)")
        if with_before:
            print(f"  decode before: {dec[4]:.3f} s / {dec[5]:.3f} s  ->  {lhasa / dec[4]:.2f}x lhasa (cpu {dec[3] / dec[5]:.2f}x)")
        modes = [("default", 0), ("--fast", 2)] + ([("before", 4)] if with_before else [])
        for (mode, k), size in zip(modes, sizes):
            size = int(size)
            print(f"  pack {mode:8}: payload {size} bytes = {size / jlha:.4f}x jlha, "
                  f"{n / enc[k] / 1e6:.1f} MB/s wall, {n / enc[k + 1] / 1e6:.1f} MB/s cpu")
        print(f"  --fast speed: {enc[1] / enc[3]:.2f}x default (cpu)")
        print(f"  peak RSS: extract {int(rss) / 1024:.1f} MiB, build (-j 1) {int(build_rss) / 1024:.1f} MiB, "
              f"installer {int(install_rss) / 1024:.1f} MiB")
    else:
        name, n, one, one_cpu, all_, all_cpu = f[0], int(f[1]), *map(float, f[2:6])
        what = f"{name} ({n} bytes)" if n else name
        print(f"== build {what}: -j 1 {one:.3f} s, all {cores} cores {all_:.3f} s  ->  speed-up {one / all_:.2f}x")
for line in open(sys.argv[4]):
    _, kind, piece, n, one, one_cpu, all_, all_cpu, peak = line.split()
    n, one, one_cpu, all_, all_cpu, peak = int(n), float(one), float(one_cpu), float(all_), float(all_cpu), int(peak)
    lhasa = lhasa_per_byte[kind] * n
    print(f"== extract {kind} as {int(piece) // 1024} KiB files: --jobs 1 {one:.3f} s (cpu {one_cpu:.3f} s), "
          f"all {cores} cores {all_:.3f} s (cpu {all_cpu:.3f} s)  ->  speed-up {one / all_:.2f}x, "
          f"{lhasa / one:.2f}x / {lhasa / all_:.2f}x lhasa per byte; installer peak RSS {peak / 1024:.1f} MiB")
PY
