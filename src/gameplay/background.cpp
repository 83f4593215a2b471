// Background layers: two copies of each full-screen picture tile the screen as pos runs 0..768.
#include "gameplay/background.h"

#include <cmath>

#include "base/numeric.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "world/level.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

int32_t FrameCountOf(int32_t img) {
  if (img < 0 || img >= static_cast<int32_t>(textureTable.size())) return 0;
  return textureTable[static_cast<size_t>(img)].frameCount;
}

void Animate(tbglayer& l) {
  l.frame += l.rate * FrameTime;
  if (l.frame > FrameCountOf(l.img) - 1) l.frame = 0;
}

// A negative speed is not wrapped: the picture leaves the screen upwards. A fast layer wraps
// several times a frame; whole turns are taken off at once so a huge speed cannot stall the loop.
void Scroll(tbglayer& l) {
  l.pos += l.speed * FrameTime;
  if (!std::isfinite(l.pos)) l.pos = 0;
  if (l.pos > 768 * 8) l.pos -= 768 * (std::ceil(l.pos / 768) - 2);
  while (l.pos > 768) l.pos -= 768;
}

void DrawLayer(const tbglayer& l, double y, int32_t depth, uint8_t intensityMode, uint8_t colorKeyed,
               int32_t intensity) {
  DrawSprite(l.img, depth, RoundHalfEven(l.frame), 0, y, 1024, 768, 0, kWhite, intensityMode, colorKeyed,
             intensity, 0, 0);
}

}  // namespace

void RunBaseLayer() {
  if (level.bgLayers.empty()) return;
  tbglayer& l = level.bgLayers[0];
  Animate(l);
  if (l.pos != 0) DrawLayer(l, RoundHalfEven(l.pos) - 768, 200, 0, 0, 255);
  DrawLayer(l, RoundHalfEven(l.pos), 200, 0, 0, 255);
  Scroll(l);
}

void RunLayerFlares() {
  if (level.bgLayers.empty()) return;
  const tbglayer& l = level.bgLayers[0];
  const int32_t top = RoundHalfEven(l.pos);
  for (const tbgflare& f : level.bgFlares) AddLight(f.x, top + f.y, f.colour, 1, f.size);
  if (l.pos != 0) {
    for (const tbgflare& f : level.bgFlares) AddLight(f.x, top + f.y - 768, f.colour, 1, f.size);
  }
}

void RunUpperLayers() {
  for (size_t i = 1; i < level.bgLayers.size(); ++i) {
    tbglayer& l = level.bgLayers[i];
    // add 0: colour-keyed; otherwise the intensity family at intensity add.
    const uint8_t mode = l.add != 0 ? 1 : 0;
    const uint8_t keyed = l.add != 0 ? 0 : 1;
    const int32_t intensity = l.add != 0 ? l.add : 255;
    if (l.pos != 0) {
      Animate(l);
      DrawLayer(l, RoundHalfEven(l.pos) - 768, 180, mode, keyed, intensity);
    }
    DrawLayer(l, RoundHalfEven(l.pos), 180, mode, keyed, intensity);
    Scroll(l);
  }
}
