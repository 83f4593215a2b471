// Captures every DrawSprite call while alive (no render device needed), and a fixed texture
// table whose entries are named by index so tests can pick out what was drawn.
#pragma once
#include <vector>

#include "graphics/display.h"
#include "graphics/textures.h"

struct DrawCapture {
  std::vector<DrawSpriteCall> calls;
  DrawCapture() {
    drawSpriteHook = [this](const DrawSpriteCall& c) { calls.push_back(c); };
  }
  ~DrawCapture() { drawSpriteHook = nullptr; }
  DrawCapture(const DrawCapture&) = delete;
  DrawCapture& operator=(const DrawCapture&) = delete;

  std::vector<DrawSpriteCall> OfTexture(int32_t index) const {
    std::vector<DrawSpriteCall> out;
    for (const DrawSpriteCall& c : calls) {
      if (c.textureIndex == index) out.push_back(c);
    }
    return out;
  }
};

// A texture table with `levelBitmaps` level pictures (frame counts given) before the 53 fixed
// entries; no device textures behind them.
inline void FakeTextureTable(const std::vector<int32_t>& levelFrameCounts) {
  textureTable.assign(levelFrameCounts.size() + 53, texture{});
  for (size_t i = 0; i < levelFrameCounts.size(); ++i) textureTable[i].frameCount = levelFrameCounts[i];
  FixedTextureBase = static_cast<int32_t>(levelFrameCounts.size());
  for (size_t k = 0; k < 52; ++k) textureTable[FixedTextureBase + k].frameCount = 1;
}
