// The running level's records: everything a level load replaces, its enemies and enemy types,
// and the queries that shots, shock waves and ships make of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/colrect.h"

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

struct tmessage {
  std::string text;
  int32_t pos = 0;  // level position from which it is due
};

struct brieftext {
  std::string text;
  int32_t posX = 0;
  int32_t posY = 0;
};

struct tbglayer {
  double pos = 0;  // vertical scroll offset, kept in 0..768 while scrolling down
  double speed = 0;
  int32_t add = 0;  // 0: colour-keyed; otherwise the intensity of the blend
  double frame = 0;
  double rate = 0;
  int32_t img = 0;
};

struct tbgflare {
  int32_t x = 0;
  int32_t y = 0;  // relative to the base layer
  uint32_t colour = 0;
  double size = 0;
};

struct tenemy {
  double hitPoints = 0;
  double frame = 0;
  double angle = 0;
  double spin = 0;
  int32_t deathStep = 0;
  double deathTimer = 0;
  double x = 0;  // screen x of the centre
  double y = 0;  // level height of the centre: screen y is 768 - y + levelPos
  int32_t startX = 0;
  int32_t startY = 0;
  int32_t bonus = -1;
  int32_t enemyType = 0;  // index into level.enemyTypes, always valid
  double moveX = 0;
  double moveY = 0;
  int32_t targetPlayer = 0;
  int32_t killer = -1;
};

// Everything a level load replaces. `level = tlevel{}` gives the state before the first level.
struct tlevel {
  double scrollSpeed = 8.0;
  int32_t levelLength = 0;
  double killLimit = 0;
  uint8_t gravity = 0;
  int32_t maxGun = 0;
  int32_t levelMusic = -1;
  uint32_t levelStarColour = 0xFFFFFFFFu;
  int32_t levelStarDensity = -1;
  double levelStarSpeed = 1.0;
  int32_t briefImage = -1;
  std::vector<std::string> briefRemain;
  std::vector<std::string> briefTyped;
  std::vector<brieftext> briefTexts;
  std::vector<tbglayer> bgLayers;  // may be empty: then no background and baseLayerSpeed 0
  double baseLayerSpeed = 0;
  std::vector<tbgflare> bgFlares;
  std::vector<tmessage> levelMessages;
  std::vector<tenemytype> enemyTypes;
  // Every enemy not yet destroyed, in schedule order.
  std::vector<tenemy> enemies;
  int32_t enemyTotal = 0;
  double levelPos = 0;

  // Rebuilt by every enemy pass: indices into enemies of the enemies on screen that have not
  // finished dying. Shots and debris run before the pass and so see the previous frame's list.
  std::vector<int32_t> visibleEnemies;
  bool hasBoss = false;      // a boss is still in enemies, on screen or not
  bool bossAlive = false;    // a boss was on screen this frame and has not finished dying
  bool bossVisible = false;  // a boss was drawn this frame
  int32_t bossBar = 0;       // boss health bar segments, at most 29
};

extern tlevel level;

// Screen y of an enemy at the current level position.
inline double EnemyScreenY(const tenemy& e) {
  return 768.0 - e.y + level.levelPos;
}
inline const tenemytype& TypeOf(const tenemy& e) {
  return level.enemyTypes[static_cast<size_t>(e.enemyType)];
}
// Entry e of visibleEnemies.
inline tenemy& VisibleEnemy(int32_t e) {
  return level.enemies[static_cast<size_t>(level.visibleEnemies[static_cast<size_t>(e)])];
}

// True when the screen point lies strictly inside one of the hit rectangles of the enemy at
// index enemyIndex of visibleEnemies.
bool PointInEnemy(int32_t px, int32_t py, int32_t enemyIndex);
