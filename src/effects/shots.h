// Shots and rockets: the players' weapon shots, their homing rockets and the enemies' shots, all
// in the one shot list.
#pragma once
#include <cstdint>

struct tshot {
  double x = 0;
  double y = 0;  // level-relative
  double direction = 0;
  double damage = 0;  // per hit; per time unit of contact for a continuous shot
  int32_t kind = 0;
  double speed = 0;
  uint8_t continuous = 0;
  double age = 0;
  int32_t owner = 0;  // player 0 or 1, -2 for an enemy shot
};

constexpr int32_t enemyShotOwner = -2;

void AddShot(int32_t kind, uint8_t continuous, int32_t owner, double x, double y, double direction,
             double damage, double speed);
void UpdateShots();

// Colour of the kind-21 enemy shot, which shifts with its position.
uint32_t ShotColourC21(double x, double y);
// Sparks per burst at the particle density option: 11, 6 or 4.
int32_t ShotSparkCount();
