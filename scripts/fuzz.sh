#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs one target, or every target one after the other, for SECONDS each (60 unless
# given):
#   scripts/fuzz.sh [TARGET] [SECONDS]
# A target starts from its seeds in tests/fuzz/corpus/TARGET; what it finds beyond them
# grows in build/fuzz/corpus/TARGET. An input that fails is kept in tests/fuzz/kept/TARGET,
# which the test suite replays. Logs: build/fuzz/logs/TARGET.log. For long runs counted in
# CPU time see scripts/fuzz_campaign.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz_lib.sh

target="${1:-all}"
seconds="${2:-60}"
if [ "$target" = all ]; then
  mapfile -t targets < <(fuzz_all_targets)
else
  fuzz_check_targets "$target"
  targets=("$target")
fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number above 0" >&2
  exit 2
fi

fuzz_build "${targets[@]}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
summary=()
for t in "${targets[@]}"; do
  log="build/fuzz/logs/$t.log"
  mkdir -p "$(dirname "$log")"
  mapfile -t args < <(fuzz_run_args "$t" -max_total_time="$seconds")
  echo "== $t: $seconds s" >&2
  status=0
  "build/fuzz/${t}_fuzz" "${args[@]}" >"$log" 2>&1 || status=$?
  while read -r kept; do echo "$t: kept $kept" >&2; done < <(fuzz_keep_found "$t")
  line="$t: $(fuzz_log_execs "$log") runs, $(fuzz_log_rate "$log")/s, $(fuzz_log_status "$log")"
  if [ "$status" -ne 0 ]; then
    line="$line, FAILED (see $log)"
    failed+=("$t")
  fi
  summary+=("$line")
done
printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ]
