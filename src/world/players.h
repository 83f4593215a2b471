// The players' records: the two ship types, both players' state, and the queries on them.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "world/colrect.h"

struct tplayership {
  int32_t textureIndex = 0;
  uint8_t lights[42][2] = {};
  std::vector<std::pair<uint8_t, uint8_t>> engines;
  int32_t width = 0;
  int32_t height = 0;
  double speedFactor = 1.0;
  double damageFactor = 1.0;
  double firepower = 1.0;
  std::string name;
  std::vector<tcolrect> colRects;
};

struct tplayer {
  double posX = 0, posY = 0;
  int32_t rockets = 0;
  int32_t weapon = 0;
  int32_t maxWeapon = 0;
  uint32_t colour = 0;
  double lightPhase = 0;
  double lightDelay = 0;
  uint8_t lightSet = 0;
  double health = 0;
  double scoreShown = 0;
  int32_t score = 0;
  double diff = 1.0;
  int32_t leftK = 0, leftD = 0, rightK = 0, rightD = 0, upK = 0, upD = 0, downK = 0, downD = 0;
  int32_t shoot1K = 0, shoot1D = 0, shoot2K = 0, shoot2D = 0, changeK = 0, changeD = 0;
  double bank = 0;  // the run starts banked: InitPlayers sets none, and the first level levels it out
  double fireCooldown = 0;
  double rocketCooldown = 0;
  int32_t altSide = 0;
  int32_t rocketSide = 0;
  double deathTimer = 0;
  double changeCooldown = 0;
  int32_t shipindex = 0;
  tplayership* ship = nullptr;
};

extern tplayership shipTypes[2];
extern tplayer playerStates[2];
// 0 with one player, 1 with two (configuration key Options / playercnt).
extern int32_t lastPlayer;

// The ship type of player k (its shipindex held to the two types).
tplayership& ShipOf(int32_t k);
// Screen point strictly inside one of player k's hit rectangles.
bool PointInShip(int32_t px, int32_t py, int32_t k);
