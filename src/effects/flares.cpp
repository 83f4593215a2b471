// Light glows and lens flares.
#include "effects/flares.h"

#include <algorithm>
#include <cmath>

#include "base/config.h"
#include "base/numeric.h"
#include "base/savestate.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "world/level.h"
#include "world/players.h"

// Dims a light by what stands in front of it, draws its glow, and keeps the dimmed size in
// lightList, from which the streaks, halos and chains are later drawn. FillFlareElements has to
// run before a chain is drawn, because the elements start with size factor 0. A list not cleared
// between frames would draw old lights again.
std::vector<tlight> lightList;
tflareelement flareElements[8];
[[maybe_unused]] const int savedLights = SaveWithGame("lightList", lightList);

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// How much of a light at (x, y) the visible enemies and the ships leave: 0 hidden .. 1 free.
double Visibility(int32_t x, int32_t y) {
  // The strongest single cover decides: factors are not multiplied, and both loops stop once one
  // reaches 0.
  double v = 1;
  for (size_t i = 0; i < level.visibleEnemies.size() && v > 0; ++i) {
    const tenemy& e = VisibleEnemy(static_cast<int32_t>(i));
    const tenemytype& t = TypeOf(e);
    const double dx = e.x - x, dy = EnemyScreenY(e) - y;
    double d = std::sqrt(dx * dx + dy * dy);
    // Half the diagonal of the type. For 60 x 80 it is 50: a light within 10 of the centre is
    // hidden, one at 35 keeps 0.4, and from 72.5 on nothing is lost.
    double r = std::sqrt((t.width / 2.0) * (t.width / 2.0) + (t.height / 2.0) * (t.height / 2.0));
    // A zero-sized type covers nothing (and must not divide by zero).
    double f = r <= 0 ? 1.0 : d > 0.2 * r ? (d - 0.2 * r) / r * 0.8 : 0.0;
    v = std::min(v, f);
  }
  for (int32_t k = 0; k <= lastPlayer && v > 0; ++k) {
    const tplayer& p = playerStates[k];
    const tplayership& ship = ShipOf(k);
    double u = p.posX + ship.width / 2.0 - x;
    double w = p.posY + ship.height / 2.0 - y;
    double s = u * u + w * w;
    // The threshold also keeps the root's argument positive. The factor jumps from 0 to about 0.1
    // at distance 7.95 and reaches 1 near 50, whatever the ship's size.
    double e = s > 7.95 * 7.95 ? std::sqrt(s - 39.75) / 39.75 * 0.8 : 0.0;
    v = std::min(v, e);
  }
  return v;
}

}  // namespace

void FillFlareElements() {
  static const tflareelement table[8] = {
      {0, 1.2, 0.2, ColorRGB(200, 200, 255)}, {1, 1.0, 0.5, ColorRGB(255, 200, 200)},
      {0, 0.4, 0.7, ColorRGB(150, 255, 150)}, {1, 0.4, 0.85, ColorRGB(255, 228, 100)},
      {0, 0.4, 1.2, ColorRGB(100, 255, 100)}, {1, 0.5, 1.3, ColorRGB(100, 255, 120)},
      {0, 1.0, 1.4, ColorRGB(255, 255, 255)}, {2, 1.2, 1.8, ColorRGB(200, 220, 255)},
  };
  std::copy(std::begin(table), std::end(table), flareElements);
}

void ClearLights() {
  lightList.clear();
}

void AddLight(int32_t x, int32_t y, uint32_t colour, uint8_t occluded, double size) {
  if (gameConfig.sflares != 1) return;
  double v = occluded == 1 ? Visibility(x, y) : 1.0;
  // A fully hidden light is not registered either, so it gets no streaks or chain.
  if (v <= 0) return;
  double glow = 120 * 1.5 * size * v;
  DrawSprite(FixedTexture(fixedtex::flares), 190, 0, x, y, glow, glow, x, colour, 1, 0,
             RoundHalfEven(200 * v), 0.5, 0.5);
  // Size 1 at half visibility draws a glow of 90 and stores 60, so the later flares shrink with
  // it.
  lightList.push_back({x, y, 120 * size * v});
}

void DrawLensFlares() {
  if (gameConfig.sflares != 1) return;
  const int32_t tex = FixedTexture(fixedtex::flares);
  for (const tlight& l : lightList) {
    const double s = l.size;
    DrawSprite(tex, 160, 1, l.x, l.y, s * 1.2, s * 1.5, l.y, kWhite, 1, 0, 255, 0.5, 0.5);
    DrawSprite(tex, 160, 1, l.x, l.y, s * 1.2, s * 1.5, l.y + 50, kWhite, 1, 0, 255, 0.5, 0.5);
    DrawSprite(tex, 160, 2, l.x, l.y, s * 4 + 120, s * 2 + 80, 0, kWhite, 1, 0, 80, 0.5, 0.5);
    DrawSprite(tex, 160, 2, l.x, l.y, s * 4 + 120, s * 2 + 80, 100, kWhite, 1, 0, 80, 0.5, 0.5);
    // An unobscured light of size 1 has s = 120, which makes the chain's scale about 1.
    if (gameConfig.lflares == 1) DrawFlareChain(l.x, l.y, s * 0.0084);
  }
}

void DrawFlareChain(int32_t x, int32_t y, double scale) {
  const double cx = x - 512.0, cy = y - 384.0;
  const double e = std::sqrt(cx * cx + cy * cy);
  // A light exactly at the centre has no direction to run the chain along: no chain.
  if (e > 640 || e == 0) return;
  const int32_t tex = FixedTexture(fixedtex::flares1);
  // 640 is the distance from the centre of a 1024 x 768 screen to its corner; the chain fades from
  // 51 near the centre to 0 there.
  const int32_t intensity = RoundHalfEven((640 - e) * 0.08);
  for (const tflareelement& f : flareElements) {
    double size = 100 * scale * f.a;
    // A light at x 712 has cx 200, so the element with b 1.4 lands at 432, on the other side of
    // the centre.
    DrawSprite(tex, 160, f.kind, x - cx * f.b, y - cy * f.b, size, size, x - cx * f.b * 0.5, f.colour, 1, 0,
               intensity, 0.5, 0.5);
  }
}
