#!/usr/bin/env bash
# Our figures against the floor, taken side by side in one run (A B C A B C ...): start-up to the
# first frame (from just before the process starts to the moment its first frame is finished:
# bench/first_frame_bench and `floor ... --stamp`), median and 90th percentile of STARTUP_RUNS, each
# start after a level run (as a desktop has other programs at work: what they free and take
# decides which memory a start gets), with the whole run's peak memory, page faults and kernel
# time, against the data floor (SDL, a GL window and the very pictures the game loads, decoded
# and uploaded one after another) and the bare floor (SDL and a GL window alone); a frame of the busiest bundled level against N blended
# full-screen quads, with the screens of texels it fills; the frame pacing of that level flown by
# the pilot on the real clock; a save and a rollback of 8 frames in that level against its frame,
# and a network match of two harness processes through it under delay, jitter and loss; the sprite mixes against SDL_Renderer; and the instruction count
# of 300 frames of game logic (GameTick) on the recording device.
#
#   bench/ratios.sh [BUILD_DIR]     (default build-bench; `make bench` runs it)
# STARTUP_RUNS (15), LEVEL_FRAMES (300, the level run between starts; 0 for none), FILL_QUADS (3)
# and SKIP_SPRITES=1 / SKIP_CALLGRIND=1 / SKIP_NETMATCH=1 change what it does.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
RUNS=${STARTUP_RUNS:-${RUNS:-15}}
LEVEL_FRAMES=${LEVEL_FRAMES:-300}
QUADS=${FILL_QUADS:-3}
GAME="$BUILD/game"
BENCH="$BUILD/bench"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

for f in "$GAME/skorvane-sim" "$BENCH/floor" "$BENCH/first_frame_bench" "$BENCH/level_frame_bench"; do
  [ -x "$f" ] || { echo "ratios.sh: $f is missing (run make bench)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "ratios.sh: /usr/bin/time is missing (package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The harness writes its log and save files into the program folder: give it a copy.
cp -r "$GAME" "$work/game"
rm -f "$work/game/skorvane.log" "$work/game/scores.ini" "$work/game/Game.sav"

median() { sort -g | awk '{v[NR]=$1} END {print (NR ? v[int((NR+1)/2)] : 0)}'; }

# The nearest-rank percentile P of the numbers on stdin.
percentile() { sort -g | awk -v p="$1" '{v[NR]=$1} END {k=int(NR*p/100); if (k<NR*p/100) k++; if (k<1) k=1; print (NR ? v[k] : 0)}'; }

# One timed process that prints the moment its first frame was finished: prints "seconds-to-it
# kilobytes major-faults minor-faults kernel-seconds".
timed() {
  local out="$work/time.$$" stamp="$work/stamp.$$"
  local t0
  t0=$(date +%s.%N)
  /usr/bin/time -f '%M %F %R %S' -o "$out" "$@" >"$stamp" 2>/dev/null || { echo "ratios.sh: failed: $*" >&2; exit 1; }
  echo "$(awk -v a="$t0" -v b="$(tail -1 "$stamp")" 'BEGIN { printf "%.3f", b - a }') $(cat "$out")"
}

# The pictures the game loads, in its order, from the harness's own state of the bundled data.
"$work/game/skorvane-sim" --program-folder "$work/game/" --frames 1 --state "1:$work/state.json" >/dev/null 2>&1 ||
  { echo "ratios.sh: the harness could not start on $GAME" >&2; exit 1; }
"$BENCH/floor" list "$work/state.json" "$work/game/" >"$work/pictures.txt"
rm -f "$work/game/skorvane.log" "$work/game/scores.ini" "$work/game/Game.sav"
load0=$(cut -d' ' -f1 /proc/loadavg)

# A piloted run of a level on the GL device between two starts: it takes and frees memory and
# leaves the caches as a program at work does.
level_run() {
  [ "$LEVEL_FRAMES" -gt 0 ] || return 0
  "$work/game/skorvane-sim" --program-folder "$work/game/" --level 2 --pilot --frames "$LEVEL_FRAMES" \
    >/dev/null 2>&1 || { echo "ratios.sh: the level run failed" >&2; exit 1; }
  rm -f "$work/game/skorvane.log" "$work/game/scores.ini" "$work/game/Game.sav"
}

: >"$work/ours"
: >"$work/still"
: >"$work/data"
: >"$work/floor"
for _ in $(seq "$RUNS"); do
  level_run
  timed "$BENCH/first_frame_bench" "$work/game/" >>"$work/ours"
  rm -f "$work/game/skorvane.log" "$work/game/scores.ini" "$work/game/Game.sav"
  level_run
  timed "$BENCH/first_frame_bench" "$work/game/" --no-prefault >>"$work/still"
  rm -f "$work/game/skorvane.log" "$work/game/scores.ini" "$work/game/Game.sav"
  level_run
  timed "$BENCH/floor" data "$work/pictures.txt" --stamp >>"$work/data"
  timed "$BENCH/floor" startup --stamp >>"$work/floor"
done
col() { cut -d' ' -f"$2" "$work/$1" | median; }
p90() { cut -d' ' -f"$2" "$work/$1" | percentile 90; }

ratio() { echo "$1 $2" | awk '{ if ($2 > 0) printf "%.2f", $1 / $2; else print "-" }'; }

row() {  # figure, then the column and the statistic (col/p90) and a unit converter
  local fig=$1 c=$2 stat=$3 conv=${4:-cat}
  local o s d f
  o=$($stat ours "$c"); s=$($stat still "$c"); d=$($stat data "$c"); f=$($stat floor "$c")
  printf '%-30s %-8s %-8s %-10s %-8s %-8s %-10s %s\n' "$fig" "$(echo "$o" | $conv)" "$(echo "$s" | $conv)" \
    "$(echo "$d" | $conv)" "$(ratio "$o" "$d")" "$(ratio "$s" "$d")" "$(echo "$f" | $conv)" "$(ratio "$o" "$f")"
}
tomb() { awk '{ printf "%.1f", $1 / 1024 }'; }

echo
echo "start-up to the first frame, $(wc -l <"$work/pictures.txt") pictures ($RUNS runs side by side, each after a" \
  "level run of $LEVEL_FRAMES frames; medians unless said; load before: $load0, after: $(cut -d' ' -f1 /proc/loadavg));" \
  "ours with its reserve faulted in ahead, and without (--no-prefault):"
printf '%-30s %-8s %-8s %-10s %-8s %-8s %-10s %s\n' figure ours without "data floor" ratio "ratio w/o" "bare floor" ratio
row "time to the first frame (s)" 1 col
row "  90th percentile (s)" 1 p90
row "kernel time, whole run (s)" 5 col
row "  90th percentile (s)" 5 p90
row "peak memory, whole run (MB)" 2 col tomb
row "page faults, minor" 4 col
row "page faults, major" 3 col

json() { sed -n "s/.*\"$1\": *\([0-9.e+-]*\).*/\1/p" "$2" | head -1; }

frame_ours=()
frame_floor=()
fight_level=-
screens=-
for _ in 1 2; do
  "$BENCH/level_frame_bench" --benchmark_filter='Fight/0' --benchmark_format=json >"$work/fight.json" 2>/dev/null
  frame_ours+=("$(json median_ms "$work/fight.json")")
  fight_level=$(json level "$work/fight.json" | awk '{ printf "%d", $1 }')
  screens=$(json screens_per_frame "$work/fight.json" | awk '{ printf "%.2f", $1 }')
  frame_floor+=("$("$BENCH/floor" fill "$QUADS" 600)")
done
f_ours=$(printf '%s\n' "${frame_ours[@]}" | median | awk '{ printf "%.2f", $1 }')
f_floor=$(printf '%s\n' "${frame_floor[@]}" | median | awk '{ printf "%.2f", $1 }')

echo
printf '%-50s %-11s %-11s %s\n' figure ours floor ratio
printf '%-50s %-11s %-11s %s\n' "busiest level (index $fight_level), a frame (ms; $QUADS quads)" "$f_ours" "$f_floor" \
  "$(ratio "$f_ours" "$f_floor")"
printf '%-50s %-11s %-11s %s\n' "  screens of texels it fills a frame" "$screens" "$QUADS" "$(ratio "$screens" "$QUADS")"

"$BENCH/level_frame_bench" --benchmark_filter='Pacing' --benchmark_format=json >"$work/pacing.json" 2>/dev/null
echo
printf 'frame pacing, level index %s flown by the pilot on the real clock from its first frame (%s frames):\n' \
  "$(json level "$work/pacing.json" | awk '{ printf "%d", $1 }')" "$(json frames "$work/pacing.json" | awk '{ printf "%d", $1 }')"
printf '  median %.2f ms, 99th percentile %.2f ms (%.2f x the median), worst %.2f ms (frame %d)\n' \
  "$(json median_ms "$work/pacing.json")" "$(json p99_ms "$work/pacing.json")" \
  "$(json p99_over_median "$work/pacing.json")" "$(json worst_ms "$work/pacing.json")" \
  "$(json worst_frame "$work/pacing.json" | awk '{ printf "%d", $1 }')"

if [ -x "$BENCH/rollback_bench" ]; then
  "$BENCH/rollback_bench" --benchmark_format=json >"$work/rollback.json" 2>/dev/null
  echo
  printf 'rollback, level index %d flown by the pilot (%d frames); a quarter of a 60 Hz frame is 4.17 ms:\n' \
    "$(json level "$work/rollback.json" | awk '{ printf "%d", $1 }')" "$(json frames "$work/rollback.json" | awk '{ printf "%d", $1 }')"
  printf '  busiest frame (%d, %d alive): frame %.2f ms, save %.3f ms + rollback of 8 frames %.3f ms = %.2f of the quarter, %.3f of the frame\n' \
    "$(json busiest_frame "$work/rollback.json" | awk '{ printf "%d", $1 }')" \
    "$(json busiest_alive "$work/rollback.json" | awk '{ printf "%d", $1 }')" \
    "$(json busiest_frame_ms "$work/rollback.json")" "$(json busiest_save_ms "$work/rollback.json")" \
    "$(json busiest_rollback8_ms "$work/rollback.json")" "$(json busiest_of_budget "$work/rollback.json")" \
    "$(json busiest_of_frame "$work/rollback.json")"
  printf '  medians over the level: frame %.2f ms, save %.3f ms, rollback of 8 %.3f ms; worst save + rollback %.2f ms\n' \
    "$(json median_frame_ms "$work/rollback.json")" "$(json median_save_ms "$work/rollback.json")" \
    "$(json median_rollback8_ms "$work/rollback.json")" "$(json worst_save_plus_rollback_ms "$work/rollback.json")"
fi

# A network match of two harness processes on this machine, the pilot flying both ships through
# the busiest level in real time, the host's transport delaying, jittering and losing what it
# sends and receives.
if [ "${SKIP_NETMATCH:-0}" != 1 ]; then
  level=$(json level "$work/rollback.json" 2>/dev/null | awk '{ printf "%d", $1 }')
  level=${level:-0}
  port=${NETMATCH_PORT:-47411}
  for side in host join; do
    cp -r "$work/game" "$work/$side"
  done
  "$work/game/skorvane-sim" --program-folder "$work/host/" --null-device --net-host "$port" --level "$level" \
    --pilot --frames 0 --record "$work/host/m.skvreplay" --net-sim delay=50,jitter=10,loss=5 \
    --state "1000000:$work/host/end.json" 2>"$work/host.err" &
  hostpid=$!
  for _ in $(seq 100); do grep -q 'Warte auf' "$work/host.err" 2>/dev/null && break; sleep 0.1; done
  "$work/game/skorvane-sim" --program-folder "$work/join/" --null-device --net-join "127.0.0.1:$port" --pilot \
    --frames 0 --record "$work/join/m.skvreplay" --state "1000000:$work/join/end.json" 2>"$work/join.err" ||
    echo "ratios.sh: the joining side failed: $(tail -2 "$work/join.err")" >&2
  wait "$hostpid" || echo "ratios.sh: the host failed: $(tail -2 "$work/host.err")" >&2
  echo
  echo "network match, level index $level, delay=50,jitter=10,loss=5 both ways on the host's transport:"
  for side in host join; do
    if [ -f "$work/$side/end.json" ]; then
      tr -d ' \n' <"$work/$side/end.json" | sed -n 's/.*"net":{\([^}]*\)}.*/\1/p' | sed "s/^/  $side: /"
      echo
    else
      echo "  $side: no state written (the match did not run)"
    fi
  done
  if cmp -s "$work/host/m.skvreplay" "$work/join/m.skvreplay"; then
    echo "  the two replays are the same file (the same inputs, digests and end state)"
  else
    echo "  the two replays differ"
  fi
fi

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
