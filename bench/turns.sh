# Shared by the ratio scripts of bench/: two commands timed in turns.
# shellcheck shell=bash

# in_turns LABEL RUNS A... -- B...: runs A then B, RUNS times after one
# warm-up pair, each as a whole process with its output dropped, and prints
# LABEL with the median seconds of each and the median of the ratios A / B
# of the pairs (which holds while the machine's speed drifts). A side that
# fails is not timed: the label says which side failed in which run, and the
# script goes on with its next figure.
in_turns() {
  local label=$1 runs=$2 a=() b=() i t0 t1 t2 rc
  shift 2
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  local as=() bs=() rs=()
  for ((i = 0; i <= runs; i++)); do
    t0=$(date +%s.%N); rc=0; "${a[@]}" >/dev/null 2>&1 </dev/null || rc=$?
    if [ "$rc" -ne 0 ]; then
      printf '%s: failed, the measured side exited with %d in run %d\n' "$label" "$rc" "$i"
      return 0
    fi
    t1=$(date +%s.%N); "${b[@]}" >/dev/null 2>&1 </dev/null || rc=$?
    if [ "$rc" -ne 0 ]; then
      printf '%s: failed, the compared side exited with %d in run %d\n' "$label" "$rc" "$i"
      return 0
    fi
    t2=$(date +%s.%N)
    [ "$i" -eq 0 ] && continue
    as+=("$(awk -v x="$t0" -v y="$t1" 'BEGIN { printf "%.4f", y - x }')")
    bs+=("$(awk -v x="$t1" -v y="$t2" 'BEGIN { printf "%.4f", y - x }')")
    rs+=("$(awk -v x="${as[-1]}" -v y="${bs[-1]}" 'BEGIN { printf "%.3f", x / y }')")
  done
  printf '%s: %s s against %s s (medians of %d), ratio %s (median of the pairs: %s)\n' "$label" \
    "$(printf '%s\n' "${as[@]}" | turns_median)" "$(printf '%s\n' "${bs[@]}" | turns_median)" \
    "$runs" "$(printf '%s\n' "${rs[@]}" | turns_median)" "${rs[*]}"
}

turns_median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The mariadb client's connection arguments, as the benchmarks connect.
turns_client_args() {
  local args=(--no-defaults -u "${PENNAR_DB_USER:-root}")
  if [ -n "${PENNAR_DB_SOCKET:-}" ]; then
    args+=(--socket="$PENNAR_DB_SOCKET")
  else
    args+=(-h "${PENNAR_DB_HOST:-127.0.0.1}" -P "${PENNAR_DB_PORT:-3306}")
  fi
  printf '%s\n' "${args[@]}"
}
