#!/usr/bin/env bash
# One game whatever compiler builds it: builds the game with g++ and with clang++ (Release, no
# sanitizers, each in a build folder of its own), compares what the two content generators wrote
# file by file, then flies the same scripted fight of a bundled level in both harnesses, each on
# its own build's data, from the same seed, and compares the full state dumps. Exit status 0 when
# the data and every dump are identical, 1 at the first difference, 2 on a failed build.
#   scripts/compare-compilers.sh [level] [seed]     (defaults: level 0, seed 7)
# JOBS sets the parallel build jobs (default 2); CLANGXX names the clang++ (default clang++-14).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
level=${1:-0}
seed=${2:-7}
jobs=${JOBS:-2}
clangxx=${CLANGXX:-clang++-14}
clangcc=${clangxx/clang++/clang}
frames=600
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {  # name, C compiler, C++ compiler
  local dir=$top/build-cmp-$1
  echo "== $1: $("$3" --version | head -n 1)"
  if ! cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSKORVANE_SANITIZE=OFF -DSKORVANE_TESTS=OFF \
    -DSKORVANE_BENCH=OFF -DCMAKE_C_COMPILER="$2" -DCMAKE_CXX_COMPILER="$3" > "$work/$1-cmake.log" 2>&1 ||
    ! cmake --build "$dir" -j "$jobs" > "$work/$1-build.log" 2>&1; then
    tail -n 30 "$work/$1-cmake.log" "$work/$1-build.log" 2> /dev/null
    echo "compare-compilers: the $1 build failed" >&2
    exit 2
  fi
}
command -v "$clangxx" > /dev/null || { echo "compare-compilers: $clangxx not found (scripts/deps.sh)" >&2; exit 2; }
build gcc gcc g++
build clang "$clangcc" "$clangxx"

# The generated content must agree byte for byte: the data folders, config.ini as generated (the
# game folder's copy is rewritten by any game run there) and the desktop icons. A run of the game
# in a game folder leaves its own files there; those are not generated and not compared.
data() {  # build name: the generated files, one path a line, relative to the build folder
  (cd "$top/build-cmp-$1" && find game/Data game/Enm game/Gfx game/Level game/Music dist/config.ini dist/icons \
    -type f | LC_ALL=C sort)
}
data gcc > "$work/gcc.files"
data clang > "$work/clang.files"
: > "$work/data.diff"
while read -r f; do
  cmp -s "$top/build-cmp-gcc/$f" "$top/build-cmp-clang/$f" || echo "differs:        $f" >> "$work/data.diff"
done < <(LC_ALL=C comm -12 "$work/gcc.files" "$work/clang.files")
LC_ALL=C comm -23 "$work/gcc.files" "$work/clang.files" | sed 's/^/only in g++:    /' >> "$work/data.diff"
LC_ALL=C comm -13 "$work/gcc.files" "$work/clang.files" | sed 's/^/only in clang++: /' >> "$work/data.diff"
if [ -s "$work/data.diff" ]; then
  echo "generated data: $(wc -l < "$work/data.diff") of $(sort -u "$work/gcc.files" "$work/clang.files" | wc -l)" \
    "files differ between the g++ and the clang++ generator:"
  cat "$work/data.diff"
  echo "compare-compilers: the generators write different data (look for several random draws in one" \
    "argument list or expression in tools/assetgen)" >&2
  exit 1
fi
echo "generated data: identical, $(wc -l < "$work/gcc.files") files"

# Each harness flies on its own build's data: two players, every effect on.
for name in gcc clang; do
  mkdir "$work/$name"
  cp "$top/build-cmp-$name/dist/config.ini" "$work/$name/"
  for f in Data Gfx Level Enm Music; do cp -r "$top/build-cmp-$name/game/$f" "$work/$name/"; done
  sed -i -e 's/^playercnt=.*/playercnt=1/' -e 's/^\(alphastars\|lflares\|sflares\|sparks\|swaves\|glows\)=.*/\1=1/' \
    -e 's/^PartDens=.*/PartDens=1/' "$work/$name/config.ini"
done

# The fight: the built-in pilot flies both ships; on top of it player 1 holds fire, weaves and
# fires rockets, and player 2 changes weapons now and then.
{
  echo "1 key 157 down"
  for f in $(seq 20 60 580); do echo "$f key 203 down"; echo "$((f + 25)) key 203 up"; done
  for f in $(seq 50 60 580); do echo "$f key 205 down"; echo "$((f + 20)) key 205 up"; done
  for f in 120 300 480; do echo "$f key 54 down"; echo "$((f + 2)) key 54 up"; done
  for f in 200 400; do echo "$f key 16 down"; echo "$((f + 2)) key 16 up"; done
} > "$work/fight.script"

states=()
for f in $(seq 100 100 $frames); do states+=("$f"); done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for name in gcc clang; do
  args=(--program-folder "$work/$name" --level "$level" --seed "$seed" --pilot --script "$work/fight.script"
    --frames "$frames" --null-device --no-shutdown)
  for f in "${states[@]}"; do args+=(--state "$f:$work/$name-$f.json"); done
  "$top/build-cmp-$name/game/skorvane-sim" "${args[@]}"
done

echo "fight: level $level, seed $seed, $frames frames, two piloted ships, state dumps at ${states[*]}"
for f in "${states[@]}"; do
  a=$work/gcc-$f.json b=$work/clang-$f.json
  if ! cmp -s "$a" "$b"; then
    echo "frame $f: the states differ (g++ <, clang++ >), first differing values:"
    diff <(tr ',' '\n' < "$a") <(tr ',' '\n' < "$b") | head -n 20
    exit 1
  fi
  echo "frame $f: identical, $(wc -c < "$a") bytes, sha256 $(sha256sum < "$a" | cut -c 1-16)"
done
last=$work/gcc-$frames.json
if command -v python3 > /dev/null; then
  python3 - "$last" << 'EOF'
import json, sys
s = json.load(open(sys.argv[1]))
p = s["players"]
print("at frame %d: levelPos %.1f, %d of %d enemies left, scores %s, health %s, counts %s" % (
    s["frame"], s["levelPos"], len(s["enemies"]), s["enemyTotal"], [q["score"] for q in p],
    [round(q["health"], 1) for q in p], s["counts"]))
EOF
fi
echo "compare-compilers: g++ and clang++ builds play the same game"
