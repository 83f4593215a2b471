// A pad that a player flies with, lost in a running level, pauses the game and says so.
#pragma once
#include <cstdint>
#include <string>

// After the poll, while a level runs: GameSpeed 0 and a HUD line when a bound pad went away.
// The Pause key goes on as ever.
void PauseForLostPads();
// The HUD line for device d.
std::string PadLostText(int32_t device);
