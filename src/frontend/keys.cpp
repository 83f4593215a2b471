// Typed keys of the main window.
#include "frontend/keys.h"

#include "base/timer.h"
#include "gameplay/game.h"
#include "world/frontend.h"

void FormKeyPress(uint8_t key) {
  // Escape in a running level: back to the menu; the level stays loaded and frozen.
  if (!menuActive && key == 27) {
    menuActive = true;
    creditsActive = false;
    setupScreen = levelScreen = controlsScreen = scoresScreen = false;
    nameEntryActive = false;
  }
  // Any key leaves the briefing, unless a name is to be typed first.
  if (menuActive && briefingActive && !nameEntryActive) StartLevel();
  if (key == 'f') showFrameRate = !showFrameRate;
}
