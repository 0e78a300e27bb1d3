#!/usr/bin/env bash
# A fuzz campaign counted in CPU time: each target runs until its fuzzer process has used
# its CPU-minutes, then gets SIGINT, so that libFuzzer prints its final figures. It runs at
# the lowest priority (it takes only idle CPU) and survives pauses (SIGSTOP, SIGCONT) of
# the fuzzers, which cost no CPU time:
#   scripts/fuzz_campaign.sh [TARGET[=MINUTES] ...]
# Without targets: every target, 10 CPU-minutes each, command_stream and installation 30.
# FUZZ_JOBS targets run at a time (2 unless set), at nice FUZZ_NICE (19 unless set).
#
# Everything lands in build/fuzz/campaign/: TARGET.state (the CPU time used so far, updated
# while it runs), TARGET.RUN.log (libFuzzer's output), results.txt (a line per finished
# target: CPU-minutes, executions, executions per CPU-second, coverage, features, corpus
# size, outcome). What the fuzzer finds is kept in tests/fuzz/kept/TARGET, as by fuzz.sh.
#
# A unit's time limit is wall time in libFuzzer, so a pause makes a unit look hung: a
# timeout input is run again alone with the limit counted in CPU time, and when it finishes
# there the timeout is dropped and the target goes on with a new run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz_lib.sh

jobs="${FUZZ_JOBS:-2}"
niceness="${FUZZ_NICE:-19}"
export FUZZ_UNIT_TIMEOUT="${FUZZ_UNIT_TIMEOUT:-25}"
out=build/fuzz/campaign
ticks_per_second=$(getconf CLK_TCK)
sample_seconds=2

declare -A minutes
order=()
if [ $# -eq 0 ]; then
  for t in command_stream installation package_header $(fuzz_all_targets); do
    [ -n "${minutes[$t]:-}" ] && continue
    minutes[$t]=10
    order+=("$t")
  done
  minutes[command_stream]=30
  minutes[installation]=30
else
  for request in "$@"; do
    t="${request%%=*}"
    m=10
    [[ "$request" == *=* ]] && m="${request#*=}"
    if ! [[ "$m" =~ ^[1-9][0-9]*$ ]]; then
      echo "fuzz_campaign.sh: MINUTES must be a whole number above 0 ($request)" >&2
      exit 2
    fi
    fuzz_check_targets "$t"
    minutes[$t]="$m"
    order+=("$t")
  done
fi

fuzz_build "${order[@]}"
mkdir -p "$out"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The CPU ticks (user and system) process $1 has used; nothing once it is gone.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  # The fields after the program's name: state is the first, utime the 12th, stime the 13th.
  awk '{print $12 + $13}' <<<"${stat##*) }"
}

# Runs `input` of target $1 ($2) alone, its time limit counted in CPU seconds; true when it
# finishes within it.
finishes_alone() {
  (
    ulimit -t $((FUZZ_UNIT_TIMEOUT * 2))
    nice -n "$niceness" "build/fuzz/${1}_fuzz" -timeout=0 "$2" >/dev/null 2>&1
  )
}

# Fuzzes target $1 for its CPU-minutes, in as many runs as spurious timeouts make; writes
# its line to results.txt.
campaign_target() {
  local t="$1"
  local budget=$((minutes[$t] * 60 * ticks_per_second))
  local used=0 run=0 execs=0 outcome=done dropped=0 log="" pid ticks status
  local args
  mapfile -t args < <(fuzz_run_args "$t" -report_slow_units=1000000)
  while [ "$used" -lt "$budget" ]; do
    run=$((run + 1))
    log="$out/$t.$run.log"
    nice -n "$niceness" "build/fuzz/${t}_fuzz" "${args[@]}" >"$log" 2>&1 &
    pid=$!
    ticks=0
    while kill -0 "$pid" 2>/dev/null; do
      local now
      now=$(cpu_ticks "$pid")
      [ -n "$now" ] && ticks="$now"
      echo "$t: $(((used + ticks) / ticks_per_second)) of $((budget / ticks_per_second)) CPU-seconds, run $run" \
        >"$out/$t.state"
      if [ $((used + ticks)) -ge "$budget" ]; then
        kill -INT "$pid" 2>/dev/null || true
        break
      fi
      sleep "$sample_seconds"
    done
    status=0
    wait "$pid" || status=$?
    used=$((used + ticks))
    local run_execs
    run_execs=$(fuzz_log_execs "$log")
    execs=$((execs + ${run_execs:-0}))
    [ "$used" -ge "$budget" ] && break
    [ "$status" -eq 0 ] && break  # ended by itself: nothing left to do
    local timeout_input spurious=true
    for timeout_input in "build/fuzz/found/$t"/timeout-*; do
      [ -f "$timeout_input" ] || continue
      if finishes_alone "$t" "$timeout_input"; then
        rm -f "$timeout_input"
        dropped=$((dropped + 1))
      else
        spurious=false
      fi
    done
    if [ "$spurious" != true ] || [ -n "$(ls -A "build/fuzz/found/$t")" ] || ! grep -q 'ERROR: libFuzzer: timeout' "$log"; then
      outcome="FAILED (exit $status, see $log)"
      break
    fi
  done
  local kept
  kept=$(fuzz_keep_found "$t" | tr '\n' ' ')
  [ -n "$kept" ] && outcome="$outcome, kept $kept"
  [ "$dropped" -gt 0 ] && outcome="$outcome, $dropped timeouts of a pause dropped"
  local cpu_seconds=$((used / ticks_per_second))
  local rate=0
  [ "$cpu_seconds" -gt 0 ] && rate=$((execs / cpu_seconds))
  printf '%s: %d.%d CPU-min, %d runs, %d/CPU-s, %s, %s\n' "$t" $((cpu_seconds / 60)) $((cpu_seconds % 60 / 6)) \
    "$execs" "$rate" "$(fuzz_log_status "$log")" "$outcome" | tee -a "$out/results.txt"
}

running=0
for t in "${order[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  campaign_target "$t" &
  running=$((running + 1))
done
wait
