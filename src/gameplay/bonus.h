// Bonus items left by destroyed enemies: weapon, health and rocket pickups. Their records live
// in the effect lists.
#pragma once
#include <cstdint>

void AddBonus(int32_t x, int32_t y, int32_t kind);
void UpdateBonuses();
