// The comfort screen. Its boxes and sliders write the configuration every frame, as the options
// screen does; the language alone acts on its click, since it renews every text on screen.
#include "frontend/comfort.h"

#include <cmath>

#include "base/config.h"
#include "base/errors.h"
#include "base/language.h"
#include "base/log.h"
#include "base/numeric.h"
#include "frontend/credits.h"
#include "frontend/widgets.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "world/frontend.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kBoxX = 900;
constexpr int32_t kSliderX = 540;
constexpr int32_t kLabelRight = 520;

// The language rows, in the order the setting is cycled.
const char* const kLanguages[3] = {"system", "de", "en"};
const char* const kLanguageTexts[3] = {TrMark("Sprache: System"), TrMark("Deutsch"), TrMark("English")};
constexpr int32_t kLanguageY[3] = {100, 130, 160};
constexpr int32_t kSpeedY = 210;

// The boxes below the speed slider: what each ticks, and its row.
struct tcomfortbox {
  const char* text;
  uint8_t* (*value)();
  int32_t y;
};
const tcomfortbox kBoxes[6] = {
    {TrMark("Dauerfeuer Spieler 1"), [] { return &gameConfig.autoFire[0]; }, 260},
    {TrMark("Dauerfeuer Spieler 2"), [] { return &gameConfig.autoFire[1]; }, 290},
    {TrMark("Trefferzone Spieler 1"), [] { return &gameConfig.hitbox[0]; }, 320},
    {TrMark("Trefferzone Spieler 2"), [] { return &gameConfig.hitbox[1]; }, 350},
    {TrMark("Ruhigere Blitze"), [] { return &gameConfig.calmFlashes; }, 380},
    {TrMark("Feindschuesse mit Rand"), [] { return &gameConfig.shotRims; }, 410},
};
constexpr int32_t kRumbleY = 460;

// Game speed 50..100 % in steps of 10 (slider 0..5), rumble 0..100 %.
tslider speedSlider, rumbleSlider;
double buttonGlow = 0;

int32_t Length(const std::string& s) {
  return static_cast<int32_t>(s.size());
}

void Text(const std::string& text, int32_t x, int32_t y, int32_t size) {
  DrawFontText(text, x, y, menuBlue, 255, 10, FixedTexture(fixedtex::font), size);
}

// A check box at the options screen's place; true when clicked this frame.
bool Box(const std::string& text, int32_t y, bool ticked) {
  Text(text, kBoxX - 15 * Length(text), y + 2, 15);
  DrawSprite(FixedTexture(fixedtex::check), 10, 1, kBoxX, y, 20, 20, 0, kWhite, 1, 0, 255, 0, 0);
  if (ticked) DrawSprite(FixedTexture(fixedtex::check), 10, 0, kBoxX, y, 20, 20, 0, kWhite, 1, 0, 255, 0, 0);
  return mouseClicked && mouseX > kBoxX && mouseX < kBoxX + 20 && mouseY > y && mouseY < y + 20;
}

void SliderRow(const std::string& label, tslider& s, const std::string& value) {
  Text(label, kLabelRight - 15 * Length(label), s.y - 3, 15);
  RunSlider(s);
  Text(value, kSliderX + 320, s.y - 3, 15);
}

tslider MakeSlider(int32_t y, int32_t maxValue, double value) {
  tslider s;
  s.x = kSliderX;
  s.y = y;
  s.maxValue = maxValue;
  s.value = value;
  s.visible = true;
  return s;
}

void RenewTexts() {
  // The menu's labels are renewed by the menu when the screen says the language changed; the credits and the
  // end text come in the language's own files.
  try {
    ReadCreditsAndEndText();
  } catch (const IoError& e) {
    LogWrite(e.what());
  }
}
}  // namespace

void BuildComfortScreen() {
  speedSlider = MakeSlider(kSpeedY, 5, (gameConfig.gameSpeed - 50) / 10.0);
  rumbleSlider = MakeSlider(kRumbleY, 100, gameConfig.rumble);
}

bool ApplyLanguageSetting(const std::string& setting) {
  const std::string code = setting == "en" ? "en" : setting == "de" ? "" : SystemLanguage();
  std::string why;
  const bool ok = UseLanguage(code, &why);
  if (!ok) LogWrite("Sprache nicht verfuegbar: " + why);
  RenewTexts();
  return ok;
}

bool RunComfortScreen() {
  tgameconfig& c = gameConfig;
  bool languageChanged = false;
  Text(Tr("Komfort:"), 300, 50, 20);
  for (int32_t j = 0; j < 3; ++j) {
    if (!Box(Tr(kLanguageTexts[j]), kLanguageY[j], c.language == kLanguages[j])) continue;
    // The rows are radio buttons: a click on the ticked one keeps it.
    if (c.language == kLanguages[j]) continue;
    c.language = kLanguages[j];
    ApplyLanguageSetting(c.language);
    languageChanged = true;
  }

  SliderRow(Tr("Spieltempo"), speedSlider, std::to_string(50 + 10 * RoundHalfEven(speedSlider.value)) + "%");
  c.gameSpeed = 50 + 10 * RoundHalfEven(speedSlider.value);
  for (const tcomfortbox& b : kBoxes) {
    uint8_t& v = *b.value();
    if (Box(Tr(b.text), b.y, v != 0)) v = v != 0 ? 0 : 1;
  }
  SliderRow(Tr("Vibration"), rumbleSlider, std::to_string(RoundHalfEven(rumbleSlider.value)) + "%");
  c.rumble = RoundHalfEven(rumbleSlider.value);
  return languageChanged;
}

bool RunComfortButton() {
  return RunScreenButton(Tr("Komfort"), comfortButtonX, comfortButtonY, buttonGlow);
}

std::vector<tcomfortcontrol> ComfortControls() {
  std::vector<tcomfortcontrol> out;
  auto box = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, tslider* s) {
    tcomfortcontrol c;
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2, c.slider = s;
    out.push_back(c);
  };
  if (optionsScreen) box(comfortButtonX, comfortButtonY, comfortButtonX + 219, comfortButtonY + 42, nullptr);
  if (!comfortScreen) return out;
  for (int32_t y : kLanguageY) box(kBoxX, y, kBoxX + 20, y + 20, nullptr);
  box(speedSlider.x - 10, speedSlider.y - 14, speedSlider.x + 310, speedSlider.y + 23, &speedSlider);
  for (const tcomfortbox& b : kBoxes) box(kBoxX, b.y, kBoxX + 20, b.y + 20, nullptr);
  box(rumbleSlider.x - 10, rumbleSlider.y - 14, rumbleSlider.x + 310, rumbleSlider.y + 23, &rumbleSlider);
  return out;
}
