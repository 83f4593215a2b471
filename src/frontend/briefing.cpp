// The mission briefing screen.
#include "frontend/briefing.h"

#include <algorithm>
#include <string>

#include "base/numeric.h"
#include "base/savestate.h"
#include "base/timer.h"
#include "gameplay/levelrun.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "platform/clock.h"
#include "world/frontend.h"

double briefTypeTimer = 0;
[[maybe_unused]] const int savedBriefTypeTimer = SaveWithGame("briefTypeTimer", briefTypeTimer);

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMenuBlue = 0xFF66CCFFu;  // ColorRGB(102, 204, 255)

// Pulse of the labels: twice a second from 0 to 250. The clock is read anew for every sprite.
int32_t LabelPulse() {
  return RoundHalfEven((plat::CurrentClock().TickMs() % 500) / 2.0);
}

void DrawPanel(double t) {
  DrawSprite(FixedTexture(fixedtex::border), 20, 0, 0, 272, 656, 496, 0, kWhite, 1, 0,
             std::min(128, RoundHalfEven(t / 5)), 0, 0);
  if (level.briefImage != -1 && t > 1024)
    DrawSprite(level.briefImage, 20, 0, 8, 280, 640, 480, 0, kWhite, 1, 0,
               std::max(-510, RoundHalfEven((t - 1024) / -2.5) - 255), 0, 0);
  if (t < 1024)
    DrawSprite(FixedTexture(fixedtex::gradient), 20, 0, t, 272, 100, 496, 0, kMenuBlue, 1, 0, 255, 1, 0);
  if (t > 1024 && t < 2048)
    DrawSprite(FixedTexture(fixedtex::gradient), 20, 0, t - 1024, 280, 100, 480, 0, kMenuBlue, 1, 0, 255, 1,
               0);
  if (t > 1024) {
    for (const brieftext& label : level.briefTexts) {
      DrawSprite(FixedTexture(fixedtex::marker), 1, 0, label.posX + 8, label.posY + 280, 9, 9, 0, kMenuBlue,
                 1, 0, LabelPulse(), 0.5, 0.5);
      DrawFontText(label.text, label.posX + 14, label.posY + 275, kMenuBlue, LabelPulse(), 0,
                   FixedTexture(fixedtex::font), 10);
    }
  }
}

// The typed lines, the flicker behind the line being typed, and at most one new character.
void TypeText() {
  std::vector<std::string>& remain = level.briefRemain;
  std::vector<std::string>& typed = level.briefTyped;
  // Both lists come from one file and are as long as each other; a short one types nothing.
  const size_t lines = std::min(remain.size(), typed.size());
  if (lines == 0) {
    briefTypeTimer += FrameTime;
    return;
  }
  size_t f = 0;
  while (f < lines && remain[f].empty()) ++f;
  if (f == lines) f = lines - 1;

  for (size_t i = 0; i < typed.size(); ++i) {
    const int32_t length = static_cast<int32_t>(typed[i].size());
    DrawFontText(typed[i], 512 - 8 * length, 20 * static_cast<int32_t>(i), kMenuBlue, 255, 0,
                 FixedTexture(fixedtex::font), 16);
  }
  const int32_t y = 20 * static_cast<int32_t>(f);
  if (!remain[f].empty()) {
    const double x = 512 + 8 * static_cast<double>(typed[f].size());
    for (int k = 0; k < 3; ++k)
      DrawSprite(FixedTexture(fixedtex::font), 0, Random(26), x, y, 18, 18, 0, kMenuBlue, 1, 0, 100, 0, 0);
  }
  briefTypeTimer += FrameTime;
  if (briefTypeTimer > 0.8 && !remain[f].empty()) {
    typed[f] += remain[f].front();
    remain[f].erase(0, 1);
    briefTypeTimer = 0;
  }
}
}  // namespace

void DrawBriefing() {
  DrawPanel(briefTimer);
  if (briefTimer < 2048) briefTimer += 30 * FrameTime;
  TypeText();
}
