#!/usr/bin/env bash
# Our figures against the floor, taken side by side in one run (A B A B ...), medians of RUNS:
# start-up to the first frame, peak memory at the first frame, a frame of the busiest bundled
# level against N blended full-screen quads, the sprite mixes against SDL_Renderer, and the
# instruction count of 300 frames of game logic (GameTick) on the recording device.
#
#   bench/ratios.sh [BUILD_DIR]     (default build-bench; `make bench` runs it)
# RUNS (5), FILL_QUADS (3) and SKIP_SPRITES=1 / SKIP_CALLGRIND=1 change what it does.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
RUNS=${RUNS:-5}
QUADS=${FILL_QUADS:-3}
GAME="$BUILD/game"
BENCH="$BUILD/bench"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

for f in "$GAME/skorvane-sim" "$BENCH/floor" "$BENCH/level_frame_bench"; do
  [ -x "$f" ] || { echo "ratios.sh: $f is missing (run make bench)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "ratios.sh: /usr/bin/time is missing (package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The harness writes its log and save files into the program folder: give it a copy.
cp -r "$GAME" "$work/game"
rm -f "$work/game/skorvane.log" "$work/game/scores.ini" "$work/game/Game.sav"

median() { sort -g | awk '{v[NR]=$1} END {print (NR ? v[int((NR+1)/2)] : 0)}'; }

# One timed process: prints "seconds kilobytes".
timed() {
  local out="$work/time.$$"
  local t0 t1
  t0=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$out" "$@" >/dev/null 2>&1 || { echo "ratios.sh: failed: $*" >&2; exit 1; }
  t1=$(date +%s.%N)
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }') $(cat "$out")"
}

: >"$work/ours"
: >"$work/floor"
for _ in $(seq "$RUNS"); do
  timed "$work/game/skorvane-sim" --program-folder "$work/game/" --frames 1 >>"$work/ours"
  timed "$BENCH/floor" startup >>"$work/floor"
done
ours_s=$(cut -d' ' -f1 "$work/ours" | median)
floor_s=$(cut -d' ' -f1 "$work/floor" | median)
ours_kb=$(cut -d' ' -f2 "$work/ours" | median)
floor_kb=$(cut -d' ' -f2 "$work/floor" | median)

frame_ours=()
frame_floor=()
fight_level=-
for _ in 1 2; do
  "$BENCH/level_frame_bench" --benchmark_filter='Fight/0' --benchmark_format=json >"$work/fight.json" 2>/dev/null
  frame_ours+=("$(sed -n 's/.*"median_ms": *\([0-9.e+-]*\).*/\1/p' "$work/fight.json" | head -1)")
  fight_level=$(sed -n 's/.*"level": *\([0-9.e+-]*\).*/\1/p' "$work/fight.json" | head -1 | awk '{ printf "%d", $1 }')
  frame_floor+=("$("$BENCH/floor" fill "$QUADS" 600)")
done
f_ours=$(printf '%s\n' "${frame_ours[@]}" | median | awk '{ printf "%.2f", $1 }')
f_floor=$(printf '%s\n' "${frame_floor[@]}" | median | awk '{ printf "%.2f", $1 }')

ratio() { echo "$1 $2" | awk '{ if ($2 > 0) printf "%.2f", $1 / $2; else print "-" }'; }

echo
printf '%-50s %-11s %-11s %s\n' figure ours floor ratio
printf '%-50s %-11s %-11s %s\n' "start-up to the first frame (s)" "$ours_s" "$floor_s" "$(ratio "$ours_s" "$floor_s")"
printf '%-50s %-11s %-11s %s\n' "peak memory at the first frame (MB)" "$((ours_kb / 1024))" "$((floor_kb / 1024))" \
  "$(ratio "$ours_kb" "$floor_kb")"
printf '%-50s %-11s %-11s %s\n' "busiest level (index $fight_level), a frame (ms; $QUADS quads)" "$f_ours" "$f_floor" \
  "$(ratio "$f_ours" "$f_floor")"

if [ "${SKIP_SPRITES:-0}" != 1 ] && [ -x "$BENCH/sprite_bench" ]; then
  echo
  echo "sprites, 5,000 rotated 32 x 32 a frame, against SDL_Renderer (ours/SDL):"
  "$BENCH/sprite_bench" --benchmark_min_time=0.5 2>/dev/null | sed -n '/^mix/,$p'
fi

if [ "${SKIP_CALLGRIND:-0}" != 1 ] && command -v valgrind >/dev/null; then
  level=${CALLGRIND_LEVEL:-2}
  # Only the level's frames count (GameTick and everything it calls): the start-up's decoding
  # would drown a change in the game logic.
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --collect-atstart=no --toggle-collect='GameTick()' \
    "$work/game/skorvane-sim" --program-folder "$work/game/" --null-device --level "$level" --frames 300 \
    >/dev/null 2>"$work/cg.err" || { echo "ratios.sh: callgrind run failed" >&2; cat "$work/cg.err" >&2; exit 1; }
  ir=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/cg.err" | tail -1)
  echo
  echo "instructions of GameTick, 300 frames of level index $level on the recording device: $ir"
  echo "$ir" >"$BUILD/callgrind-level$level.txt"
fi
