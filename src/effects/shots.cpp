// Shots and rockets.
#include "effects/shots.h"

void AddShot(int32_t, uint8_t, int32_t, double, double, double, double, double) {}
void UpdateShots() {}
uint32_t ShotColourC21(double, double) {
  return 0;
}
int32_t ShotSparkCount() {
  return 0;
}
