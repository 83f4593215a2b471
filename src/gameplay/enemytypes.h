// Enemy types: one enemy file under Enm\ each, loaded with the level that lists it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "effects/geometry.h"

class IniFile;

struct tenemygun {
  int32_t shotKind = 0;
  int32_t posX = 0, posY = 0;  // muzzle offset from the sprite centre, before the enemy's turn
  double angle = 0;
  uint8_t aim = 0;
  double speed = 0;
  int32_t del = 0;
  // Firing state, shared by every enemy of the type; advanced by the level run.
  double timer = 0;
  uint8_t target = 0;
  double dam = 0;
  uint8_t rail = 0;
};

struct tenemytype {
  int32_t str = 0;
  int32_t gfx = 0;
  int32_t overlay = 0;
  double animRate = 0;
  int32_t animFFrame = 0;
  uint8_t inv = 0;
  double rota = 0;
  int32_t sRot = 0;
  int32_t rand = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t boss = 0;
  uint32_t colour = 0;
  std::vector<tenemygun> guns;
  std::vector<tcolrect> colRects;
  int32_t points = 0;
  int32_t exploGfx = 0;
  int32_t exploSize = 0;
  int32_t exploCount = 0;
  int32_t exploRand = 0;
  int32_t burn = 0;
  int32_t spark = 0;
  double sparkSize = 0;
  int32_t partsCount = 0;
  int32_t partsSmallCount = 0;
  int32_t parts = 0;
  int32_t partSize = 0;
  uint8_t exploR = 0, exploG = 0, exploB = 0;
  uint8_t exploRandR = 0, exploRandG = 0, exploRandB = 0;
  uint8_t bTime = 0;
  int32_t delay = 0;
  double anim = 0;
  int32_t shockSize = 0;
  double shockSpeed = 0;
  int32_t shockCount = 0;
  int32_t shockRand = 0;
  uint8_t patt = 0;
  double mx = 0, my = 0, mx1 = 0, my1 = 0;
  int32_t randX = 0;
  int32_t randY = 0;
};

// Counts and lists of an enemy file are taken as written up to this; beyond it a bad file would
// only burn memory and frames.
constexpr int32_t enemyFileLimit = 10000;
// Random spreads and scatters are held to this so that 2r + 1 stays an int32.
constexpr int32_t enemySpreadLimit = 100000000;

// Reads one enemy file (a missing file gives every default) and appends the type to
// level.enemyTypes.
void LoadEnemyType(const std::string& path);
// The type an enemy file describes.
tenemytype ReadEnemyType(const IniFile& ini);
