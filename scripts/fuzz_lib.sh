# Pieces shared by scripts/fuzz.sh and scripts/fuzz_campaign.sh; sourced from the top of the
# tree, never run on its own.

# Every target: the folders of tests/fuzz/corpus.
fuzz_all_targets() {
  local dir
  for dir in tests/fuzz/corpus/*/; do basename "$dir"; done
}

# Fails with a message unless every argument names a target.
fuzz_check_targets() {
  local known t
  known=" $(fuzz_all_targets | tr '\n' ' ')"
  for t in "$@"; do
    if [[ "$known" != *" $t "* ]]; then
      echo "$(basename "$0"): no target $t (targets:$known)" >&2
      return 2
    fi
  done
}

# Installs what is missing and builds the fuzz programs of the targets given.
fuzz_build() {
  scripts/deps.sh
  local missing=() p
  for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing: ${missing[*]}" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
  local launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVANT_FUZZ=ON "${launcher[@]}" >/dev/null
  local programs=("$@")
  cmake --build build/fuzz -j2 --target "${programs[@]/%/_fuzz}"
}

# The arguments of a fuzzing run of target $1 after its program's name: new inputs go to
# the first folder (build/fuzz/corpus/TARGET), the seeds are only read, a failing input
# lands in build/fuzz/found/TARGET. Further arguments come before the folders.
fuzz_run_args() {
  local t="$1"
  shift
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/found/$t"
  local args=(-timeout="${FUZZ_UNIT_TIMEOUT:-10}" -rss_limit_mb=2048 -print_final_stats=1
              -artifact_prefix="build/fuzz/found/$t/")
  [ -f "tests/fuzz/$t.dict" ] && args+=(-dict="tests/fuzz/$t.dict")
  printf '%s\n' "${args[@]}" "$@" "build/fuzz/corpus/$t" "tests/fuzz/corpus/$t"
}

# Moves what a run of target $1 found into tests/fuzz/kept/TARGET, which the test suite
# replays; prints the kept paths.
fuzz_keep_found() {
  local t="$1" input
  for input in "build/fuzz/found/$t"/*; do
    [ -f "$input" ] || continue
    mkdir -p "tests/fuzz/kept/$t"
    mv "$input" "tests/fuzz/kept/$t/"
    echo "tests/fuzz/kept/$t/$(basename "$input")"
  done
}

# The figures of a libFuzzer log $1: executions, the average rate it reports, and from its
# last status line the coverage, the features and the corpus size.
fuzz_log_execs() { sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -1; }
fuzz_log_rate() { sed -n 's/^stat::average_exec_per_sec: *//p' "$1" | tail -1; }
fuzz_log_status() {
  local line
  line=$(grep -E '^#[0-9]+.* cov: ' "$1" | tail -1)
  printf 'cov %s ft %s corpus %s\n' \
    "$(grep -o 'cov: [0-9]*' <<<"$line" | cut -d' ' -f2)" \
    "$(grep -o 'ft: [0-9]*' <<<"$line" | cut -d' ' -f2)" \
    "$(grep -o 'corp: [0-9]*' <<<"$line" | cut -d' ' -f2)"
}
