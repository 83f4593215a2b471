// A pad that a player flies with, lost in a running level, pauses the game and says so.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A replay records which lost pads paused the level and, playing back, names them itself: the
// pads of the machine that plays it back have nothing to do with the recorded run.
struct tpadlosswatch {
  void (*paused)(int32_t device) = nullptr;
  const std::vector<int32_t>* replayed = nullptr;
};
extern tpadlosswatch padLossWatch;

// After the poll, while a level runs: GameSpeed 0 and a HUD line when a bound pad went away.
// The Pause key goes on as ever.
void PauseForLostPads();
// The HUD line for device d.
std::string PadLostText(int32_t device);
