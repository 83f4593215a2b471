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

// The fixed textures by their place in the load order, for FixedTexture(k); 25 and 44 stay empty.
namespace fixedtex {
constexpr int32_t dot = 0;
constexpr int32_t menubg = 1;
constexpr int32_t tovatext = 2;
constexpr int32_t tovalogo = 3;
constexpr int32_t light = 4;
constexpr int32_t sub = 5;
constexpr int32_t cursor = 6;
constexpr int32_t logo = 7;
constexpr int32_t font = 8;
constexpr int32_t buttons = 9;
constexpr int32_t player = 10;
constexpr int32_t glow = 11;
constexpr int32_t explo = 12;
constexpr int32_t bullet = 13;
constexpr int32_t glow1 = 14;
constexpr int32_t flares = 15;
constexpr int32_t flares1 = 16;
constexpr int32_t spark = 17;
constexpr int32_t shockw = 18;
constexpr int32_t bonGun = 19;
constexpr int32_t bonHealth = 20;
constexpr int32_t bonRocket = 21;
constexpr int32_t bar0 = 22;
constexpr int32_t bar1 = 23;
constexpr int32_t rocket = 24;
constexpr int32_t diff = 26;
constexpr int32_t scrollbar = 27;
constexpr int32_t arrow = 28;
constexpr int32_t textfx = 29;
constexpr int32_t font1 = 30;
constexpr int32_t gradient = 31;
constexpr int32_t border = 32;
constexpr int32_t marker = 33;
constexpr int32_t bullet1 = 34;
constexpr int32_t bullet2 = 35;
constexpr int32_t weapicon = 36;
constexpr int32_t weapglow = 37;
constexpr int32_t flash = 38;
constexpr int32_t scrollbuttons = 39;
constexpr int32_t shipsw = 40;
constexpr int32_t heart = 41;
constexpr int32_t fire = 42;
constexpr int32_t barrow = 43;
constexpr int32_t player2 = 45;
constexpr int32_t rocketsw = 46;
constexpr int32_t shockexplo = 47;
constexpr int32_t check = 48;
constexpr int32_t bullet3 = 49;
constexpr int32_t end = 50;
constexpr int32_t decal = 51;
// The intro's render target, appended after the fixed textures.
constexpr int32_t introLayer = 52;
}  // namespace fixedtex

// Fixed texture k (0..51) of the table, by its place in the load order.
inline int32_t FixedTexture(int32_t k) {
  return FixedTextureBase + k;
}

bool LoadTexture(const std::string& fileName, uint32_t colorKey, int32_t index, int32_t frameCount,
                 uint8_t levelBitmap);
// Level bitmaps of Bitmaps.gfx, then the fixed textures; false as soon as one fails. Takes over
// the decoding BeginTextureDecode started, if any. The file that failed goes into failedFile.
bool LoadAllTextures(std::string* failedFile = nullptr);
// Starts decoding the pictures LoadAllTextures will load, on worker threads, while the start-up
// goes on (the display does not have to exist yet): the data folder and the configuration must
// be set. Nothing reaches the table, the device or the log before LoadAllTextures.
void BeginTextureDecode();
// Stops that decoding and drops what it made, when the start-up ends before the textures load.
void AbandonTextureDecode();
