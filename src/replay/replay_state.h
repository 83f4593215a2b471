// What a replay compares and restores: the digest of the data that decides play, the digest of
// the game's state, and the options and records a level starts from.
#pragma once
#include <cstdint>

#include "replay/replay_file.h"

// The level file of catalogue entry levelIndex with its name, its enemy files, the ship types'
// light files, the bitmap list and the texture table's frame counts. A missing file counts as
// missing, so it differs from an empty one.
uint64_t DataDigest(int32_t levelIndex);
// Players, enemies, shots, the level position and the random generator.
uint64_t StateDigest();

treplayoptions CurrentReplayOptions();
void ApplyReplayOptions(const treplayoptions& o);
