// The main window's frame loop: it steps the frame timer, slow motion and the 0.2 tick, takes the
// mouse, handles the Pause key and draws the frame-rate counter. One idle call is one frame.
#pragma once
#include <cstdint>
#include <string>

#include "base/timer.h"
#include "input/input.h"

extern bool startupPending;
// Frames run since the start-up (the harness's frame number).
extern int64_t frameNumber;

// The idle handler: the start-up on its first call, one frame on every later one. Returns the
// framework's "done": true when the loop should wait for the next event (no focus).
bool GameOnIdle();

// Where the frame takes the cursor from: the window (game) or the script (harness).
enum class MouseSource { Window, Fixed };
extern MouseSource mouseSource;
extern int32_t fixedMouseX, fixedMouseY;

// Window events, delivered between frames.
void FormKeyUp(int virtualKey);
void FormMouseDown(int button);
void FormMouseUp(int button);
// A file dropped onto the window: a replay plays as if chosen on the replay screen.
void FormFileDropped(const std::string& path);
