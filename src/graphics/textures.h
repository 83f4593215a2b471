// The texture table: every image the game draws, addressed by index; each entry holds the frames
// of a horizontal strip, one texture a frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render.h"

struct texture {
  int32_t frameCount = 0;
  int32_t texWidth = 0;
  int32_t texHeight = 0;
  // Requested length even when fewer frames were loaded; an id of 0 holds no texture.
  std::vector<plat::TextureId> frames;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  std::string file;  // path as loaded ("" for an empty entry), for logs and the harness
};

extern std::vector<texture> textureTable;
// Number of level bitmaps: the index of the first fixed texture.
extern int32_t FixedTextureBase;

// Fixed texture k (0..51) of the table, by its place in the load order.
inline int32_t FixedTexture(int32_t k) { return FixedTextureBase + k; }

bool LoadTexture(const std::string& fileName, uint32_t colorKey, int32_t index, int32_t frameCount,
                 uint8_t levelBitmap);
// Level bitmaps of Bitmaps.gfx, then the fixed textures; false as soon as one fails.
bool LoadAllTextures();
