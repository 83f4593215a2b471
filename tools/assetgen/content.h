// The level bitmaps (the list of Level\Bitmaps.gfx) and the fixed texture numbers the level and
// enemy files refer to. Level bitmaps come first in the game's texture table, fixed textures after.
#pragma once
#include <string>
#include <vector>

struct LevelBitmap {
  const char* file;  // inside Gfx\ of the data folder
  int frames;
};

const std::vector<LevelBitmap>& LevelBitmaps();
// Texture index of a level bitmap by file name; the generator stops on an unknown name.
int BitmapIndex(const std::string& file);
// Texture index of fixed texture k (its place in the game's fixed texture table).
int FixedTexture(int k);

// Fixed texture places used by the data files.
constexpr int kFixedExplo = 12;
constexpr int kFixedShockExplo = 47;
