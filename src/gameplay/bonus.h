// Bonus items left by destroyed enemies: weapon, health and rocket pickups.
#pragma once
#include <cstdint>

struct tbonus {
  int32_t x = 0;  // screen x of the centre
  int32_t y = 0;  // level-relative
  double frame = 0;
  int32_t kind = 0;  // 0 weapon, 1 health, 2 rocket
};

void AddBonus(int32_t x, int32_t y, int32_t kind);
void UpdateBonuses();
