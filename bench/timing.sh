# Timing helpers the benchmark scripts source.

seconds() {  # runs the command, prints its CPU seconds (user + system) and wall-clock seconds
  local TIMEFORMAT='%U %S %R' measured
  measured=$({ time "$@" >/dev/null 2>&3; } 3>&2 2>&1)
  awk '{ printf "%.3f %.3f", $1 + $2, $3 }' <<<"$measured"
}

median() {  # of the numbers on standard input
  sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
