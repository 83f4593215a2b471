// A mapped pad's keys of the window: Start is the Pause key in a level, Back / Select is Escape.
// They take the same way as the window's key events, so replays record them as they do those.
#pragma once

// Every frame after the menu navigation took the inputs, before the front end runs. keyUp is the
// window's key-up handler (the frame loop's own), so Start pauses exactly as the Pause key does.
void RunPadKeys(void (*keyUp)(int virtualKey));
// After the game tick: the pads' rumble for what happened in the frame, unless the level is
// paused, a replay plays or the window is away.
void RunPadRumble();
