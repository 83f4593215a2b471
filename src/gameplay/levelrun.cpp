// The level run.
#include "gameplay/levelrun.h"

tlevel level;

void RunLevel() {}

bool PointInEnemy(int32_t, int32_t, int32_t) {
  return false;
}
