// The level state and one frame of a running level: scrolling, due messages, the enemy pass and
// the fixed order in which the background, shots, effects, ships and HUD run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/enemytypes.h"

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

// One frame of the running level.
void RunLevel();
// True when the screen point lies strictly inside one of the hit rectangles of the enemy at
// index enemyIndex of visibleEnemies.
bool PointInEnemy(int32_t px, int32_t py, int32_t enemyIndex);
