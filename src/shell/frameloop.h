// The main window's frame loop: the frame timer, slow motion, the 0.2 tick, the mouse state, the
// Pause key and the frame-rate counter. One idle call is one frame.
#pragma once
#include <cstdint>

#include "base/timer.h"

extern int32_t mouseX, mouseY;
extern bool mouseDown;
extern bool mouseClicked;
extern bool showFrameRate;
extern int32_t frameRateValue;
extern double frameRateSum;
extern int64_t frameRateCount;
extern uint32_t frameRateStart;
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
