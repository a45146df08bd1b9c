#!/usr/bin/env bash
# The window left alone under Xvfb: CPU share of one core, steps and presented frames a second.
# bench/idle_window.sh ZARVA [SECONDS] [title|MAP[:ENTRY]] (a map through --start-map); vblank_mode=0 in the
# environment turns Mesa's vsync off.
set -euo pipefail
zarva=${1:?usage: idle_window.sh ZARVA [SECONDS] [title|MAP[:ENTRY]]}
seconds=${2:-10}
screen=${3:-title}
data=$(mktemp -d)
log=$(mktemp)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 800x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data" "$log"' EXIT
sleep 1
args=(--data-dir "$data")
[ "$screen" = title ] || args+=(--start-map "$screen")
DISPLAY=$display taskset -c "${ZARVA_CPU:-1}" "$zarva" "${args[@]}" 2>"$log" &
pid=$!
sleep 4  # past the splash and the first frame
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
kill -TERM "$pid"
wait "$pid" || true
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "cpu %.1f %% of a core\n", 100 * (b - a) / hz / s }'
grep -o 'window: .* frames presented in .* s' "$log" || { echo "no count in the log:"; cat "$log"; }
