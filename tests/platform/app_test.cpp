#include "platform/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/input.h"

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

// A picture of another aspect (a 5:4 resolution) keeps its own in a resized window; at exactly
// its size it covers the window, pixel for pixel.
TEST(AppPicture, FitKeepsThePicturesOwnAspect) {
  struct Case {
    int w, h, aw, ah;
    plat::PictureRect want;
  } cases[] = {
      {1280, 1024, 1280, 1024, {0, 0, 1280, 1024}},   // 1:1
      {1600, 1200, 1280, 1024, {50, 0, 1500, 1200}},  // bars left and right
      {1600, 1200, 1024, 768, {0, 0, 1600, 1200}},    // 4:3 in 4:3: all of it
      {800, 1000, 1024, 768, {0, 200, 800, 600}},     // narrow: bars above and below
      {2048, 1536, 1024, 768, {0, 0, 2048, 1536}},    // high-DPI drawable of a 1024 x 768 window
      {640, 480, 0, 0, {0, 0, 640, 480}},             // no picture size yet: 4:3
  };
  for (const Case& c : cases) {
    const plat::PictureRect r = plat::FitPicture(c.w, c.h, c.aw, c.ah);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h << " at " << c.aw << ":" << c.ah;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h << " at " << c.aw << ":" << c.ah;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h << " at " << c.aw << ":" << c.ah;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h << " at " << c.aw << ":" << c.ah;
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

// The window's character events: typed text as Windows-1252 bytes, Enter, Backspace and Escape
// from their key-down events, key repeat included.
namespace {

class AppEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(plat::AppInit(error)) << error;
    Drain();
  }
  void TearDown() override { plat::AppQuit(); }
  static std::vector<plat::AppEvent> Drain() {
    std::vector<plat::AppEvent> out;
    plat::AppEvent ev;
    while (plat::PollAppEvent(ev)) out.push_back(ev);
    return out;
  }
  static std::string Chars() {
    std::string out;
    for (const plat::AppEvent& ev : Drain()) {
      if (ev.type == plat::AppEvent::Char) out += static_cast<char>(ev.ch);
    }
    return out;
  }
  static void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  static void KeyDown(SDL_Keycode sym, bool repeat, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void KeyUp(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
  }
  static void FocusLost(Uint32 windowId) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = windowId;
    SDL_PushEvent(&e);
  }
  // The game's window, found by its caption.
  static Uint32 WindowIdTitled(const char* title) {
    for (Uint32 id = 1; id < 256; ++id) {
      SDL_Window* w = SDL_GetWindowFromID(id);
      if (w && std::string(SDL_GetWindowTitle(w)) == title) return id;
    }
    return 0;
  }
  static int Toggles(const std::vector<plat::AppEvent>& events) {
    int n = 0;
    for (const plat::AppEvent& ev : events) n += ev.type == plat::AppEvent::ToggleFullscreen;
    return n;
  }
  static bool AnyChar(const std::vector<plat::AppEvent>& events) {
    for (const plat::AppEvent& ev : events)
      if (ev.type == plat::AppEvent::Char) return true;
    return false;
  }
};

TEST_F(AppEventsTest, TypedTextArrivesAsWindows1252Bytes) {
  Text("Ab");
  Text("\xc3\xa4");      // a-umlaut
  Text("\xe2\x82\xac");  // euro sign: 0x80 in Windows-1252
  EXPECT_EQ(Chars(), "Ab\xe4\x80");
}

TEST_F(AppEventsTest, EnterBackspaceAndEscapeComeFromKeyDownWithRepeat) {
  KeyDown(SDLK_RETURN, false);
  KeyDown(SDLK_BACKSPACE, false);
  KeyDown(SDLK_BACKSPACE, true);
  KeyDown(SDLK_ESCAPE, true);
  KeyDown(SDLK_KP_ENTER, false);
  // Letters come only from the text events, never twice.
  KeyDown(SDLK_a, false);
  EXPECT_EQ(Chars(), "\r\b\b\x1b\r");
}

// Alt+Enter and F11 switch full screen once per press (a held key repeats nothing), type no
// Enter, and the key stays out of the keyboard state until it is released. Enter without Alt is
// the game's as before.
TEST_F(AppEventsTest, AltEnterAndF11SwitchFullScreenAndReachNothingElse) {
  struct Case {
    const char* name;
    SDL_Keycode sym;
    Uint16 mod;
    int toggles;
    bool typed;
  } cases[] = {
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 1, false},
      {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, 1, false},
      {"F11", SDLK_F11, KMOD_NONE, 1, false},
      {"Shift+F11", SDLK_F11, KMOD_LSHIFT, 1, false},
      {"Enter", SDLK_RETURN, KMOD_NONE, 0, true},
      {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, 0, true},
  };
  for (const Case& c : cases) {
    const int scancode = SDL_GetScancodeFromKey(c.sym);
    KeyDown(c.sym, false, c.mod);
    KeyDown(c.sym, true, c.mod);
    const std::vector<plat::AppEvent> events = Drain();
    EXPECT_EQ(Toggles(events), c.toggles) << c.name;
    EXPECT_EQ(AnyChar(events), c.typed) << c.name;
    EXPECT_EQ(plat::KeyTakenByWindow(scancode), c.toggles > 0) << c.name;
    KeyUp(c.sym);
    Drain();
    EXPECT_FALSE(plat::KeyTakenByWindow(scancode)) << c.name << ": released";
  }
}

// A switching key let go while another window had the focus sends no key-up here: losing the
// focus gives the key back.
TEST_F(AppEventsTest, LosingTheFocusGivesATakenKeyBack) {
  std::string why;
  ASSERT_TRUE(plat::CreateMainWindow("focus", 1024, 768, true, why)) << why;
  KeyDown(SDLK_F11, false);
  Drain();
  ASSERT_TRUE(plat::KeyTakenByWindow(SDL_SCANCODE_F11));
  FocusLost(WindowIdTitled("focus"));
  bool lost = false;
  for (const plat::AppEvent& ev : Drain()) lost |= ev.type == plat::AppEvent::FocusChange && !ev.focused;
  EXPECT_TRUE(lost);
  EXPECT_FALSE(plat::KeyTakenByWindow(SDL_SCANCODE_F11));
  plat::DestroyMainWindow();
}

// Another window's focus (the splash's, which may lose it after the game's window gained it) is
// not the game's: it neither reaches the game nor gives a taken key back.
TEST_F(AppEventsTest, AnotherWindowsFocusIsNotTheGames) {
  std::string why;
  ASSERT_TRUE(plat::CreateMainWindow("focus", 1024, 768, true, why)) << why;
  SDL_Window* other = SDL_CreateWindow("other", 0, 0, 104, 50, SDL_WINDOW_HIDDEN);
  ASSERT_NE(other, nullptr) << SDL_GetError();
  const Uint32 otherId = SDL_GetWindowID(other);
  ASSERT_NE(otherId, WindowIdTitled("focus"));
  KeyDown(SDLK_F11, false);
  Drain();
  ASSERT_TRUE(plat::KeyTakenByWindow(SDL_SCANCODE_F11));
  FocusLost(otherId);
  SDL_DestroyWindow(other);
  FocusLost(otherId);  // queued after its window went
  for (const plat::AppEvent& ev : Drain()) EXPECT_NE(ev.type, plat::AppEvent::FocusChange);
  EXPECT_TRUE(plat::KeyTakenByWindow(SDL_SCANCODE_F11));
  plat::DestroyMainWindow();
}

// A key pressed and let go between two reads of the keyboard shows as down in the next read and
// up in the one after; a repeat alone, or a key that switched full screen, shows nothing.
TEST_F(AppEventsTest, ATapBetweenTwoReadsShowsForOneRead) {
  uint8_t state[256];
  plat::SdlInput().ReadKeyboard(state);  // taps left over from the tests before
  struct Case {
    const char* name;
    SDL_Keycode sym;
    bool repeat;
    Uint16 mod;
    int dik;
    bool shows;
  } cases[] = {
      {"Down", SDLK_DOWN, false, KMOD_NONE, 208, true},
      {"Enter", SDLK_RETURN, false, KMOD_NONE, 28, true},
      {"a repeat alone", SDLK_UP, true, KMOD_NONE, 200, false},
      {"Alt+Enter", SDLK_RETURN, false, KMOD_LALT, 28, false},
  };
  for (const Case& c : cases) {
    KeyDown(c.sym, c.repeat, c.mod);
    KeyUp(c.sym);
    Drain();
    plat::SdlInput().ReadKeyboard(state);
    EXPECT_EQ(state[c.dik] == 0x80, c.shows) << c.name;
    plat::SdlInput().ReadKeyboard(state);
    EXPECT_EQ(state[c.dik], 0) << c.name << ": the read after";
  }
}

}  // namespace
