// The pads' rumble: a light pulse when a ship is hit, a strong one when it is destroyed, one when
// a boss dies, at the strength the player set (config.ini, [Comfort] rumble; 0 is off).
#pragma once
#include <cstdint>
#include <vector>

// After each frame's game tick; allowed is false while the level is paused, a replay plays or the
// window is away: then nothing rumbles, and what happened meanwhile is not caught up on.
void RumbleForFrame(bool allowed);
// A network match flies both ships on shared records whose bindings are no device's: only this
// machine's own ship rumbles, on the pads given (this machine's first player's). ship -1: every
// ship on its own pads again.
void SetRumbleSeat(int32_t ship, std::vector<int32_t> pads);
// For tests: forgets what the last frame saw.
void ResetRumble();
