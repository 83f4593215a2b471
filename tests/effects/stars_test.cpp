/*
 * Exercises the starfield through shared globals: InitStars fills the star list, UpdateStars draws
 * every star and lets it fall, and MenuStarSettings sets up the menu's field. The fixture puts
 * speed, base speed, colour, frame time and random seed back to known values before each test.
 * Most tests then place one star by hand, run one update, and read either the captured sprite or
 * the star's new position.
 */
#include "effects/stars.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "shell/frameloop.h"
#include "base/numeric.h"
#include "support/draw_capture.h"

namespace {

class StarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTextureTable({});
    gameConfig = tgameconfig{};
    FrameTime = 1.0;
    starSpeed = 1.0;
    starBaseSpeed = 0;
    starColour = ColorRGB(1, 2, 3);
    SeedRandom(7);
  }
  void TearDown() override { InitStars(0); }

  // One star of depth d at (x, y).
  void OneStar(double d, double y = 100) {
    // InitStars sets count and list to one entry, then the random star is overwritten. Its colour
    // differs from starColour, so the tests can tell which of the two was used.
    InitStars(1);
    stars[0] = {5, y, d, ColorRGB(10, 20, 30)};
  }
};

TEST_F(StarsTest, NoCountOrNegativeCountLeavesNoStars) {
  for (int32_t count : {0, -1, -50}) {
    // Stars must exist first, or the test could not show that a count of 0 or less clears them.
    InitStars(3);
    InitStars(count);
    EXPECT_EQ(starCount, 0) << count;
    EXPECT_TRUE(stars.empty()) << count;
    DrawCapture cap;
    UpdateStars();
    EXPECT_TRUE(cap.calls.empty()) << count;
  }
}

TEST_F(StarsTest, InitSpreadsStarsOverTheScreenWithTheCurrentColour) {
  InitStars(500);
  ASSERT_EQ(starCount, 500);
  ASSERT_EQ(stars.size(), 500u);
  for (const tstar& s : stars) {
    EXPECT_GE(s.x, 0);
    EXPECT_LE(s.x, 1023);
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.y, 767);
    EXPECT_GE(s.d, 1);
    EXPECT_LE(s.d, 10);
    EXPECT_EQ(s.d, static_cast<int>(s.d));
    EXPECT_EQ(s.colour, ColorRGB(1, 2, 3));
  }
}

TEST_F(StarsTest, LengthFollowsDepthAtSpeedThree) {
  struct Case {
    double d;
    // The heights fit 2 plus the rounded speed share: 3 x 10 / 10 + 2 = 5, and for depth 1, 0.3
    // rounds to 0, giving 2.
    double height;
  } cases[] = {{10, 5}, {1, 2}, {5, 4} /* 1.5 rounds to 2 */, {2, 3} /* 0.6 -> 1 */};
  starSpeed = 3.0;
  for (const Case& c : cases) {
    OneStar(c.d);
    DrawCapture cap;
    UpdateStars();
    ASSERT_EQ(cap.calls.size(), 1u);
    const DrawSpriteCall& s = cap.calls[0];
    EXPECT_EQ(s.height, c.height) << c.d;
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.textureIndex, FixedTexture(0));
    EXPECT_EQ(s.depth, 190);
    EXPECT_EQ(s.x, 5);
    // Still the starting height, although the star falls in the same call: drawing comes before
    // moving.
    EXPECT_EQ(s.y, 100);
    EXPECT_EQ(s.pivotX, 0);
    EXPECT_EQ(s.pivotY, 0);
    EXPECT_EQ(s.color, ColorRGB(10, 20, 30));
  }
}

TEST_F(StarsTest, AlphaStarsBlendByDepthOtherwiseOpaque) {
  struct Case {
    uint8_t alphastars;
    double d;
    uint8_t mode;
    // Blended intensity is 10 per unit of depth, so 7 gives 70; without blending depth has no
    // influence.
    int32_t intensity;
  } cases[] = {{1, 1, 1, 10}, {1, 10, 1, 100}, {1, 7, 1, 70}, {0, 1, 0, 255}, {0, 10, 0, 255}};
  for (const Case& c : cases) {
    gameConfig.alphastars = c.alphastars;
    OneStar(c.d);
    DrawCapture cap;
    UpdateStars();
    ASSERT_EQ(cap.calls.size(), 1u);
    EXPECT_EQ(cap.calls[0].intensityMode, c.mode) << int(c.alphastars) << " " << c.d;
    EXPECT_EQ(cap.calls[0].colorKeyed, 0);
    EXPECT_EQ(cap.calls[0].intensity, c.intensity) << int(c.alphastars) << " " << c.d;
  }
}

TEST_F(StarsTest, FallSpeedBetweenBaseAndNearest) {
  starSpeed = 6.0;
  starBaseSpeed = 1.0;
  FrameTime = 2.0;
  struct Case {
    double d;
    double y;
  } cases[] = {{10, 112}, {1, 103}, {5, 107}};
  for (const Case& c : cases) {
    OneStar(c.d);
    UpdateStars();
    EXPECT_DOUBLE_EQ(stars[0].y, c.y) << c.d;
  }
  starBaseSpeed = 6.0;
  for (double d : {1.0, 4.0, 10.0}) {
    OneStar(d);
    UpdateStars();
    EXPECT_DOUBLE_EQ(stars[0].y, 112) << "equal speeds, depth " << d;
  }
}

TEST_F(StarsTest, StarBelowTheScreenRestartsAtTheTop) {
  starColour = ColorRGB(9, 9, 9);
  // At speed 1 the star reaches 768.5, past 768, and so takes the current starColour on its
  // restart.
  OneStar(10, 767.5);
  UpdateStars();
  EXPECT_EQ(stars[0].y, -10);
  EXPECT_EQ(stars[0].colour, ColorRGB(9, 9, 9));
  OneStar(10, 767);  // lands exactly on 768: not past the edge yet
  UpdateStars();
  EXPECT_EQ(stars[0].y, 768);
}

TEST_F(StarsTest, MenuFieldIsCreatedOnceAndKept) {
  InitStars(-1);
  MenuStarSettings();
  EXPECT_EQ(starCount, 800);
  EXPECT_EQ(starSpeed, 3.0);
  EXPECT_EQ(starColour, ColorRGB(0, 220, 220));
  EXPECT_EQ(stars[0].colour, ColorRGB(0, 220, 220));
  // A second call that rebuilt the field would lose this hand-set position.
  stars[0].y = 123.25;
  MenuStarSettings();
  EXPECT_EQ(stars[0].y, 123.25);
}

}  // namespace
