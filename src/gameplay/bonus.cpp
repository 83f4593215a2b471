// Bonus items and their pickup.
#include "gameplay/bonus.h"

void AddBonus(int32_t, int32_t, int32_t) {}
void UpdateBonuses() {}
