// The five menu screens. Nothing is confirmed or cancelled: every click changes the live options,
// bindings, player settings or level at once.
#include "frontend/screens.h"

#include <algorithm>
#include <cmath>

#include "base/config.h"
#include "base/language.h"
#include "base/numeric.h"
#include "base/timer.h"
#include "effects/particles.h"
#include "frontend/comfort.h"
#include "frontend/menu.h"
#include "frontend/menunav.h"
#include "frontend/replayscreen.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "input/padnames.h"
#include "platform/clock.h"
#include "world/frontend.h"
#include "world/scores.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Escape on the keyboard cancels a capture.
constexpr int32_t kEscapeCode = 1;

uint32_t TickMs() {
  return plat::CurrentClock().TickMs();
}

void Text(const std::string& text, int32_t x, int32_t y, int32_t size) {
  DrawFontText(text, x, y, menuBlue, 255, 10, FixedTexture(fixedtex::font), size);
}

int32_t Length(const std::string& s) {
  return static_cast<int32_t>(s.size());
}

// The player binding of each action, in row order.
struct ActionBinding {
  const char* label;
  int32_t tplayer::*code;
  int32_t tplayer::*device;
};
const ActionBinding kActions[7] = {
    {TrMark("Hoch"), &tplayer::upK, &tplayer::upD},
    {TrMark("Runter"), &tplayer::downK, &tplayer::downD},
    {TrMark("Links"), &tplayer::leftK, &tplayer::leftD},
    {TrMark("Rechts"), &tplayer::rightK, &tplayer::rightD},
    {TrMark("Feuer"), &tplayer::shoot1K, &tplayer::shoot1D},
    {TrMark("Rakete"), &tplayer::shoot2K, &tplayer::shoot2D},
    {TrMark("Waffenwechsel"), &tplayer::changeK, &tplayer::changeD},
};
constexpr int32_t kRowY[14] = {80, 120, 160, 200, 240, 280, 320, 410, 450, 490, 530, 570, 610, 650};

const char* const kBoxTexts[11] = {
    TrMark("Transparente Sterne"),
    TrMark("Linseneffekte"),
    TrMark("Sonneneffekte"),
    TrMark("Funken"),
    TrMark("Druckwellen"),
    TrMark("Glueheffekte"),
    TrMark("Niedrige Partikeldichte"),
    TrMark("Mittlere Partikeldichte"),
    TrMark("Hohe Partikeldichte"),
    TrMark("Sound"),
    TrMark("Musik"),
};
// Boxes 0..5 and 9, 10 mirror these options; 6..8 stand for PartDens 3, 2, 1.
uint8_t tgameconfig::*const kBoxOptions[6] = {
    &tgameconfig::alphastars, &tgameconfig::lflares, &tgameconfig::sflares,
    &tgameconfig::sparks,     &tgameconfig::swaves,  &tgameconfig::glows,
};
constexpr int32_t kDensityBox = 6;  // boxes 6, 7, 8: PartDens 3, 2, 1

// Rows refer to the players' records, whose addresses are fixed, so they are valid from the start.
std::array<tkeyrow, 14> MakeKeyRows() {
  std::array<tkeyrow, 14> rows;
  for (int32_t j = 0; j < 14; ++j) {
    tplayer& p = playerStates[j / 7];
    const ActionBinding& a = kActions[j % 7];
    rows[j] = tkeyrow{kRowY[j], &(p.*a.code), &(p.*a.device)};
  }
  return rows;
}

// The setup sliders: red, green, blue and difficulty of player 1, then of player 2.
double SliderValue(int32_t player, int32_t k) {
  return menuSliders[4 * player + k].value;
}
}  // namespace

std::array<tcbox, 11> optionBoxes;
std::array<tkeyrow, 14> keyRows = MakeKeyRows();

double DifficultySliderValue(double diff) {
  return diff > 1 ? diff + 8 : diff * 10 - 1;
}

double DifficultyFromSlider(double value) {
  return value > 9 ? value - 8 : (value + 1) / 10;
}

void RefreshScreenTexts() {
  // Right-aligned from the text shown.
  for (int32_t j = 0; j < 11; ++j) optionBoxes[j].text = Tr(kBoxTexts[j]);
}

void BuildScreens() {
  const tgameconfig& c = gameConfig;
  RefreshScreenTexts();
  for (int32_t j = 0; j < 6; ++j) optionBoxes[j].ticked = c.*kBoxOptions[j] != 0;
  // A PartDens other than 1, 2 or 3 ticks no density box.
  for (int32_t j = 0; j < 3; ++j) optionBoxes[kDensityBox + j].ticked = c.PartDens == 3 - j;
  optionBoxes[9].ticked = c.sound != 0;
  optionBoxes[10].ticked = c.music != 0;

  keyRows = MakeKeyRows();

  for (int32_t p = 0; p < 2; ++p) {
    const uint32_t colour = playerStates[p].colour;
    menuSliders[4 * p + 0].value = (colour >> 16) & 0xFF;
    menuSliders[4 * p + 1].value = (colour >> 8) & 0xFF;
    menuSliders[4 * p + 2].value = colour & 0xFF;
    menuSliders[4 * p + 3].value = DifficultySliderValue(playerStates[p].diff);
  }
}

void RunScoresScreen() {
  const double t = TickMs();
  for (int32_t j = 0; j < 10; ++j) {
    const int32_t y = 300 - 30 * j;
    const int32_t a = RoundHalfEven((std::sin(t / 250 + j) + 1) * 100 + 55);
    const int32_t font = FixedTexture(fixedtex::font);
    DrawFontText(std::to_string(10 - j) + ".", 290, y, menuBlue, a, 180, font, 20);
    DrawFontText(highscores[j].name, 350, y, menuBlue, a, 180, font, 20);
    DrawFontText(std::to_string(highscores[j].score), 850, y, menuBlue, a, 180, font, 20);
    // A score made below full speed shows the speed before its rank.
    if (highscores[j].speed < 100) {
      const std::string mark = std::to_string(highscores[j].speed) + "%";
      DrawFontText(mark, 280 - 16 * Length(mark), y + 2, menuBlue, a, 180, font, 16);
    }
  }
  RunScoreReplays();
}

void RunOptionsScreen() {
  tgameconfig& c = gameConfig;
  for (int32_t j = 0; j < 6; ++j) c.*kBoxOptions[j] = optionBoxes[j].ticked ? 1 : 0;
  // In box order, so the last ticked density wins; none ticked keeps the value.
  for (int32_t j = 0; j < 3; ++j)
    if (optionBoxes[kDensityBox + j].ticked) c.PartDens = 3 - j;
  c.sound = optionBoxes[9].ticked ? 1 : 0;
  c.music = optionBoxes[10].ticked ? 1 : 0;

  Text(Tr("Optionen:"), 300, 50, 20);
  for (int32_t j = 0; j < 11; ++j) {
    tcbox& box = optionBoxes[j];
    const int32_t t = 100 + 30 * j;
    Text(box.text, 900 - 15 * Length(box.text), t + 2, 15);
    DrawSprite(FixedTexture(fixedtex::check), 10, 1, 900, t, 20, 20, 0, kWhite, 1, 0, 255, 0, 0);
    if (box.ticked)
      DrawSprite(FixedTexture(fixedtex::check), 10, 0, 900, t, 20, 20, 0, kWhite, 1, 0, 255, 0, 0);
    if (!(mouseClicked && mouseX > 900 && mouseX < 920 && mouseY > t && mouseY < t + 20)) continue;
    box.ticked = !box.ticked;
    // The densities are radio buttons: a click on the ticked one keeps it.
    if (j >= kDensityBox && j < kDensityBox + 3)
      for (int32_t k = kDensityBox; k < kDensityBox + 3; ++k) optionBoxes[k].ticked = k == j;
  }
  if (RunComfortButton()) {
    OpenMenuScreen(comfortScreen);
    BuildComfortScreen();
  }
}

void RunControlsScreen() {
  Text(Tr("Spieler 1:"), 300, 50, 20);
  for (int32_t j = 0; j < 7; ++j) Text(Tr(kActions[j].label), 500, kRowY[j], 20);
  Text(Tr("Spieler 2:"), 300, 380, 20);
  for (int32_t j = 0; j < 7; ++j) Text(Tr(kActions[j].label), 500, kRowY[7 + j], 20);

  if (captureRow >= 0 && captureRow < 14) {
    // Keyboard first, then every joystick; the first pressed input wins.
    const int32_t devices = static_cast<int32_t>(inputDevices.size());
    bool found = false;
    for (int32_t d = 0; d < devices && !found; ++d) {
      const bool mapped = IsMappedPad(d);
      for (int32_t c = FirstCaptureCode(mapped); c < CaptureCodeEnd(mapped); ++c) {
        // The Enter or pad button that clicked the row is not its new binding.
        if (!InputDown(d, c) || MenuNavigationClickHeld(d, c)) continue;
        if (!(d == 0 && c == kEscapeCode)) {
          *keyRows[captureRow].code = c;
          *keyRows[captureRow].device = d;
        }
        captureRow = -1;
        found = true;
        break;
      }
    }
  }

  const uint32_t t = TickMs();
  for (int32_t j = 0; j < 14; ++j) {
    const tkeyrow& row = keyRows[j];
    DrawSprite(FixedTexture(fixedtex::buttons), 180, 0, 800, row.y, 156, 30, 0, kWhite, 1, 0, 255, 0, 0);
    const std::string s = BindingText(*row.code, *row.device);
    // The waiting row flickers; at intensity 0 the glyphs come out colour-keyed.
    const bool waiting = j == captureRow;
    const uint32_t colour = waiting ? ColorRGB(255, 0, 0) : menuBlue;
    const int32_t intensity = waiting ? static_cast<int32_t>(t % 255) : 255;
    // A pad's label ("Pad 1: Dreieck") is longer than a code: centred on the box, it may reach
    // from the action's name to the screen's edge, and shrinks rather than run into either.
    const int32_t n = Length(s);
    const int32_t size = n <= 10 ? 15 : std::min(15, 226 / n);
    const int32_t x = n <= 10 ? 888 - 10 * n : 878 - size * n / 2;
    DrawFontText(s, x, row.y + 7 + (15 - size) / 2, colour, intensity, 180, FixedTexture(fixedtex::font),
                 size);
    // The scan starts next frame, so a key held at the click is taken then.
    if (mouseClicked && mouseX > 800 && mouseX < 956 && mouseY > row.y && mouseY < row.y + 30) captureRow = j;
  }
}

void RunSetupScreen() {
  Text(Tr("Spieler 1:"), 300, 100, 20);
  Text(Tr("Spieler 2:"), 300, 400, 20);
  for (int32_t p = 0; p < 2; ++p) {
    const int32_t o = 300 * p;
    Text(Tr("Farbe:"), 350, 140 + o, 20);
    DrawFontText(Tr("Schwierigkeit:"), 240, 233 + o, menuBlue, 255, 10, FixedTexture(fixedtex::font), 17);
    DrawFontText(Tr("Schiff auswaehlen:"), 240, 293 + o, menuBlue, 255, 10, FixedTexture(fixedtex::font), 17);
  }
  const double t = TickMs();
  for (int32_t p = 0; p < 2; ++p) {
    const int32_t o = 300 * p;
    tplayer& pl = playerStates[p];
    const double v = SliderValue(p, 3);

    // The ship banks slowly through its 21 frames.
    const tplayership& ship = ShipOf(p);
    const int32_t frame = RoundHalfEven((std::sin(t / 500) + 1) * 10);
    DrawSprite(ship.textureIndex, 175, frame, 630, 273 + o, ship.width, ship.height, 0, kWhite, 0, 1, 0, 0.5,
               0);

    const uint32_t colour = ColorRGB(static_cast<uint32_t>(RoundHalfEven(SliderValue(p, 0))),
                                     static_cast<uint32_t>(RoundHalfEven(SliderValue(p, 1))),
                                     static_cast<uint32_t>(RoundHalfEven(SliderValue(p, 2))));
    DrawSprite(FixedTexture(fixedtex::shipsw), 180, 0, 900, 120 + o, 51, 61, 0, colour, 0, 1, 0, 0, 0);
    pl.colour = colour;
    pl.diff = DifficultyFromSlider(v);

    DrawSprite(FixedTexture(fixedtex::diff), 180, RoundHalfEven(v / 18 * 32), 900, 220 + o, 70, 70, 0, kWhite,
               1, 0, 255, 0, 0);
    if (v < 5 && tickFlag) {
      // Easy settings send out hearts, the bigger the easier.
      const int32_t direction = RandomRange(0, 399);
      const int32_t speed = 2 + RandomRange(0, 3);
      AddParticle(FixedTexture(fixedtex::heart), kWhite, 935, 255 + o, direction, speed, (5 - v) * 4,
                  (5 - v) * 4, 255, -15);
    }
    if (v > 13 && tickFlag) {
      // Hard settings send up flames; the negative size flips the picture.
      const uint32_t green = 200 + static_cast<uint32_t>(RandomRange(0, 54));
      const int32_t y = 230 + o + RandomRange(0, 4);
      const int32_t direction = RandomRange(0, 39) - 20;
      const int32_t speed = 5 + RandomRange(0, 3);
      AddParticle(FixedTexture(fixedtex::fire), ColorRGB(255, green, 255), 935, y, direction, speed,
                  (5 - v) * 4, (5 - v) * 4, 50, -4);
    }
  }
  UpdateParticles();
}

void RunLevelScreen() {
  const int32_t count = static_cast<int32_t>(std::min(levelFiles.size(), levelPreviews.size()));
  for (int32_t j = 0; j < count; ++j) {
    const int32_t c = j % 4;
    const int32_t r = j / 4;
    const bool hovered = mouseX > 270 + 180 * c && mouseX < 430 + 180 * c && mouseY > 30 + 150 * r &&
                         mouseY < 150 + 150 * r && j <= levelReached;
    DrawSprite(FixedTexture(fixedtex::border), 20, 0, 350 + 180 * c, 90 + 150 * r, 170, 130, 0, kWhite, 1, 0,
               hovered ? 255 : 100, 0.5, 0.5);
    if (hovered && mouseClicked) {
      ResetScores();
      levelIndex = j;
      // The loading screen cleared the buffer; the rest of the grid still draws into this frame.
      LoadLevel();
    }
    const uint32_t tint = j > levelReached ? ColorRGB(255, 128, 128) : kWhite;
    DrawSprite(levelPreviews[j], 20, 0, 270 + 180 * c, 30 + 150 * r, 160, 120, 0, tint, 0, 0, 0, 0, 0);
  }
}
