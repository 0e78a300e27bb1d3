#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs one target, or every target one after the other, for SECONDS each (60 unless
# given):
#   scripts/fuzz.sh [TARGET] [SECONDS]
# A target starts from its seeds in tests/fuzz/corpus/TARGET; what it finds beyond them
# grows in build/fuzz/corpus/TARGET. An input that fails is kept in tests/fuzz/kept/TARGET,
# which the test suite replays. Logs: build/fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:-all}"
seconds="${2:-60}"
targets=()
for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
if [ "$target" != all ]; then
  if [[ ! " ${targets[*]} " =~ " $target " ]]; then
    echo "fuzz.sh: no target $target (targets: ${targets[*]})" >&2
    exit 2
  fi
  targets=("$target")
fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number above 0" >&2
  exit 2
fi

scripts/deps.sh
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVANT_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build build/fuzz --target "${targets[@]/%/_fuzz}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
summary=()
for t in "${targets[@]}"; do
  work="build/fuzz/corpus/$t"
  found="build/fuzz/found/$t"
  log="build/fuzz/logs/$t.log"
  mkdir -p "$work" "$found" "$(dirname "$log")"
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  echo "== $t: $seconds s" >&2
  status=0
  # New inputs go to the first folder; the seeds are only read.
  "build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$found/" "${dict[@]}" \
      "$work" "tests/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  for input in "$found"/*; do
    [ -f "$input" ] || continue
    mkdir -p "tests/fuzz/kept/$t"
    mv "$input" "tests/fuzz/kept/$t/"
    echo "$t: kept tests/fuzz/kept/$t/$(basename "$input")" >&2
  done
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  line="$t: ${execs:-?} runs, ${rate:-?}/s, cov ${cov:-?}"
  if [ "$status" -ne 0 ]; then
    line="$line, FAILED (see $log)"
    failed+=("$t")
  fi
  summary+=("$line")
done
printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ]
