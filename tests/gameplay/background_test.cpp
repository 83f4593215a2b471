/*
 * Checks how the level background scrolls, animates, blends and carries its flares. Layer 0 is the
 * base, handled by RunBaseLayer, and the layers after it belong to RunUpperLayers; RunLayerFlares
 * places lights by the base layer's position. A layer's position is the top of its lower copy, and
 * a second copy 768 higher fills the screen above it. A frame draws at the current position and
 * moves it afterwards, so the captured calls show the old position and the level the new one.
 */
#include "gameplay/background.h"

#include <gtest/gtest.h>

#include "effects/flares.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "base/config.h"
#include "shell/frameloop.h"
#include "support/draw_capture.h"

namespace {

// Level bitmaps: 0 single frame, 1 with 4 frames.
class BackgroundTest : public ::testing::Test {
 protected:
  // With FrameTime 1 a layer moves by exactly its speed per frame. The level and the light list
  // are globals, so both are emptied here.
  void SetUp() override {
    FakeTextureTable({1, 4});
    gameConfig = tgameconfig{};
    level = tlevel{};
    FrameTime = 1.0;
    lastPlayer = 0;
    playerStates[0] = tplayer{};
    playerStates[0].posX = 5000;
    ClearLights();
  }
  void TearDown() override { level = tlevel{}; }

  // The animation frame is not a parameter; a test that needs another start frame sets it on the
  // layer afterwards.
  static tbglayer Layer(int32_t img, double pos, double speed, double rate = 0, int32_t add = 0) {
    tbglayer l;
    l.img = img;
    l.pos = pos;
    l.speed = speed;
    l.rate = rate;
    l.add = add;
    return l;
  }
};

TEST_F(BackgroundTest, BaseLayerCopiesTileTheScreen) {
  level.bgLayers = {Layer(0, 700, 10)};
  DrawCapture cap;
  RunBaseLayer();
  ASSERT_EQ(cap.calls.size(), 2u);
  EXPECT_EQ(cap.calls[0].y, -68);  // upper copy: rows -68..700
  EXPECT_EQ(cap.calls[1].y, 700);  // lower copy: rows 700..1468
  for (const DrawSpriteCall& c : cap.calls) {
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.width, 1024);
    EXPECT_EQ(c.height, 768);
    EXPECT_EQ(c.depth, 200);
    EXPECT_EQ(c.intensityMode, 0);
    EXPECT_EQ(c.colorKeyed, 0);
    EXPECT_EQ(c.intensity, 255);
    EXPECT_EQ(c.color, 0xFFFFFFFFu);
  }
  EXPECT_DOUBLE_EQ(level.bgLayers[0].pos, 710);
}

TEST_F(BackgroundTest, PositionWrapsAndNegativeSpeedDoesNot) {
  struct Case {
    double pos, speed, frameTime, after;
  } cases[] = {
      {760, 10, 1, 2},   {0, 768, 1, 768},  // exactly 768 is not past the edge
      {0, 2000, 1, 464}, {100, 5000, 2, 116}, {10, -30, 1, -20}, {-20, -30, 1, -50}, {0, 0, 1, 0},
  };
  // Whole screens are taken off once the position exceeds 768: 100 + 5000 * 2 = 10100, less 13 *
  // 768, is 116. Negative positions are kept as they are. Two equal layers put the base and the
  // upper code through the same case.
  for (const Case& c : cases) {
    FrameTime = c.frameTime;
    level.bgLayers = {Layer(0, c.pos, c.speed), Layer(0, c.pos, c.speed)};
    RunBaseLayer();
    RunUpperLayers();
    EXPECT_DOUBLE_EQ(level.bgLayers[0].pos, c.after) << c.pos << " + " << c.speed;
    EXPECT_DOUBLE_EQ(level.bgLayers[1].pos, c.after) << c.pos << " + " << c.speed;
  }
}

TEST_F(BackgroundTest, HugeSpeedStillWraps) {
  // Taking off 768 at a time would need a billion rounds here, so the wrap has to work in one
  // step.
  level.bgLayers = {Layer(0, 0, 768.0 * 1e9 + 5)};
  RunBaseLayer();
  EXPECT_GT(level.bgLayers[0].pos, 0);
  EXPECT_LE(level.bgLayers[0].pos, 768);
}

TEST_F(BackgroundTest, LayerAtZeroDrawsOnceAndUpperOneDoesNotAnimate) {
  level.bgLayers = {Layer(1, 0, 0, 0.5), Layer(1, 0, 0, 0.5)};
  DrawCapture cap;
  RunBaseLayer();
  RunUpperLayers();
  ASSERT_EQ(cap.calls.size(), 2u);
  EXPECT_EQ(cap.calls[0].y, 0);
  EXPECT_EQ(cap.calls[1].y, 0);
  // At position 0 the base layer still advances its frame, while the upper one keeps its old
  // frame.
  EXPECT_DOUBLE_EQ(level.bgLayers[0].frame, 0.5);
  EXPECT_DOUBLE_EQ(level.bgLayers[1].frame, 0);
}

TEST_F(BackgroundTest, AnimationRestartsPastTheLastFrame) {
  struct Case {
    int32_t img;
    double frame, rate, after;
    int32_t drawnFrame;
  } cases[] = {
      {1, 0, 1.5, 1.5, 2}, {1, 2.5, 0.5, 3, 3}, {1, 3, 0.25, 0, 0}, {0, 0, 0.2, 0, 0}, {0, 0, 1, 0, 0},
  };
  // Frames run from 0 to 3 and the check is strict: 2.5 + 0.5 = 3 stays, 3.25 restarts at 0. The
  // sprite gets the rounded new frame, so 1.5 draws 2. A bitmap with one frame restarts at once.
  for (const Case& c : cases) {
    level.bgLayers = {Layer(c.img, 0, 0, c.rate)};
    level.bgLayers[0].frame = c.frame;
    DrawCapture cap;
    RunBaseLayer();
    EXPECT_DOUBLE_EQ(level.bgLayers[0].frame, c.after) << c.img << " " << c.frame;
    ASSERT_EQ(cap.calls.size(), 1u);
    EXPECT_EQ(cap.calls[0].frame, c.drawnFrame);
  }
}

TEST_F(BackgroundTest, UpperLayerBlendByAdd) {
  struct Case {
    int32_t add;
    uint8_t mode, keyed;
    int32_t intensity;
  } cases[] = {{0, 0, 1, 255}, {120, 1, 0, 120}, {-40, 1, 0, -40}, {-300, 1, 0, -300}};
  // Zero add means colour keyed at full intensity; any other value switches the mode and is passed
  // on unclamped, even -300. Layer 0 uses bitmap 0, so the texture check also proves that the base
  // is skipped.
  for (const Case& c : cases) {
    level.bgLayers = {Layer(0, 0, 0), Layer(1, 700, 1, 1, c.add)};
    DrawCapture cap;
    RunUpperLayers();
    ASSERT_EQ(cap.calls.size(), 2u);
    for (const DrawSpriteCall& s : cap.calls) {
      EXPECT_EQ(s.textureIndex, 1);
      EXPECT_EQ(s.depth, 180);
      EXPECT_EQ(s.intensityMode, c.mode) << c.add;
      EXPECT_EQ(s.colorKeyed, c.keyed) << c.add;
      EXPECT_EQ(s.intensity, c.intensity) << c.add;
    }
    EXPECT_EQ(cap.calls[0].y, -68);
    EXPECT_EQ(cap.calls[1].y, 700);
    EXPECT_EQ(cap.calls[0].frame, 1);  // animated before drawing
  }
}

TEST_F(BackgroundTest, FlaresFollowBothCopiesOfTheBaseLayer) {
  gameConfig.sflares = 1;
  level.bgLayers = {Layer(0, 699.5, 0)};
  level.bgFlares = {{100, 30, ColorRGB(1, 2, 3), 1.0}, {200, 40, ColorRGB(4, 5, 6), 0.5}};
  RunLayerFlares();
  // Both flares are placed on the lower copy first, then both on the upper one: 30 + 700 = 730,
  // and 730 - 768 = -38.
  ASSERT_EQ(lightList.size(), 4u);
  EXPECT_EQ(lightList[0].x, 100);
  EXPECT_EQ(lightList[0].y, 730);  // 699.5 rounds to 700
  EXPECT_EQ(lightList[1].y, 740);
  EXPECT_EQ(lightList[2].y, -38);
  EXPECT_EQ(lightList[3].x, 200);
  EXPECT_EQ(lightList[3].y, -28);
  EXPECT_EQ(lightList[3].size, 60);

  ClearLights();
  // At position 0 one copy covers the screen, so each flare gives one light.
  level.bgLayers[0].pos = 0;
  RunLayerFlares();
  EXPECT_EQ(lightList.size(), 2u);
}

TEST_F(BackgroundTest, NoLayersNoDrawing) {
  // A flare without a base layer has no position to follow; the run must cope with the empty layer
  // list.
  level.bgFlares = {{100, 30, ColorRGB(1, 2, 3), 1.0}};
  gameConfig.sflares = 1;
  DrawCapture cap;
  RunBaseLayer();
  RunLayerFlares();
  RunUpperLayers();
  EXPECT_TRUE(cap.calls.empty());
}

}  // namespace
