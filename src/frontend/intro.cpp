// The intro: its render-target layer and its timeline.
#include "frontend/intro.h"

#include <algorithm>

#include "audio/audio.h"
#include "base/config.h"
#include "base/numeric.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "effects/particles.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "world/frontend.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMenuBlue = 0xFF66CCFFu;  // ColorRGB(102, 204, 255)
constexpr int32_t kTovaLogo = 3;
constexpr int32_t kLight = 4;
constexpr int32_t kLayer = 52;  // appended after the 52 fixed textures

// Fade-out of name and logo from 1100 to 1300.
int32_t FadeOut(double p) {
  return RoundHalfEven((1300 - p) / 200 * 255);
}

// Strength of the echoes: in over 100..312, full to 712, out by 924.
double EchoFactor(double p) {
  if (p > 100 && p < 312) return (p - 100) / 212;
  if (p >= 312 && p <= 712) return 1;
  if (p > 712 && p <= 924) return (924 - p) / 212;
  return 0;
}

void DrawEchoes(double p) {
  if (!(p > 100 && p <= 924)) return;
  // A density outside 1..3 from a hand-edited config.ini must not divide by zero.
  const double pd = std::max(1, gameConfig.PartDens);
  const double c = EchoFactor(p);
  const int32_t count = RoundHalfEven(40 / pd);
  for (int32_t i = 1; i <= count; ++i) {
    const double k = i / 35.0 * pd + 1;
    DrawSprite(FixedTexture(kLayer), 200, 0, 512 + (512 - p) * i / 80 * pd, 384, k * 400, k * 100, 0, kWhite,
               1, 0, RoundHalfEven(c * (10 - 0.25 * i * pd)), 0.5, 0.5);
  }
}

void DrawLogo(double p) {
  const int32_t logo = FixedTexture(kTovaLogo);
  if (p > 700 && p <= 955)
    DrawSprite(logo, 198, 0, 755, 384, 70, 76, 0, kWhite, 1, 0, RoundHalfEven(p - 700), 0.5, 0.5);
  else if (p > 955 && p < 1100)
    DrawSprite(logo, 198, 0, 755, 384, 70, 76, 0, kWhite, 0, 0, 0, 0.5, 0.5);
  else if (p >= 1100)
    DrawSprite(logo, 198, 0, 755, 384, 70, 76, 0, kWhite, 1, 0, FadeOut(p), 0.5, 0.5);

  if (p > 650 && p < 950) {
    const double size = p - 650;
    DrawSprite(FixedTexture(kLight), 190, 0, 755, 384, size, size, RoundHalfEven(p), kWhite, 1, 0,
               RoundHalfEven((950 - p) / 300 * 255), 0.5, 0.5);
  }
  if (p > 650 && p < 800 && tickFlag) {
    const double direction = Random(400);
    const double speed = (5 + Random(3)) / 2.0;
    const double fade = -1 - Random(3);
    AddParticle(logo, kMenuBlue, 755, 384, direction, speed, (p - 650) / 2, (p - 650) / 2, 800 - p, fade);
  }
}
}  // namespace

void InitIntroLayer() {}
void RenderIntroLayer() {}
void ReleaseIntroLayer() {}

void RunIntro() {
  const double p = introPos;
  ClearLights();
  if (p > 924) PlayMusic(musicCount);
  DrawSprite(FixedTexture(kLayer), 200, 0, 512, 384, 400, 100, 0, kWhite, 1, 0, 255, 0.5, 0.5);
  DrawEchoes(p);
  DrawLogo(p);
  introPos += 3 * FrameTime;
  if (introPos > 1300) introActive = false;
  DrawLensFlares();
  UpdateParticles();
}
