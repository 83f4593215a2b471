// Watchers of a level's life: the replay recorder and player hook in here. A header of its own so
// that the level files (which load) and the game tick (which starts and ends) both tell them
// without including each other.
#pragma once

// How a level's run ended, for those watching it.
enum class LevelEnd { Shutdown = 0, Won = 1, Lost = 2, Escape = 3 };

// Each called when set: as LoadLevel begins, as StartLevel begins and when it is done, and as
// FinishLevel or GameOver begins.
struct tlevelwatch {
  void (*loading)() = nullptr;
  void (*starting)() = nullptr;
  void (*started)() = nullptr;
  void (*ending)(LevelEnd how) = nullptr;
};
extern tlevelwatch levelWatch;
