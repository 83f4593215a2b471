// The window's character events: typed text as Windows-1252 bytes, Enter, Backspace and Escape
// from their key-down events, key repeat included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/app.h"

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
  static void KeyDown(SDL_Keycode sym, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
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

}  // namespace
