// The menu's button and slider.
#include "frontend/widgets.h"

#include <algorithm>

#include "base/numeric.h"
#include "base/timer.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"

// Draws the menu's buttons and sliders and reads the pointer in the same call, so a widget exists
// only in frames where its function runs. Hover glow and slider values stay with the caller and
// must be passed back each frame; ringRadius is the one piece of state shared here.
// RunScreenButton picks a glyph size and hands the rest to DrawMenuButton.
double ringRadius = 128.0;

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kButtonWidth = 219, kButtonHeight = 42;
constexpr int32_t kTrackWidth = 300, kKnobWidth = 27;
constexpr int32_t kKnobTravel = kTrackWidth - kKnobWidth;
}  // namespace

void DrawMenuSprite(int32_t k, int32_t depth, int32_t frame, double x, double y, double w, double h,
                    int32_t intensity) {
  DrawSprite(FixedTexture(k), depth, frame, x, y, w, h, 0, kWhite, 1, 0, intensity, 0, 0);
}

void DrawMenuButton(const std::string& text, int32_t x, int32_t y, int32_t glyphSize, double& glow,
                    bool& hovered, bool& clicked) {
  // A glowing button sinks onto its shadow.
  double d = (255 - glow) / 50;
  // The offset d is 5.1 pixels at glow 0 and 0.5 at glow 230.
  DrawMenuSprite(fixedtex::buttons, 180, 1, x + d, y + d, kButtonWidth, kButtonHeight, 255);
  DrawMenuSprite(fixedtex::buttons, 180, 0, x, y, kButtonWidth, kButtonHeight, 255);
  hovered = x < mouseX && mouseX < x + kButtonWidth && y < mouseY && mouseY < y + kButtonHeight;
  clicked = false;
  if (hovered) {
    if (ringRadius > -10) ringRadius -= 20 * FrameTime;
    // The limit is tested before the step, so glow can pass 230 by up to one frame's step.
    if (glow < 230) glow += 20 * FrameTime;
    clicked = mouseClicked;
  } else if (glow - 20 * FrameTime > 0) {
    // A glow below one frame's step stays where it is.
    glow -= 20 * FrameTime;
  }
  const int32_t length = static_cast<int32_t>(text.size());
  // Centred on the 219 wide button: five glyphs of size 30 span 150, so the text starts at x + 34.
  DrawFontText(text, RoundHalfEven(x + 109 - glyphSize * length / 2.0),
               y - RoundHalfEven(glyphSize / 2.0) + 21, menuBlue, RoundHalfEven(glow / 3 * 2) + 85, 10,
               FixedTexture(fixedtex::font), glyphSize);
}

void RunSlider(tslider& s) {
  // Runs from s.x at value 0 to s.x + 273 at maxValue, which must be above zero because it divides
  // here.
  const double k = s.x + s.value / s.maxValue * kKnobTravel;  // the knob's left edge
  DrawMenuSprite(fixedtex::scrollbar, 180, 1, s.x + 2, s.y + 2, kTrackWidth, 10, 180);
  DrawMenuSprite(fixedtex::scrollbar, 180, 0, s.x, s.y, kTrackWidth, 10, 255);
  DrawMenuSprite(fixedtex::scrollbuttons, 180, 1, k + 2, s.y - 2, kKnobWidth, 17, 180);
  DrawMenuSprite(fixedtex::scrollbuttons, 180, 0, k, s.y - 4, kKnobWidth, 17, 255);
  // The drag box moves with the knob: a pointer that outruns it drops the knob.
  if (k - 10 < mouseX && mouseX < k + 37 && s.y - 14 < mouseY && mouseY < s.y + 23 && mouseDown)
    s.value = s.maxValue * static_cast<double>(mouseX - 13 - s.x) / kKnobTravel;
  // Dragging near an end gives values outside the range: a pointer at s.x yields -13/273 of
  // maxValue, held to 0 here.
  s.value = std::clamp(s.value, 0.0, static_cast<double>(s.maxValue));
}

bool RunScreenButton(const std::string& text, int32_t x, int32_t y, double& glow) {
  bool hovered = false, clicked = false;
  // Fits the text into about 150 pixels: 5 characters get size 30, 10 get 15. Empty text would
  // divide by zero.
  const int32_t glyphSize = text.empty() ? 0 : RoundHalfEven(150.0 / static_cast<double>(text.size()));
  DrawMenuButton(text, x, y, glyphSize, glow, hovered, clicked);
  return clicked;
}
