#include "shell/window.h"

#include <gtest/gtest.h>

#include "base/timer.h"
#include "platform/clock.h"
#include "world/frontend.h"

// A real absence: no frames at all while the player is away (a desktop runs the loop only on the
// window's messages then), and the clock goes on.
namespace {
class FocusAbsence : public testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&clock);
    TimerInit();
    timerLast = 0;
    GameSpeed = 30.0;
    windowFocused = true;
    pausedByFocus = false;
    savedMenu = menuActive;
  }
  void TearDown() override {
    plat::SetClock(nullptr);
    menuActive = savedMenu;
    windowFocused = true;
    pausedByFocus = false;
    GameSpeed = 30.0;
  }
  // The start of a frame as the loop runs it: the focus rule, then the time step.
  void Frame(double units) {
    clock.Advance(units);
    HoldLevelWhileAway();
    TimerUpdate();
  }
  plat::FixedClock clock;
  bool savedMenu = true;
};
}  // namespace

TEST_F(FocusAbsence, TheFirstLevelFrameAfterTheReturnSpansNoTimeAway) {
  menuActive = false;
  Frame(1);
  Frame(1);
  FormFocusChange(false);
  EXPECT_EQ(GameSpeed, 0.0);
  Frame(2);  // a message (the pointer crossing the window) runs a frame while away
  EXPECT_EQ(FrameTime, 0.0);
  clock.Advance(300);  // ten seconds away
  FormFocusChange(true);
  EXPECT_EQ(GameSpeed, 30.0);
  Frame(1);
  EXPECT_NEAR(FrameTime, 1.0, 1e-9);
}

// In the front end the old rule stands: nothing pauses, and the first frame back covers the time
// away.
TEST_F(FocusAbsence, TheMenuKeepsItsLongFrame) {
  menuActive = true;
  Frame(1);
  Frame(1);
  FormFocusChange(false);
  EXPECT_EQ(GameSpeed, 30.0);
  clock.Advance(300);
  FormFocusChange(true);
  Frame(1);
  EXPECT_NEAR(FrameTime, 301.0, 1e-9);
}

// A level that begins while the player is away (the briefing ran out on its own) waits from its
// first frame; the menu taking over from a waiting level runs at once.
TEST_F(FocusAbsence, TheRuleFollowsWhoOwnsTheFrame) {
  menuActive = true;
  Frame(1);
  FormFocusChange(false);
  Frame(1);
  EXPECT_EQ(GameSpeed, 30.0);
  menuActive = false;
  Frame(1);
  EXPECT_EQ(GameSpeed, 0.0);
  EXPECT_EQ(FrameTime, 0.0);
  menuActive = true;
  Frame(1);
  EXPECT_EQ(GameSpeed, 30.0);
  EXPECT_FALSE(pausedByFocus);
}
