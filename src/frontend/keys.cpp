// Typed keys: end text, name entry, Escape in a level, briefing, intro, credits, frame rate.
#include "frontend/keys.h"

#include "audio/audio.h"
#include "base/config.h"
#include "base/timer.h"
#include "frontend/credits.h"
#include "frontend/menu.h"
#include "frontend/menunav.h"
#include "frontend/nameentry.h"
#include "frontend/netscreen.h"
#include "frontend/replayviewer.h"
#include "gameplay/game.h"
#include "gameplay/players.h"
#include "input/input.h"
#include "net/session.h"
#include "replay/replay.h"
#include "world/frontend.h"

namespace {
constexpr uint8_t kEnter = 13, kBackspace = 8, kEscape = 27;
}  // namespace

void FormKeyPress(uint8_t ch) {
  // The Enter or space that just clicked a menu control, and its repeats, are spent.
  if (MenuNavigationSwallowsChar(ch)) return;
  // While a replay shows, the player's keys steer it; only its own recorded keys reach the game.
  if (ViewerTakesChar(ch)) return;
  // In a network match (and its briefing) only Escape (the end, for both) and the frame-rate line
  // are keys.
  if (NetMatchRunning() || NetPhaseNow() == NetPhase::Briefing) {
    if (ch == kEscape) NetCancel();
    if (ch == 'f') showFrameRate = !showFrameRate;
    return;
  }
  // Waiting for the other side: Escape cancels; an ended match's line goes with the next key.
  if (NetPhaseNow() == NetPhase::Waiting && ch == kEscape) {
    NetCancel();
    return;
  }
  NetDismiss();
  // The network screen's fields take what is typed.
  if (NetScreenTakesChar(ch)) return;
  ReplayTypedKey(ch);
  // Every step runs for every key, in this order; a flag one step changes is seen by the next.
  const bool creditsWereRunning = creditsActive;

  if (endTextActive && !nameEntryActive) {
    endTextActive = false;
    StopMusic();
    StartCredits();
    creditsActive = true;
  }

  if (nameEntryActive) {
    if (IsNameGlyph(ch) && nameText.size() < static_cast<size_t>(maxNameLength))
      nameText += static_cast<char>(ch);
    if (ch == kEnter && nameEntryPlayer >= 0) {
      InsertHighscore(nameEntryPlayer);
      nameText.clear();
      playerStates[nameEntryPlayer].score = 0;
      nameEntryPlayer = -1;
    }
    if (ch == kBackspace && !nameText.empty()) nameText.pop_back();
  }

  if (!menuActive && ch == kEscape) {
    menuActive = true;
    creditsActive = false;
    // The options screen keeps its flag: it opens again with the menu.
    setupScreen = levelScreen = controlsScreen = scoresScreen = replaysScreen = false;
    nameEntryActive = false;
    HideSetupWidgets();
  }

  if (menuActive && briefingActive && !nameEntryActive) StartLevel();

  if (menuActive && introActive && runMarker == 1) introActive = false;

  // Credits started by this very key stay.
  if (menuActive && creditsActive && creditsWereRunning) creditsActive = false;

  if (ch == 'f') showFrameRate = !showFrameRate;
}
