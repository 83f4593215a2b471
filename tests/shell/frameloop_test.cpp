/*
 * Steps the game's idle handler by hand on a fixed clock and checks what each frame does to game
 * time, slow motion, ticks, pause, the frame-rate display and the mouse flags. All of that state
 * is global, so the fixture resets it before each test, and the table tests call SetUp again for
 * every row. The first frame after a reset counts as one unit whatever the clock says, so most
 * tests spend one frame before they measure.
 */
#include "shell/frameloop.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "shell/startup.h"

namespace {
class FrameLoop : public testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&clock);
    startupPending = false;
    startupSucceeded = true;
    mouseSource = MouseSource::Fixed;
    GameSpeed = 30.0;
    slowTimer = 0;
    tickAccumulator = 0;
    tickFlag = false;
    showFrameRate = false;
    frameRateStart = 0;
    frameRateSum = 0;
    frameRateCount = 0;
    frameRateValue = 0;
    mouseDown = mouseClicked = false;
    TimerInit();
    timerLast = 0;
  }
  void TearDown() override {
    // The clock is a member of the fixture, so the global pointer to it has to go before the
    // fixture does.
    plat::SetClock(nullptr);
    startupSucceeded = false;
  }
  // One frame that lasted `units` time units of real time at normal speed.
  void Frame(double units) {
    clock.Advance(units);
    GameOnIdle();
  }
  plat::FixedClock clock;
};
}  // namespace

TEST_F(FrameLoop, FirstFrameIsOneUnitWhateverTheSpeed) {
  GameSpeed = 0;
  Frame(7);
  EXPECT_DOUBLE_EQ(FrameTime, 1.0);
  Frame(7);
  EXPECT_DOUBLE_EQ(FrameTime, 0.0) << "paused";
}

TEST_F(FrameLoop, StallGivesOneLongFrame) {
  Frame(1);
  Frame(300);  // ten seconds
  EXPECT_NEAR(FrameTime, 300.0, 1e-9);
}

TEST_F(FrameLoop, SlowMotionCurve) {
  // Between 1 and 100 the frame time is the raw step divided by the timer's value before the
  // countdown, and the timer loses twice the raw step: 50 with a step of 2 gives 2 / 50 = 0.04 and
  // leaves 46.
  struct Case {
    double slowBefore, raw, frameTime, slowAfter;
  } cases[] = {
      {105, 1, 1, 103},          // full speed above 100
      {100, 1, 1, 98},           // 100 itself is not slowed
      {99, 1, 1.0 / 99, 97},     // starts at about 1/100 speed
      {50, 2, 2.0 / 50, 46},     // the raw step counts down the timer
      {1.5, 1, 1.0 / 1.5, -0.5}, // may end below 1
      {1, 1, 1, 1},              // 1 or less has no effect
  };
  for (const Case& c : cases) {
    SetUp();
    Frame(1);  // first frame: 1.0
    slowTimer = c.slowBefore;
    Frame(c.raw);
    EXPECT_NEAR(rawFrameTime, c.raw, 1e-9) << c.slowBefore;
    EXPECT_NEAR(FrameTime, c.frameTime, 1e-9) << c.slowBefore;
    EXPECT_NEAR(slowTimer, c.slowAfter, 1e-9) << c.slowBefore;
    EXPECT_DOUBLE_EQ(GameSpeed, 30.0) << "slow motion never changes the speed";
  }
}

TEST_F(FrameLoop, SlowMotionFrom105LastsAboutFiftyUnits) {
  Frame(1);
  slowTimer = 105;
  double gameTime = 0, realTime = 0;
  // Each half unit takes 1 off the timer, so 105 reaches 1 after 104 frames, or 52 units. The
  // tolerance leaves room for one frame more through rounding.
  while (slowTimer > 1) {
    Frame(0.5);
    gameTime += FrameTime;
    realTime += rawFrameTime;
  }
  EXPECT_NEAR(realTime, 52, 0.6) << "2.5 units at full speed, then 49.5 slowed";
  EXPECT_LT(gameTime, realTime / 4);
}

// A frame gives at most one tick, so steps of 0.5 and 1.0 both tick every frame. Shorter steps add
// up first: 0.15 ticks in half of the frames, 0.05 in a fifth.
TEST_F(FrameLoop, TickRate) {
  struct Case {
    double step;
    int frames, ticks;
  } cases[] = {{0.5, 10, 10}, {0.15, 10, 5}, {1.0, 4, 4}, {0.05, 20, 4}};
  for (const Case& c : cases) {
    SetUp();
    Frame(1);
    int ticks = 0;
    for (int i = 0; i < c.frames; ++i) {
      Frame(c.step);
      ticks += tickFlag ? 1 : 0;
    }
    EXPECT_EQ(ticks, c.ticks) << "step " << c.step;
  }
}

TEST_F(FrameLoop, PauseKeyTogglesAndStopsTheTick) {
  Frame(1);
  FormKeyUp(19);
  EXPECT_DOUBLE_EQ(GameSpeed, 0.0);
  for (int i = 0; i < 5; ++i) {
    Frame(1);
    EXPECT_FALSE(tickFlag);
    EXPECT_DOUBLE_EQ(FrameTime, 0.0);
  }
  FormKeyUp(65);  // other keys do nothing
  EXPECT_DOUBLE_EQ(GameSpeed, 0.0);
  FormKeyUp(19);
  EXPECT_DOUBLE_EQ(GameSpeed, 30.0);
}

TEST_F(FrameLoop, FrameRateCounterWindows) {
  Frame(1);
  showFrameRate = true;
  Frame(1);
  EXPECT_EQ(frameRateValue, 0) << "the first window is complete at once and shows 0";
  // 30 frames per second for a little over 200 ms: the next window shows 30.
  for (int i = 0; i < 7; ++i) Frame(1);
  EXPECT_EQ(frameRateValue, 30);
  // Paused: no frame counts, the next window shows 0.
  FormKeyUp(19);
  // Fourteen frames last about 467 ms, more than two windows, so the last value no longer includes
  // frames from before the pause.
  for (int i = 0; i < 14; ++i) Frame(1);
  EXPECT_EQ(frameRateValue, 0);
}

TEST_F(FrameLoop, OnlyTheLeftButtonClicks) {
  Frame(1);
  FormMouseDown(3);
  EXPECT_FALSE(mouseClicked);
  EXPECT_FALSE(mouseDown);
  FormMouseDown(1);
  EXPECT_TRUE(mouseClicked);
  EXPECT_TRUE(mouseDown);
  Frame(1);
  EXPECT_FALSE(mouseClicked) << "cleared at the end of the frame";
  EXPECT_TRUE(mouseDown);
  FormMouseUp(1);
  EXPECT_FALSE(mouseDown);
}
