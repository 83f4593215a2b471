// Game tick and level progression.
#include "gameplay/game.h"

#include "audio/audio.h"
#include "base/numeric.h"
#include "effects/flares.h"
#include "effects/stars.h"
#include "gameplay/levelfiles.h"
#include "gameplay/levelrun.h"
#include "gameplay/levelwatch.h"
#include "gameplay/padloss.h"
#include "gameplay/players.h"
#include "world/frontend.h"
#include "world/scores.h"

namespace {

// A player whose score beats the lowest table entry types a name before anything else.
bool AnyPlayerQualifies() {
  for (int32_t k = 0; k <= lastPlayer; ++k) {
    if (playerStates[k].score > highscores[0].score) return true;
  }
  return false;
}

}  // namespace

void GameTick() {
  // While the front end owns the frame the level stands still.
  if (menuActive) return;
  PauseForLostPads();
  ClearLights();
  RunLevel({FinishLevel, GameOver});
}

void StartLevel() {
  if (levelWatch.starting) levelWatch.starting();
  briefingActive = false;
  menuActive = false;
  StopMusic();
  starSpeed = level.levelStarSpeed;
  starBaseSpeed = level.bgLayers.empty() ? 0.0 : level.bgLayers[0].speed;
  starColour = level.levelStarColour;
  InitStars(level.levelStarDensity);
  if (randomMusic) {
    PlayMusic(Random(musicCount));
  } else if (level.levelMusic > -1) {
    PlayMusic(level.levelMusic);
  }
  if (levelWatch.started) levelWatch.started();
}

void FinishLevel() {
  if (levelWatch.ending) levelWatch.ending(LevelEnd::Won);
  if (levelIndex < static_cast<int32_t>(levelFiles.size()) - 1) {
    levelIndex += 1;
    menuActive = true;
    briefingActive = true;
    LoadLevel();
    return;
  }
  // The last level is done: the end of the game.
  levelIndex = 0;
  nameText.clear();
  nameEntryPlayer = -1;
  nameEntryActive = AnyPlayerQualifies();
  creditsActive = false;
  introActive = false;
  briefingActive = nameEntryActive;
  menuActive = true;
  endTextActive = true;
  endFade = 0;
}

void GameOver() {
  if (levelWatch.ending) levelWatch.ending(LevelEnd::Lost);
  nameText.clear();
  nameEntryPlayer = -1;
  // Not cleared first: a name entry still pending stays pending.
  if (AnyPlayerQualifies()) nameEntryActive = true;
  if (!nameEntryActive) ResetScores();
  LoadLevel();
}
