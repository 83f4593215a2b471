#!/usr/bin/env bash
# Makes the screenshots kept in dist/screenshots/ (README, AppStream metadata) with the harness:
# two players in the first and the second level, flown by dist/screenshots/level.script.
#   scripts/screenshots.sh [build folder]    (default: build; needs its skorvane-sim and game folder)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
shots=$top/dist/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/game"
for f in config.ini Data Gfx Level Enm Music; do cp -r "$build/game/$f" "$work/game/"; done
sed -i 's/^playercnt=.*/playercnt=1/' "$work/game/config.ini"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
shoot() {  # level index, frame, picture
  "$build/game/skorvane-sim" --program-folder "$work/game" --level "$1" --script "$shots/level.script" \
    --frames "$2" --screenshot "$2:$shots/$3" --no-shutdown
}
shoot 0 560 level.png
shoot 1 500 level2.png
# Lossless recompression where ImageMagick is at hand: the pictures live in the repository.
if command -v convert > /dev/null; then
  for p in level.png level2.png; do
    convert "$shots/$p" -define png:compression-level=9 -define png:compression-filter=5 "$work/$p"
    mv "$work/$p" "$shots/$p"
  done
fi
