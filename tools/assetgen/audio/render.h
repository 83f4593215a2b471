// Renders a composed song to stereo PCM the way a tracker plays it (sample per note, set-volume,
// cut, position jump), for the streamed music and for level checks.
#pragma once
#include <vector>

#include "audio/song.h"

struct tstereo {
  std::vector<double> left, right;
};

// Plays the orders from the start; passes > 1 plays the whole order list again (the jump at the
// end is followed back to the loop order). Returns unscaled sums: the caller normalises.
tstereo RenderSong(const tsong& song, int passes);
// One loop of a song whose loop returns to order 0, cut so that it repeats without a seam: the
// second pass of two, which already carries the tails of the first pass's last notes.
tstereo RenderSeamlessLoop(const tsong& song);
