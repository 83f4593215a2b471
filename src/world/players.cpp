// Both players' records and the ship hit test.
#include "world/players.h"

#include "base/numeric.h"
#include "base/savestate.h"

tplayership shipTypes[2];
tplayer playerStates[2];
int32_t lastPlayer = 0;

[[maybe_unused]] const int savedPlayers = SaveWithGame("playerStates", playerStates);
[[maybe_unused]] const int savedLastPlayer = SaveWithGame("lastPlayer", lastPlayer);

tplayership& ShipOf(int32_t k) {
  tplayer& p = playerStates[k];
  // The setup screen or a hand-edited config may hold anything; only two types exist.
  int32_t index = p.shipindex < 0 ? 0 : (p.shipindex > 1 ? 1 : p.shipindex);
  p.ship = &shipTypes[index];
  return shipTypes[index];
}

bool PointInShip(int32_t px, int32_t py, int32_t k) {
  const tplayer& p = playerStates[k];
  const tplayership& s = ShipOf(k);
  const int32_t bx = RoundHalfEven(p.posX);
  const int32_t by = RoundHalfEven(p.posY);
  for (const tcolrect& r : s.colRects)
    if (bx + r.X1 < px && px < bx + r.X2 && by + r.Y1 < py && py < by + r.Y2) return true;
  return false;
}
