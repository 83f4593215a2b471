// Focus and full screen of the main window.
#include "shell/window.h"

#include "base/config.h"
#include "base/timer.h"
#include "frontend/keys.h"
#include "frontend/replayviewer.h"
#include "net/session.h"
#include "platform/app.h"
#include "platform/signals.h"
#include "shell/frameloop.h"
#include "shell/startup.h"
#include "world/frontend.h"

bool windowFocused = true;
bool pausedByFocus = false;

void HoldLevelWhileAway() {
  // A replay's frames are the recording's: losing the focus pauses the viewer instead. A network
  // match runs on: the other side does not wait, and a level held on one side alone would no
  // longer be the other's.
  const bool hold = !windowFocused && !menuActive && !ViewerShowing() && !NetSessionOpen();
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

void RunWindowLoop(const std::function<void()>& afterFrame) {
  bool waitForEvent = false;
  for (;;) {
    if (waitForEvent) plat::WaitAppEvent();
    plat::AppEvent ev;
    bool closed = false;
    while (plat::PollAppEvent(ev)) {
      switch (ev.type) {
        case plat::AppEvent::Close:
          closed = true;
          break;
        case plat::AppEvent::Char:
          FormKeyPress(ev.ch);
          break;
        case plat::AppEvent::KeyUp:
          FormKeyUp(ev.virtualKey);
          break;
        case plat::AppEvent::MouseDown:
          FormMouseDown(ev.button);
          break;
        case plat::AppEvent::MouseUp:
          FormMouseUp(ev.button);
          break;
        case plat::AppEvent::FocusChange:
          FormFocusChange(ev.focused);
          break;
        case plat::AppEvent::ToggleFullscreen:
          FormToggleFullscreen();
          break;
        case plat::AppEvent::DropFile:
          FormFileDropped(ev.path);
          break;
        default:
          break;
      }
    }
    if (closed) return;
    waitForEvent = GameOnIdle();
    if (!startupPending && startupEnd != StartupEnd::Normal) return;
    if (afterFrame) afterFrame();
    // A stop signal ends the game after the frame, through the same shutdown as closing.
    if (plat::StopRequested()) return;
    if (ViewerWantsOut()) return;
  }
}

void FormFocusChange(bool focused) {
  windowFocused = focused;
  ViewerFocusChanged(focused);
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
