// The main window on a desktop: full screen at the player's word (Alt+Enter, F11) and a level
// that waits while the window has no focus.
#pragma once
#include <functional>

// Whether the main window has the focus as far as the game knows: its own focus events or the
// harness's script say so. Drivers that never hand out focus count as focused.
extern bool windowFocused;
// GameSpeed is 0 because the focus went, not because of the Pause key.
extern bool pausedByFocus;

// The game's loop in its window: the window's events to their handlers, then one frame, until the
// window closes, a stop signal comes, the start-up stops, or the replay viewer started from the
// command line is left. afterFrame, when given, runs after each frame.
void RunWindowLoop(const std::function<void()>& afterFrame = {});

// The window's focus events, delivered between frames.
void FormFocusChange(bool focused);
// Alt+Enter or F11: window and full screen swap; the shutdown keeps the mode in use.
void FormToggleFullscreen();
// Before each frame: a running level without focus stands still, and goes on once the focus is
// back or the front end takes over (which never pauses).
void HoldLevelWhileAway();
// The Pause key's release: false when it only turned a pause for focus into the player's own.
bool PauseKeyTakesFocusPause();
