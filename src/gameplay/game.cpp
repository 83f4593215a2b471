// Game tick.
#include "gameplay/game.h"

void GameTick() {}
void StartLevel() {}
void FinishLevel() {}
void GameOver() {}
