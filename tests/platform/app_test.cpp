#include "platform/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// Without focus the loop sleeps in WaitAppEvent: it must come back for an event and only for one,
// however long the pause (a timeout would run frames in the background).
TEST(AppEvents, WaitReturnsOnlyOnceAnEventArrives) {
  std::string why;
  ASSERT_TRUE(plat::AppInit(why)) << why;
  plat::AppEvent ev;
  while (plat::PollAppEvent(ev)) {
  }
  std::atomic<bool> sent{false};
  std::thread sender([&] {
    // Longer than any polling interval a loop might fall back to.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sent = true;
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  });
  plat::WaitAppEvent();
  EXPECT_TRUE(sent) << "returned before any event arrived";
  sender.join();
}

// The letterbox of desktop full screen: the 4:3 picture as large as the area allows, centred.
TEST(AppPicture, FitKeepsFourToThreeCentred) {
  struct Case {
    int w, h;
    plat::PictureRect want;
  } cases[] = {
      {1024, 768, {0, 0, 1024, 768}},      // exact
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {1280, 1024, {0, 32, 1280, 960}},    // tall: bars above and below
      {800, 600, {0, 0, 800, 600}},
      {1366, 768, {171, 0, 1024, 768}},  // odd margin: the extra pixel goes right
  };
  for (const Case& c : cases) {
    const plat::PictureRect r = plat::FitPicture(c.w, c.h);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

// The cursor through the same transform: the picture's corners are the virtual screen's.
TEST(AppPicture, PointsMapThroughThePicture) {
  struct Case {
    int px, py;
    plat::PictureRect r;
    int32_t x, y;
  } cases[] = {
      {0, 0, {0, 0, 1024, 768}, 0, 0},
      {512, 384, {0, 0, 1024, 768}, 512, 384},
      {320, 240, {0, 0, 640, 480}, 512, 384},  // a smaller window: scaled
      {0, 32, {0, 32, 1280, 960}, 0, 0},       // letterboxed: the bar's edge is the top
      {1280, 992, {0, 32, 1280, 960}, 1024, 768},
      {640, 16, {0, 32, 1280, 960}, 512, -13},  // in the bar: outside the screen
      {240, 0, {240, 0, 1440, 1080}, 0, 0},
      {1, 1, {0, 0, 2048, 1536}, 0, 0},  // 0.5 rounds to even
      {3, 3, {0, 0, 2048, 1536}, 2, 2},  // 1.5 rounds to even
  };
  for (const Case& c : cases) {
    int32_t x = -999, y = -999;
    plat::VirtualFromPoint(c.px, c.py, c.r, x, y);
    EXPECT_EQ(x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(y, c.y) << c.px << "," << c.py;
  }
}

// The offscreen and dummy drivers hand out no focus; the game's window there still counts as the
// active one, or the loop would sleep for events that never come.
TEST(AppFocus, OffscreenWindowCountsAsFocused) {
  if (std::string(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "") != "offscreen")
    GTEST_SKIP() << "runs on the offscreen driver";
  std::string why;
  ASSERT_TRUE(plat::AppInit(why)) << why;
  ASSERT_TRUE(plat::CreateMainWindow("focus", 1024, 768, true, why)) << why;
  plat::ShowMainWindow(true);
  plat::AppEvent ev;
  while (plat::PollAppEvent(ev)) {
  }
  EXPECT_TRUE(plat::MainWindowHasFocus());
  plat::ShowMainWindow(false);
}
