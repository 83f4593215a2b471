// Shock waves and debris.
#include "effects/shockwaves.h"

void AddShockWave(int32_t, int32_t, int32_t, double, uint32_t, int32_t, uint8_t, uint8_t, int32_t) {}
void UpdateShockWaves() {}
void AddDebris(int32_t, int32_t, uint32_t, double, double, int32_t, double, uint8_t, int32_t) {}
void UpdateDebris() {}
