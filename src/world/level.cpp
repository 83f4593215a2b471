// The running level and the enemy hit test.
#include "world/level.h"

#include "base/numeric.h"
#include "base/savestate.h"

tlevel level;
// Saved whole: enemies, the guns' shared timers and the messages still due all move with a frame.
[[maybe_unused]] const int savedLevel = SaveWithGame("level", level);

bool PointInEnemy(int32_t px, int32_t py, int32_t enemyIndex) {
  if (enemyIndex < 0 || enemyIndex >= static_cast<int32_t>(level.visibleEnemies.size())) return false;
  const tenemy& E = VisibleEnemy(enemyIndex);
  const tenemytype& T = TypeOf(E);
  int64_t left = static_cast<int64_t>(RoundHalfEven(E.x)) - RoundHalfEven(T.width / 2.0);
  int64_t top = RoundHalfEven(768 - E.y + level.levelPos - T.height / 2.0);
  for (const tcolrect& R : T.colRects) {
    if (left + R.X1 < px && px < left + R.X2 && top + R.Y1 < py && py < top + R.Y2) return true;
  }
  return false;
}
