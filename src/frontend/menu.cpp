// The front end's per-frame dispatcher. Until the full menu with its screens arrives, a title
// screen starts a new game from the first level and the briefing waits for a key, so the game
// can be played from start to end.
#include "frontend/menu.h"

#include <string>

#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "world/frontend.h"

namespace {
constexpr uint32_t kMenuBlue = 0xFF66CCFFu;  // ColorRGB(102, 204, 255)

void CentredText(const std::string& text, int32_t y, int32_t size, uint32_t colour) {
  int32_t x = 512 - static_cast<int32_t>(text.size()) * size / 2;
  DrawFontText(text, x, y, colour, -1, 5, FixedTexture(8), size);
}

bool StartPressed() {
  return mouseClicked || InputDown(0, 28) || InputDown(0, 57);
}

bool startHeld = true;  // a key still held from the previous screen doesn't count
}  // namespace

void BuildMenu() {}

void RunMenu() {
  if (!menuActive) {
    startHeld = true;
    return;
  }
  if (briefingActive) {
    // The level runs behind nothing until a key is typed (the key handler starts it).
    DrawSprite(FixedTexture(1), 900, 0, 0, 0, 1024, 768, 0, 0xFF505050u, 0, 0, 0, 0, 0);
    CentredText("mission " + std::to_string(levelIndex + 1), 300, 48, kMenuBlue);
    CentredText("eine taste startet die mission", 420, 20, 0xFFFFFFFFu);
    return;
  }
  DrawSprite(FixedTexture(1), 900, 0, 0, 0, 1024, 768, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0);
  DrawSprite(FixedTexture(7), 800, 0, 512, 220, 512, 128, 0, 0xFFFFFFFFu, 0, 1, 0, 0.5, 0.5);
  if (endTextActive) CentredText("ende", 380, 48, kMenuBlue);
  CentredText("enter oder klick: neues spiel", 520, 24, kMenuBlue);
  bool pressed = StartPressed();
  if (pressed && !startHeld && !levelFiles.empty()) {
    endTextActive = false;
    nameEntryActive = false;
    levelIndex = 0;
    ResetScores();
    LoadLevel();
  }
  startHeld = pressed;
}
