#include "input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "base/log.h"
#include "support/temp_folders.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(ss.str());
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A scripted source whose joystick `broken` cannot be opened, and whose `unplugged` one goes away
// after start-up.
class FlakySource : public plat::ScriptedInput {
 public:
  int broken = -1;
  int unplugged = -1;
  bool started = false;
  int reads = 0;
  bool ReadJoystick(int index, plat::JoyState& out) override {
    if (index == broken) return false;
    if (index == unplugged && started) return false;
    ++reads;
    return ScriptedInput::ReadJoystick(index, out);
  }
};

class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("input");
    ASSERT_TRUE(LogCreate(dir));
    plat::SetInput(&source);
  }
  void TearDown() override {
    ReleaseInput();
    plat::SetInput(nullptr);
  }
  std::vector<std::string> Log() { return ReadLines(dir + "skorvane.log"); }
  std::string dir;
  FlakySource source;
};

TEST_F(InputTest, NoJoystickGivesOnlyTheKeyboard) {
  InitInput();
  EXPECT_EQ(inputDevices.size(), 1u);
  const std::vector<std::string> want = {
      "Initialisiere DirectInput...", "The operation completed successfully.",
      "Erstelle Keyboarddevice...",   "The operation completed successfully.",
      "Setzte Kooperationslevel...",  "The operation completed successfully.",
      "Enumeriere Joysticks...",      "The operation completed successfully."};
  EXPECT_EQ(Log(), want);
  source.keys[57] = 0x80;
  PollInput();
  EXPECT_TRUE(InputDown(0, 57));
  for (int code : {0, 1, 127, 128, 133, 200}) EXPECT_FALSE(InputDown(1, code)) << code;
}

TEST_F(InputTest, LogLinesForTwoJoysticksOneBroken) {
  source.joysticks.resize(2);
  source.broken = 1;
  InitInput();
  ASSERT_EQ(inputDevices.size(), 3u);
  const std::vector<std::string> want = {"Initialisiere DirectInput...",
                                         "The operation completed successfully.",
                                         "Erstelle Keyboarddevice...",
                                         "The operation completed successfully.",
                                         "Setzte Kooperationslevel...",
                                         "The operation completed successfully.",
                                         "Enumeriere Joysticks...",
                                         "Joystick gefunden:",
                                         "The operation completed successfully.",
                                         "Joystick gefunden:",
                                         "The device or device instance is not registered with DirectInput.",
                                         "The operation completed successfully.",
                                         "Zugriff...",
                                         "The operation completed successfully.",
                                         "Zugriff...",
                                         "This object has not been initialized."};
  EXPECT_EQ(Log(), want);
  // The broken one is never read again and its bindings stay up.
  source.joysticks[1].buttons[0] = true;
  source.joysticks[1].x = -255;
  int readsBefore = source.reads;
  PollInput();
  EXPECT_EQ(source.reads, readsBefore + 1);
  EXPECT_FALSE(InputDown(2, 0));
  EXPECT_FALSE(InputDown(2, 128));
}

TEST_F(InputTest, BindingRanges) {
  source.joysticks.resize(1);
  InitInput();
  plat::JoyState& joy = source.joysticks[0];
  joy.buttons[0] = joy.buttons[127] = true;
  source.keys[1] = source.keys[200] = source.keys[255] = 0x80;
  source.keys[30] = 0x7F;  // below the top bit: up
  const struct {
    const char* name;
    int32_t x, y, z;
    int32_t device, code;
    bool down;
  } cases[] = {
      {"key Escape", 0, 0, 0, 0, 1, true},
      {"key cursor up", 0, 0, 0, 0, 200, true},
      {"key 255", 0, 0, 0, 0, 255, true},
      {"key byte 0x7F", 0, 0, 0, 0, 30, false},
      {"key 0 never", 0, 0, 0, 0, 0, false},
      {"key 256", 0, 0, 0, 0, 256, false},
      {"key negative", 0, 0, 0, 0, -1, false},
      {"button 0", 0, 0, 0, 1, 0, true},
      {"button 1 up", 0, 0, 0, 1, 1, false},
      {"button 127 last", 0, 0, 0, 1, 127, true},
      {"x -128 not left", -128, 0, 0, 1, 128, false},
      {"x -129 left", -129, 0, 0, 1, 128, true},
      {"x +128 not right", 128, 0, 0, 1, 129, false},
      {"x +129 right", 129, 0, 0, 1, 129, true},
      {"x left is not right", -255, 0, 0, 1, 129, false},
      {"y -129 up", 0, -129, 0, 1, 130, true},
      {"y +129 down", 0, 129, 0, 1, 131, true},
      {"y +128 not down", 0, 128, 0, 1, 131, false},
      {"z -255", 0, 0, -255, 1, 132, true},
      {"z +255", 0, 0, 255, 1, 133, true},
      {"z +128", 0, 0, 128, 1, 133, false},
      {"134 never", 255, 255, 255, 1, 134, false},
      {"255 never", -255, -255, -255, 1, 255, false},
      {"negative joystick code", 0, 0, 0, 1, -1, false},
      {"device without entry", 0, 0, 0, 2, 0, false},
      {"negative device", 0, 0, 0, -1, 1, false},
  };
  for (const auto& c : cases) {
    joy.x = c.x, joy.y = c.y, joy.z = c.z;
    PollInput();
    EXPECT_EQ(InputDown(c.device, c.code), c.down) << c.name;
  }
}

TEST_F(InputTest, SnapshotHoldsUntilTheNextPoll) {
  source.joysticks.resize(1);
  InitInput();
  source.keys[57] = 0x80;
  source.joysticks[0].buttons[3] = true;
  EXPECT_FALSE(InputDown(0, 57));
  EXPECT_FALSE(InputDown(1, 3));
  PollInput();
  source.keys[57] = 0;
  source.joysticks[0].buttons[3] = false;
  EXPECT_TRUE(InputDown(0, 57));
  EXPECT_TRUE(InputDown(1, 3));
  PollInput();
  EXPECT_FALSE(InputDown(0, 57));
  EXPECT_FALSE(InputDown(1, 3));
}

TEST_F(InputTest, UnpluggedJoystickReadsCentred) {
  source.joysticks.resize(2);
  source.unplugged = 0;
  InitInput();
  source.joysticks[0].buttons[2] = true;
  source.joysticks[0].x = 255;
  source.joysticks[1].y = -200;
  source.started = true;
  PollInput();
  EXPECT_FALSE(InputDown(1, 2));
  EXPECT_FALSE(InputDown(1, 129));
  EXPECT_TRUE(InputDown(2, 130));
}

TEST_F(InputTest, NothingIsDownBeforeSetUpOrAfterRelease) {
  ReleaseInput();
  source.keys[57] = 0x80;
  PollInput();
  EXPECT_FALSE(InputDown(0, 57));
  InitInput();
  PollInput();
  EXPECT_TRUE(InputDown(0, 57));
  ReleaseInput();
  EXPECT_TRUE(inputDevices.empty());
  EXPECT_FALSE(InputDown(0, 57));
}

TEST(SdlKeyMap, ScancodesByPosition) {
  const struct {
    SDL_Scancode sc;
    int dik;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},
      {SDL_SCANCODE_1, 2},
      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_M, 50},
      {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_RCTRL, 157},
      {SDL_SCANCODE_LSHIFT, 42},
      {SDL_SCANCODE_RSHIFT, 54},
      {SDL_SCANCODE_LALT, 56},
      {SDL_SCANCODE_RALT, 184},
      {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F10, 68},
      {SDL_SCANCODE_F11, 87},
      {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_DOWN, 208},
      {SDL_SCANCODE_LEFT, 203},
      {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_INSERT, 210},
      {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_HOME, 199},
      {SDL_SCANCODE_END, 207},
      {SDL_SCANCODE_PAGEUP, 201},
      {SDL_SCANCODE_PAGEDOWN, 209},
      {SDL_SCANCODE_KP_0, 82},
      {SDL_SCANCODE_KP_7, 71},
      {SDL_SCANCODE_KP_ENTER, 156},
      {SDL_SCANCODE_KP_DIVIDE, 181},
      {SDL_SCANCODE_KP_MULTIPLY, 55},
      {SDL_SCANCODE_KP_MINUS, 74},
      {SDL_SCANCODE_KP_PLUS, 78},
      {SDL_SCANCODE_KP_PERIOD, 83},
      {SDL_SCANCODE_NUMLOCKCLEAR, 69},
      {SDL_SCANCODE_PAUSE, 197},
      {SDL_SCANCODE_PRINTSCREEN, 183},
      {SDL_SCANCODE_LGUI, 219},
      {SDL_SCANCODE_APPLICATION, 221},
      // German layout: the keys keep the codes of their positions.
      {SDL_SCANCODE_APOSTROPHE, 40},      // a umlaut
      {SDL_SCANCODE_SEMICOLON, 39},       // o umlaut
      {SDL_SCANCODE_LEFTBRACKET, 26},     // u umlaut
      {SDL_SCANCODE_MINUS, 12},           // sharp s
      {SDL_SCANCODE_NONUSBACKSLASH, 86},  // less-than
      {SDL_SCANCODE_NONUSHASH, 43},       // number sign
      {SDL_SCANCODE_UNKNOWN, 0},
      {SDL_SCANCODE_F20, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::DikFromSdlScancode(c.sc), c.dik) << SDL_GetScancodeName(c.sc);
  EXPECT_EQ(plat::DikFromSdlScancode(-1), 0);
  EXPECT_EQ(plat::DikFromSdlScancode(SDL_NUM_SCANCODES), 0);
}

TEST(SdlKeyMap, FullKeyboardReachesEveryMainCode) {
  // Every code of a full PC keyboard from 1 (Escape) to 88 (F12), except the unused 84, 85.
  std::set<int> reached;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    if (int dik = plat::DikFromSdlScancode(sc)) reached.insert(dik);
  for (int dik = 1; dik <= 88; ++dik) {
    if (dik == 84 || dik == 85) continue;
    EXPECT_TRUE(reached.count(dik)) << dik;
  }
  for (int dik :
       {156, 157, 181, 183, 184, 197, 199, 200, 201, 203, 205, 207, 208, 209, 210, 211, 219, 220, 221})
    EXPECT_TRUE(reached.count(dik)) << dik;
}

}  // namespace
