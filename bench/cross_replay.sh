#!/usr/bin/env bash
# The story replay's CPU time (user + system) natively and under qemu-user, min and median of RUNS runs each.
# bench/cross_replay.sh [RUNS] [REPLAY]; needs build/ and, from scripts/cross-test, build-arm64/ and build-armhf/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
replay=${2:-$top/replays/story-en.txt}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
cpu=${ZARVA_CPU:-3}  # one core, as the other whole-replay figures
measure() {
  local name=$1
  shift
  [ -x "${@: -1}" ] || { echo "$name: ${*: -1} is not built"; return; }
  local times=()
  for _ in $(seq 0 "$runs"); do
    times+=("$(/usr/bin/time -f '%U %S' taskset -c "$cpu" "$@" --headless --script "$replay" 2>&1 >/dev/null |
      tail -n 1 | awk '{print $1 + $2}')")
  done
  # The first run warms the caches and is not counted.
  printf '%s\n' "${times[@]:1}" | sort -n |
    awk -v name="$name" '{t[NR] = $1} END {m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2;
      printf "%-8s CPU min %.2f s, median %.2f s over %d runs\n", name, t[1], m, NR}'
}
measure x86-64 "$top/build/zarva"
measure arm64 qemu-aarch64 "$top/build-arm64/zarva"
measure armhf qemu-arm "$top/build-armhf/zarva"
