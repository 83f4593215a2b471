// Player ships and bonus items.
#include "gameplay/players.h"

tplayership shipTypes[2];
tplayer playerStates[2];
int32_t lastPlayer = 0;

void InitPlayers() {
  for (tplayer& p : playerStates) p = tplayer{};
}

bool LoadShipTypes(std::string&) { return true; }
