// --level K: the level runs from frame 1, as if its briefing had just been dismissed.
#include "sim/level_start.h"

#include "gameplay/game.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "world/frontend.h"

bool SimStartLevel(int k, std::string& error) {
  if (k < 0 || k >= static_cast<int>(levelFiles.size())) {
    error = "level " + std::to_string(k) + " is not in the catalogue (" + std::to_string(levelFiles.size()) +
            " levels)";
    return false;
  }
  introActive = false;
  levelIndex = k;
  ResetScores();
  LoadLevel();
  StartLevel();
  return true;
}
