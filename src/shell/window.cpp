// Focus and full screen of the main window.
#include "shell/window.h"

#include "base/config.h"
#include "base/timer.h"
#include "platform/app.h"
#include "world/frontend.h"

bool windowFocused = true;
bool pausedByFocus = false;

void HoldLevelWhileAway() {
  const bool hold = !windowFocused && !menuActive;
  if (hold && !pausedByFocus && GameSpeed != 0) {
    GameSpeed = 0;
    pausedByFocus = true;
  } else if (!hold && pausedByFocus) {
    pausedByFocus = false;
    GameSpeed = 30.0;
    // The last frame was before the player left: the next one must not span the time away.
    TimerReset();
  }
}

void FormFocusChange(bool focused) {
  windowFocused = focused;
  HoldLevelWhileAway();
}

bool PauseKeyTakesFocusPause() {
  // Pressed while the level waits for the player: the pause is the player's now and outlives
  // the return of the focus.
  if (!pausedByFocus) return false;
  pausedByFocus = false;
  return true;
}

void FormToggleFullscreen() {
  if (!plat::HasMainWindow()) return;
  plat::SetFullscreen(!plat::IsFullscreen());
  gameConfig.windowed = plat::IsFullscreen() ? 0 : 1;
}
