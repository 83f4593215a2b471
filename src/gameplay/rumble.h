// The pads' rumble: a light pulse when a ship is hit, a strong one when it is destroyed, one when
// a boss dies, at the strength the player set (config.ini, [Comfort] rumble; 0 is off).
#pragma once

// After each frame's game tick; allowed is false while the level is paused, a replay plays or the
// window is away: then nothing rumbles, and what happened meanwhile is not caught up on.
void RumbleForFrame(bool allowed);
// For tests: forgets what the last frame saw.
void ResetRumble();
