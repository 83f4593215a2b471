/*
 * Checks the lens flares by two results: the sprite calls a DrawCapture records and the entries in
 * lightList. AddLight draws a glow and registers the light at once, or dims or drops it when an
 * enemy or ship is in front; DrawLensFlares then draws streaks, halos and the chain from the
 * registered lights. All of this works on globals, so the fixture resets the configuration, level,
 * first player and light list before each test. Positions are on a 1024 by 768 screen with its
 * centre at (512, 384).
 */
#include "effects/flares.h"

#include <gtest/gtest.h>

#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "base/config.h"
#include "support/draw_capture.h"

namespace {

class FlaresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTextureTable({1});
    gameConfig = tgameconfig{};
    gameConfig.sflares = 1;
    gameConfig.lflares = 1;
    level = tlevel{};
    lastPlayer = 0;
    playerStates[0] = tplayer{};
    playerStates[0].posX = 2000;  // far from every light
    playerStates[0].posY = 2000;
    // The chain reads its elements from this table, so it is filled before anything is drawn.
    FillFlareElements();
    ClearLights();
  }
  void TearDown() override {
    ClearLights();
    level = tlevel{};
  }
  int32_t Flares() const { return FixedTexture(15); }
  int32_t Flares1() const { return FixedTexture(16); }

  // One visible enemy of a w x h type centred on screen point (x, sy).
  void EnemyAt(double x, double sy, int32_t w, int32_t h) {
    level.enemyTypes.resize(1);
    level.enemyTypes[0].width = w;
    level.enemyTypes[0].height = h;
    tenemy e;
    e.x = x;
    // Level y runs upwards and screen y downwards: with levelPos 50, screen y 300 is level y 518.
    e.y = 768 - sy + level.levelPos;
    level.enemies.push_back(e);
    // The visible list holds indexes into enemies, here that of the one just added.
    level.visibleEnemies.push_back(static_cast<int32_t>(level.enemies.size()) - 1);
  }
};

TEST_F(FlaresTest, ElementTableFilledAtStartUp) {
  EXPECT_EQ(flareElements[0].kind, 0);
  EXPECT_DOUBLE_EQ(flareElements[0].a, 1.2);
  EXPECT_DOUBLE_EQ(flareElements[0].b, 0.2);
  EXPECT_EQ(flareElements[0].colour, ColorRGB(200, 200, 255));
  EXPECT_EQ(flareElements[3].colour, ColorRGB(255, 228, 100));
  EXPECT_DOUBLE_EQ(flareElements[3].b, 0.85);
  EXPECT_EQ(flareElements[7].kind, 2);
  EXPECT_DOUBLE_EQ(flareElements[7].a, 1.2);
  EXPECT_DOUBLE_EQ(flareElements[7].b, 1.8);
}

TEST_F(FlaresTest, ChainFadesWithDistanceFromTheCentre) {
  struct Case {
    int32_t x, y;
    size_t elements;
    int32_t intensity;
  } cases[] = {
      {522, 384, 8, 50},  // 10 units
      {512, 704, 8, 26},  // 320 units
      {1152, 384, 8, 0},  // 640 units: not beyond, drawn at 0
      {1153, 384, 0, 0},  // beyond 640
      {512, 384, 0, 0},   // the centre itself has no direction
  };
  // The expected intensities fit 51 * (1 - distance / 640), rounded: 50.2 gives 50 at 10 units and
  // 25.5 gives 26 at 320.
  for (const Case& c : cases) {
    DrawCapture cap;
    DrawFlareChain(c.x, c.y, 1.0);
    ASSERT_EQ(cap.calls.size(), c.elements) << c.x << "," << c.y;
    for (const DrawSpriteCall& s : cap.calls) {
      EXPECT_EQ(s.intensity, c.intensity);
      EXPECT_EQ(s.textureIndex, Flares1());
      EXPECT_EQ(s.intensityMode, 1);
      EXPECT_EQ(s.depth, 160);
    }
  }
}

TEST_F(FlaresTest, ChainElementsLieOnTheLineThroughTheCentre) {
  DrawCapture cap;
  DrawFlareChain(612, 484, 0.5);  // (100, 100) from the centre
  ASSERT_EQ(cap.calls.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const DrawSpriteCall& s = cap.calls[i];
    const tflareelement& f = flareElements[i];
    // b is the way from the light through the centre: 0 is the light, 1 the centre, more lies
    // beyond it. Element 0 with b 0.2 is at x 592, element 7 with b 1.8 at x 432.
    EXPECT_DOUBLE_EQ(s.x, 612 - 100 * f.b);
    EXPECT_DOUBLE_EQ(s.y, 484 - 100 * f.b);
    EXPECT_DOUBLE_EQ(s.width, 50 * f.a);
    EXPECT_DOUBLE_EQ(s.height, 50 * f.a);
    // The angle follows x at half the offset: 602 for element 0.
    EXPECT_DOUBLE_EQ(s.angle, 612 - 100 * f.b * 0.5);
    EXPECT_EQ(s.frame, f.kind);
    EXPECT_EQ(s.color, f.colour);
    EXPECT_EQ(s.pivotX, 0.5);
    EXPECT_EQ(s.pivotY, 0.5);
  }
}

TEST_F(FlaresTest, GlowDrawnAndRegistered) {
  DrawCapture cap;
  // At scale 2 the glow is 360 wide and the registered size 240, so 180 and 120 at scale 1.
  AddLight(300, 200, ColorRGB(1, 2, 3), 0, 2.0);
  ASSERT_EQ(cap.calls.size(), 1u);
  const DrawSpriteCall& g = cap.calls[0];
  EXPECT_EQ(g.textureIndex, Flares());
  EXPECT_EQ(g.frame, 0);
  EXPECT_EQ(g.width, 360);
  EXPECT_EQ(g.height, 360);
  EXPECT_EQ(g.angle, 300);
  EXPECT_EQ(g.intensity, 200);
  EXPECT_EQ(g.depth, 190);
  EXPECT_EQ(g.color, ColorRGB(1, 2, 3));
  ASSERT_EQ(lightList.size(), 1u);
  EXPECT_EQ(lightList[0].x, 300);
  EXPECT_EQ(lightList[0].y, 200);
  EXPECT_EQ(lightList[0].size, 240);
}

TEST_F(FlaresTest, StreaksHalosAndChainOfEveryLight) {
  lightList.push_back({300, 200, 100});
  DrawCapture cap;
  DrawLensFlares();
  // Four sprites for streaks and halos come first, then the eight of the chain, so index 4 is the
  // chain's element 0.
  ASSERT_EQ(cap.calls.size(), 4u + 8u);
  const auto& c = cap.calls;
  EXPECT_EQ(c[0].frame, 1);
  EXPECT_EQ(c[0].width, 120);
  EXPECT_EQ(c[0].height, 150);
  EXPECT_EQ(c[0].angle, 200);
  EXPECT_EQ(c[1].angle, 250);
  EXPECT_EQ(c[2].frame, 2);
  EXPECT_EQ(c[2].width, 520);
  EXPECT_EQ(c[2].height, 280);
  EXPECT_EQ(c[2].intensity, 80);
  EXPECT_EQ(c[3].angle, 100);
  // Size 100 reaches the chain as scale 0.84, and element 0 has a = 1.2: 100.8.
  EXPECT_DOUBLE_EQ(c[4].width, 100 * 0.84 * 1.2);

  gameConfig.lflares = 0;
  DrawCapture noChain;
  DrawLensFlares();
  EXPECT_EQ(noChain.calls.size(), 4u);
}

TEST_F(FlaresTest, NothingWithSmallFlaresOff) {
  // Small flares switch off the whole effect: large ones stay on here, yet neither call draws.
  gameConfig.sflares = 0;
  gameConfig.lflares = 1;
  DrawCapture cap;
  AddLight(300, 200, ColorRGB(1, 2, 3), 0, 2.0);
  lightList.push_back({300, 200, 100});
  DrawLensFlares();
  EXPECT_TRUE(cap.calls.empty());
  EXPECT_EQ(lightList.size(), 1u);  // only the one pushed by hand
}

TEST_F(FlaresTest, EnemyInFrontHidesTheLight) {
  level.levelPos = 50;
  // Half-diagonal 50: within 0.2 * 50 = 10 units of the centre the light is gone.
  EnemyAt(400, 300, 60, 80);
  struct Case {
    int32_t x, y;
    // With 0 the light shines in full even at the enemy's centre, as the last case shows.
    uint8_t occluded;
    double visibility;  // 0: nothing drawn or registered
  } cases[] = {
      {400, 300, 1, 0},     {408, 300, 1, 0}, {400, 330, 1, 0.32},
      {400, 372, 1, 0.992}, {400, 400, 1, 1}, {400, 300, 0, 1.0},
  };
  // Visibility fits (distance - 10) / 50 * 0.8, held to 0 to 1: 30 units give 0.32, 72 give 0.992,
  // and 100 would give 1.44 and so count as 1.
  for (const Case& c : cases) {
    ClearLights();
    DrawCapture cap;
    AddLight(c.x, c.y, ColorRGB(255, 255, 255), c.occluded, 1.0);
    if (c.visibility == 0) {
      EXPECT_TRUE(cap.calls.empty()) << c.x << "," << c.y;
      EXPECT_TRUE(lightList.empty());
    } else {
      ASSERT_EQ(lightList.size(), 1u) << c.x << "," << c.y;
      EXPECT_NEAR(lightList[0].size, 120 * c.visibility, 1e-9) << c.x << "," << c.y;
    }
  }
}

TEST_F(FlaresTest, ShipInFrontDimsTheLight) {
  shipTypes[0].width = 40;
  shipTypes[0].height = 60;
  playerStates[0].shipindex = 0;
  // The position is the ship's corner: half of 40 and of 60 added to (80, 100) gives the centre.
  playerStates[0].posX = 80;  // centre (100, 130)
  playerStates[0].posY = 100;
  ClearLights();
  AddLight(100, 130, 0xFFFFFFFFu, 1, 1.0);
  EXPECT_TRUE(lightList.empty());
  // 30 units away: sqrt(900 - 39.75) / 39.75 * 0.8
  AddLight(100, 160, 0xFFFFFFFFu, 1, 1.0);
  ASSERT_EQ(lightList.size(), 1u);
  // The factor is about 0.590, so a size near 70.8 remains of 120.
  EXPECT_NEAR(lightList[0].size, 120 * (29.3300 / 39.75 * 0.8), 1e-3);
}

}  // namespace
