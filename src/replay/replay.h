// The replay unit's calls from the frame loop and the window's key handlers; the recorder and the
// player each take what concerns them.
#pragma once
#include <cstdint>

// After the frame timer: a replay gives the frame its recorded FrameTime.
void ReplayFrameBegins();
// After the frame: the recorder takes the frame, the player checks its digest.
void ReplayFrameEnds();
// Typed keys and released keys, before the handler acts on them.
void ReplayTypedKey(uint8_t ch);
void ReplayKeyUp(int virtualKey);
