// Credits and end text.
#include "frontend/credits.h"

#include <algorithm>

#include "audio/audio.h"
#include "base/config.h"
#include "base/errors.h"
#include "base/language.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "base/text.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "effects/particles.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "world/frontend.h"

// Two texts are drawn over the front end: a fading end text and a credits roll whose lines are
// each swept by a burning light. ReadCreditsAndEndText fills the line lists, StartCredits rewinds
// the scroll and arms the sweeps, and RunCredits then works one frame at a time from creditsPos,
// handing moving sweeps to BurnStep. The burn vectors run parallel to creditsLines, so an index is
// valid in all three only while their sizes agree.
std::vector<std::string> creditsLines;
std::vector<std::string> endLines;
std::vector<double> creditsBurnX;
std::vector<bool> creditsBurnDone;

namespace {
constexpr uint32_t kMenuBlue = 0xFF66CCFFu;   // ColorRGB(102, 204, 255)
constexpr uint32_t kEmber = 0xFF993300u;      // ColorRGB(153, 51, 0)
constexpr uint32_t kBurnLight = 0xFF00CCFFu;  // ColorRGB(0, 204, 255)
constexpr double kNoSweep = -200;

// A missing localized file is no error: its text goes into a separate string, and the German text
// stays in place unless that read succeeds.
std::vector<std::string> ReadLines(const std::string& path) {
  std::string text;
  // The language's version where there is one; the German file must be there either way.
  if (!ReadWholeFile(path, text)) throw IoError("Datei nicht gefunden: " + ResolvePath(path));
  const std::string localized = LocalizedDataFile(path);
  std::string shown;
  if (localized != path && ReadWholeFile(localized, shown)) text = shown;
  return SplitLines(text);
}

// The signed result matters to the centring sums: 512 - 10 * 60 must give -88, not wrap round as
// an unsigned size would.
int32_t Length(const std::string& line) {
  return static_cast<int32_t>(line.size());
}

// The sweep over line i: a bright band running left, the blue light at its head, sparks on the
// tick and an ember rising from the glyph cell under the head every step.
void BurnStep(size_t i, double y) {
  // At 40 units per unit of FrameTime, the way from 1100 to -200 takes about 32.5 units. The last
  // step may land below kNoSweep, so callers test with > and not for equality.
  creditsBurnX[i] -= 40 * FrameTime;
  const double b = creditsBurnX[i];
  const int32_t Y = RoundHalfEven(y);
  DrawSprite(FixedTexture(fixedtex::textfx), 180, 0, b - 10, y - 5, 300, 30, 0, 0xFFFFFFFFu, 1, 0, 255, 0, 0);
  AddLight(RoundHalfEven(b), Y + 10, kBurnLight, 0, b / 3000 + 0.2);
  if (tickFlag) {
    // The added 1 keeps at least one spark however large the divisor is: 1 gives 6 sparks, 2 gives
    // 3 because 2.5 rounds to the even 2.
    const int32_t sparks = RoundHalfEven(5.0 / PartDensDivisor()) + 1;
    for (int32_t k = 0; k < sparks; ++k) {
      const double x = b + Random(10);
      const double sy = Y + Random(20);
      const double fade = (-10 - Random(2)) / 2.0;
      AddParticle(FixedTexture(fixedtex::glow1), kEmber, x, sy, 0, creditsSpeed, 20, 20, 50, fade);
    }
  }
  // Text starts at 512 - 10 * length, so odd lengths shift the 20-unit grid by 10. With b = 500
  // the ember starts at 520 for an even length and at 530 for an odd one.
  const double x = 20 * RoundHalfEven(b / 20 + 1) + 10 * (Length(creditsLines[i]) % 2);
  AddParticle(FixedTexture(fixedtex::font1), kEmber, x, Y + 10, 0, creditsSpeed, 20, 20, 100, -3 - Random(2));
}
}  // namespace

void ReadCreditsAndEndText() {
  creditsLines = ReadLines(dataFolder + "Data/cred.crd");
  endLines = ReadLines(dataFolder + "Data/end.end");
  creditsBurnX.assign(creditsLines.size(), kNoSweep);
  creditsBurnDone.assign(creditsLines.size(), false);
}

void DrawEndText() {
  endFade += FrameTime;
  const double e = endFade;
  // The picture needs 765 units to reach full brightness, the text below only 255. At e = 100 the
  // picture's grey is 33 while the text is already at (40, 80, 100).
  const uint32_t g = e < 765 ? static_cast<uint32_t>(std::clamp(RoundHalfEven(e / 3), 0, 255)) : 255u;
  DrawSprite(FixedTexture(fixedtex::end), 60, 0, 0, 0, 1024, 768, 0, ColorRGB(g, g, g), 0, 0, 0, 0, 0);
  uint32_t colour = kMenuBlue;
  if (e < 255) {
    auto part = [e](double full) {
      return static_cast<uint32_t>(std::clamp(RoundHalfEven(e * full / 255), 0, 255));
    };
    colour = ColorRGB(part(102), part(204), part(255));
  }
  const int32_t n = static_cast<int32_t>(endLines.size());
  for (int32_t i = 0; i < n; ++i) {
    const std::string& line = endLines[static_cast<size_t>(i)];
    // Centres the block on 512, 384: ten lines start at y = 284 and the last one is at 464.
    DrawFontText(line, 512 - 10 * Length(line), 20 * i - 10 * n + 384, colour, -1, 0,
                 FixedTexture(fixedtex::font), 20);
  }
}

void StartCredits() {
  PlayMusic(musicCount + 1);
  creditsBurnX.resize(creditsLines.size());
  creditsBurnDone.resize(creditsLines.size());
  for (size_t i = 0; i < creditsLines.size(); ++i) {
    creditsBurnX[i] = creditsLines[i].empty() ? kNoSweep : 1100;
    creditsBurnDone[i] = false;
  }
  // Puts the first line at y = 788, just below the 768-unit screen, so it scrolls in from outside.
  creditsPos = -20;
}

void RunCredits() {
  ClearLights();
  const size_t n = creditsLines.size();
  // Lines set without StartCredits (tests, a second read) get no sweep.
  if (creditsBurnX.size() != n) creditsBurnX.resize(n, kNoSweep);
  if (creditsBurnDone.size() != n) creditsBurnDone.resize(n, false);
  const double logoY = 25.0 * static_cast<double>(n) + 768 - creditsPos + 65;
  DrawSprite(FixedTexture(fixedtex::tovalogo), 5, 0, 512, logoY, 70, 76, 0, 0xFFFFFFFFu, 1, 0, 255, 0.5, 0.5);

  for (size_t i = 0; i < n; ++i) {
    const double y = 25.0 * static_cast<double>(i) + 768 - creditsPos;
    const int32_t Y = RoundHalfEven(y);
    int32_t intensity = 0;
    // The first branch equals 4 * (708 - y), a fade-in from the bottom that is full after about 64
    // units; the second fades out again towards y = 60.
    if (Y > 124 && Y < 708)
      intensity = std::min(255, 4 * RoundHalfEven(creditsPos - 25.0 * static_cast<double>(i) - 60));
    else if (Y > 60 && Y <= 124)
      intensity = std::min(255, 4 * RoundHalfEven(y - 60));
    else
      continue;
    const std::string& line = creditsLines[i];
    DrawFontText(line, 512 - 10 * Length(line), Y, kMenuBlue, intensity, 180, FixedTexture(fixedtex::font),
                 20);
  }

  // Sweeps need their own loop, because the text loop skips lines outside 60 to 708 while a sweep
  // also runs below 738 and above 120.
  for (size_t i = 0; i < n; ++i) {
    const double y = 25.0 * static_cast<double>(i) + 768 - creditsPos;
    const int32_t Y = RoundHalfEven(y);
    if (Y > 300 && Y < 738 && creditsBurnX[i] > kNoSweep) BurnStep(i, y);
    if (Y < 120) {
      if (creditsBurnX[i] > kNoSweep) BurnStep(i, y);
      // The second sweep is armed after the step above, so it first moves in the next frame. The
      // done flag keeps it from being armed again while the line stays above 120.
      if (!creditsBurnDone[i] && !creditsLines[i].empty()) {
        creditsBurnX[i] = 1100;
        creditsBurnDone[i] = true;
      }
    }
  }

  DrawLensFlares();
  UpdateParticles();
  if (creditsPos < 20.0 * static_cast<double>(n) + 1050) creditsPos += creditsSpeed * FrameTime;
}
