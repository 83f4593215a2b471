// Game tick.
#include "gameplay/game.h"

void GameTick() {}
