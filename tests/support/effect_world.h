// A small game world for direct tests of the ships, shots and effects: a texture table with the
// fixed entries' frame counts, both ship types from light files written here, a clean level, the
// effect options on, a draw log and held keys.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/display.h"

class EffectWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An enemy type of the given box with one rectangle covering it; returns its index.
  int AddEnemyType(int width, int height, int inv = 0, int boss = 0);
  // An enemy centred on screen point (x, screenY), visible this frame; returns its index in
  // visibleEnemies.
  int AddVisibleEnemy(int type, double x, double screenY, double hitPoints);

  // Keys held for the ships (device 0, DirectInput code).
  static void Hold(int code) { held.insert(code); }
  static void Release(int code) { held.erase(code); }

 public:
  static std::set<int> held;

 protected:
  // Draws recorded since SetUp (or the last ClearDraws).
  std::vector<DrawSpriteCall> draws;
  void ClearDraws() { draws.clear(); }
  int DrawsOf(int fixedTexture) const;

  std::string folder;
};

// Bindings the fixture gives player 0.
namespace testkeys {
constexpr int left = 203, right = 205, up = 200, down = 208, fire = 57, rocket = 29, change = 42;
}
