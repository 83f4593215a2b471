// Star field.
#include "effects/stars.h"

#include "base/config.h"
#include "base/numeric.h"
#include "base/savestate.h"
#include "base/timer.h"
#include "graphics/display.h"
#include "graphics/textures.h"

// Keeps a fixed set of stars that fall down the screen and are used again in place. InitStars
// fills the vector, and UpdateStars draws and moves each star and sends it back to the top once it
// has passed the bottom. The settings are globals that are saved with the game.
std::vector<tstar> stars;
int32_t starCount = -1;
double starSpeed = 1.0;
double starBaseSpeed = 0;
uint32_t starColour = 0;
[[maybe_unused]] const int savedStars[] = {
    SaveWithGame("stars", stars), SaveWithGame("starCount", starCount), SaveWithGame("starSpeed", starSpeed),
    SaveWithGame("starBaseSpeed", starBaseSpeed), SaveWithGame("starColour", starColour)};

namespace {

constexpr int32_t kMenuStarCount = 800;

// Draw order x, y, d: a seeded run gives the same field.
void NewStar(tstar& s, bool anywhere) {
  s.x = RandomRange(0, 1023);
  s.y = anywhere ? RandomRange(0, 767) : -10;
  s.d = RandomRange(1, 10);
  s.colour = starColour;
}

}  // namespace

void InitStars(int32_t count) {
  if (count < 1) {
    starCount = 0;
    stars.clear();
    return;
  }
  starCount = count;
  stars.assign(static_cast<size_t>(count), tstar{});
  for (tstar& s : stars) NewStar(s, true);
}

void UpdateStars() {
  const int32_t dot = FixedTexture(fixedtex::dot);
  const bool additive = gameConfig.alphastars == 1;
  // Checks both bounds, since starCount and the vector are separate globals; the initial -1 draws
  // nothing.
  for (int32_t i = 0; i < starCount && i < static_cast<int32_t>(stars.size()); ++i) {
    tstar& s = stars[static_cast<size_t>(i)];
    // At speed 3 the nearest star is 5 long; the added 2 keeps slow stars visible.
    double length = RoundHalfEven(s.d / 10 * starSpeed) + 2;
    if (additive) {
      DrawSprite(dot, 190, 0, s.x, s.y, 1, length, 0, s.colour, 1, 0, RoundHalfEven(10 * s.d), 0, 0);
    } else {
      DrawSprite(dot, 190, 0, s.x, s.y, 1, length, 0, s.colour, 0, 0, 255, 0, 0);
    }
    // Blends the two speeds by depth: 1 and 3 give 2 at depth 5.
    s.y += (starBaseSpeed + (starSpeed - starBaseSpeed) * s.d / 10) * FrameTime;
    if (s.y > 768) NewStar(s, false);
  }
}

void MenuStarSettings() {
  starColour = ColorRGB(0, 220, 220);
  starSpeed = 3.0;
  // The colour must be set before this call, because new stars copy it.
  if (starCount != kMenuStarCount) InitStars(kMenuStarCount);
}
