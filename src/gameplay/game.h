// The game tick and level progression.
#pragma once

void GameTick();
