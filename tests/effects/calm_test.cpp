// Calmer flashes: the allowance each part of the screen has for brightening, shared by the
// effects over it.
#include "effects/calm.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/timer.h"

namespace {
class Calm : public testing::Test {
 protected:
  void SetUp() override {
    saved = gameConfig;
    savedFrameTime = FrameTime;
    FrameTime = 0.5;
  }
  void TearDown() override {
    gameConfig = saved;
    FrameTime = savedFrameTime;
  }
  tgameconfig saved;
  double savedFrameTime = 0;
};
}  // namespace

TEST_F(Calm, OffShowsEveryIntensityAsItStands) {
  gameConfig.calmFlashes = 0;
  CalmFrameBegins();
  double shown = 0;
  EXPECT_EQ(CalmIntensity(shown, 200, 512, 384, 3500, 3500, 0xFFFFFFFFu), 200);
  EXPECT_EQ(CalmIntensity(shown, 127.5, 512, 384, 1000, 1000, 0xFFFFFFFFu), 128);
}

// Small effects and darkening ones pass; a screen-wide one rises by the allowance a frame to at
// most a fifth of its strength, and falls at once.
TEST_F(Calm, LargeEffectsRiseByTheAllowanceToAShare) {
  gameConfig.calmFlashes = 1;
  CalmFrameBegins();
  double small = 0, dark = 0;
  EXPECT_EQ(CalmIntensity(small, 255, 100, 100, 40, 40, 0xFFFFFFFFu), 255);
  EXPECT_EQ(CalmIntensity(dark, -255, 100, 100, 400, 400, 0xFFFFFFFFu), -255);

  double shown = 0;
  const double perFrame = calmRisePerTimeUnit * 0.5 * 255;  // full cover, white
  int last = CalmIntensity(shown, 200, 512, 384, 3500, 3500, 0xFFFFFFFFu);
  EXPECT_EQ(last, static_cast<int>(perFrame + 0.5));
  for (int f = 0; f < 20; ++f) {
    CalmFrameBegins();
    const int now = CalmIntensity(shown, 200, 512, 384, 3500, 3500, 0xFFFFFFFFu);
    EXPECT_LE(now - last, perFrame + 1) << f;
    last = now;
  }
  EXPECT_EQ(last, 40) << "a fifth of 200 at most";
  CalmFrameBegins();
  EXPECT_EQ(CalmIntensity(shown, 20, 512, 384, 3500, 3500, 0xFFFFFFFFu), 4) << "fading is at once";
}

// Two effects over the same cells share one allowance; one elsewhere has its own.
TEST_F(Calm, EffectsShareTheAllowanceOfTheCellsTheyCover) {
  gameConfig.calmFlashes = 1;
  CalmFrameBegins();
  double a = 0, b = 0, c = 0;
  const int first = CalmIntensity(a, 255, 128, 128, 128, 128, 0xFFFFFFFFu);
  EXPECT_GT(first, 0);
  EXPECT_EQ(CalmIntensity(b, 255, 128, 128, 128, 128, 0xFFFFFFFFu), 0) << "the cells are spent";
  EXPECT_EQ(CalmIntensity(c, 255, 800, 600, 128, 128, 0xFFFFFFFFu), first) << "other cells";
  // A darker tint costs less: orange's brightest channel is full, a dim blue's is not.
  CalmFrameBegins();
  double dim = 0;
  const double dimRise = calmRisePerTimeUnit * 0.5 * 255 * 255 / 0x40;
  EXPECT_EQ(CalmIntensity(dim, 255, 128, 128, 128, 128, 0xFF000040u), static_cast<int>(dimRise + 0.5));
}
