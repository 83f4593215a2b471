/*
 * Runs the input module against a scripted source instead of real hardware. The fixture tests
 * change keys, joysticks and pads in that source, call InitInput and PollInput, then ask
 * InputDown, inputDevices and the log file what came of it. Device 0 is the keyboard, so source
 * index k starts out as device k + 1; plugging pads in and out can break that pairing, and several
 * tests are about exactly that. The key map tests need no fixture and call the SDL scancode
 * conversion directly. The last group adds game controllers: their players, their extra codes and
 * the standard layout.
 */
#include "input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "base/log.h"
#include "support/temp_folders.h"

namespace {

// Opened as binary so that line endings arrive unchanged on every platform; the CR is then cut off
// by hand. "a\r\nb\r\n" gives {"a", "b"}: the final newline adds no empty line, while an empty
// line in the middle is kept. A file that cannot be opened gives an empty list, not an error.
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

// A scripted source whose `unplugged` joystick stops answering after start-up without a word.
class FlakySource : public plat::ScriptedInput {
 public:
  // A source index, one less than the device number; -1 matches no joystick. It takes effect only
  // once `started` is set, so InitInput still finds a working joystick.
  int unplugged = -1;
  bool started = false;
  // Counts the reads passed on to the scripted source; a refused read leaves it alone.
  int reads = 0;
  bool ReadJoystick(int index, plat::JoyState& out) override {
    if (index == unplugged && started) return false;
    ++reads;
    return ScriptedInput::ReadJoystick(index, out);
  }
};

// Each test gets its own folder, log and source. The entries in inputDevices live outside the
// fixture, so TearDown has to clear them before the next test.
class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    // Log() appends the file name straight to this path, so it has to end in a separator.
    dir = MakeTempFolder("input");
    ASSERT_TRUE(LogCreate(dir));
    plat::SetInput(&source);
  }
  void TearDown() override {
    // Release comes first, while the source is still installed. The source is a member and dies
    // with the fixture, so the module must not keep its address after TearDown.
    ReleaseInput();
    plat::SetInput(nullptr);
  }
  // Reads the whole file again at each call, so two calls around an action show which lines it
  // added.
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
  // A key is down when the top bit of its byte is set, as in DirectInput's keyboard state.
  source.keys[57] = 0x80;
  PollInput();
  EXPECT_TRUE(InputDown(0, 57));
  // Device 1 has no entry here. Buttons, axis directions and the unused code 200 must all read as
  // up, without reaching past the end of the list.
  for (int code : {0, 1, 127, 128, 133, 200}) EXPECT_FALSE(InputDown(1, code)) << code;
}

TEST_F(InputTest, LogLinesForTwoJoysticksOneBroken) {
  source.joysticks.resize(2);
  source.pads.resize(2);
  source.pads[1].openable = false;
  InitInput();
  // The pad that fails to open still gets its entry at start-up, so the devices after it would
  // keep their numbers. A pad that fails when plugged in later gets none, see
  // BadPadsLogALineAndLeaveNoStaleDevice.
  ASSERT_EQ(inputDevices.size(), 3u);
  // The order shows two passes: both joysticks are found and created first, then the enumeration
  // reports its own result, and only then is each one acquired. The broken one logs an error in
  // both passes and does not stop the other.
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
  // Exactly one more read: joystick 0. Index 1 was made to hold button 0 and full left above, so a
  // stray read would also show up in the two checks below.
  EXPECT_EQ(source.reads, readsBefore + 1);
  EXPECT_FALSE(InputDown(2, 0));
  EXPECT_FALSE(InputDown(2, 128));
}

TEST_F(InputTest, BindingRanges) {
  source.joysticks.resize(1);
  InitInput();
  // The reference stays valid because the vector is not resized again; writing to `joy` changes
  // what the next poll reads.
  plat::JoyState& joy = source.joysticks[0];
  // Buttons and keys stay held for all rows, only the axes change from row to row. 0 and 127 are
  // the first and last button a code can name.
  joy.buttons[0] = joy.buttons[127] = true;
  source.keys[1] = source.keys[200] = source.keys[255] = 0x80;
  source.keys[30] = 0x7F;  // below the top bit: up
  // Joystick codes 0 to 127 are buttons, then each axis has a pair, negative side first: 128/129
  // for x, 130/131 for y, 132/133 for z. An axis counts only beyond 128 in either direction, so
  // -128 is still up and -129 is down. Codes outside a device's range and devices without an entry
  // read as up.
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
  // Both were pressed after InitInput but no poll has run yet, so nothing is down.
  EXPECT_FALSE(InputDown(0, 57));
  EXPECT_FALSE(InputDown(1, 3));
  PollInput();
  // Letting go in the source must not show until the second poll: all queries between two polls
  // see the same state.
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
  // Runs before `started` is set, so joystick 0 is opened normally and fails only at the poll.
  InitInput();
  source.joysticks[0].buttons[2] = true;
  source.joysticks[0].x = 255;
  source.joysticks[1].y = -200;
  source.started = true;
  PollInput();
  // Button 2 and x = 255 are still set in the source; a failed read has to give a centred,
  // released state instead of them.
  EXPECT_FALSE(InputDown(1, 2));
  EXPECT_FALSE(InputDown(1, 129));
  // The failed read of device 1 must not end the loop: device 2 is still read, and y = -200 is
  // past -128, so up is down.
  EXPECT_TRUE(InputDown(2, 130));
}

TEST_F(InputTest, NothingIsDownBeforeSetUpOrAfterRelease) {
  // Release without a set-up before it has to be harmless. TearDown relies on repeated release
  // too, since this test has already released by then.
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

// The log lines written after the start-up's enumeration.
std::vector<std::string> LinesAfter(const std::vector<std::string>& log, size_t from) {
  // The check keeps begin() + from inside the vector; a mark at or past the end gives an empty
  // list. With 9 lines and from = 8 only the last is returned.
  return from < log.size() ? std::vector<std::string>(log.begin() + static_cast<long>(from), log.end())
                           : std::vector<std::string>{};
}

const char* const kOkText = "The operation completed successfully.";

TEST_F(InputTest, PadPluggedInUnpluggedAndPluggedBack) {
  source.joysticks.resize(3);
  // InitInput sees no pads at all, so the entries below come from PollInput alone.
  for (int k : {0, 1, 2}) source.AbsentAtStart(k);
  InitInput();
  ASSERT_EQ(inputDevices.size(), 1u);
  // Marks the end of the start-up lines, so the comparison below covers only what the poll logs.
  const size_t start = Log().size();

  source.joysticks[0].buttons[3] = true;
  source.Attach(0);
  PollInput();
  ASSERT_EQ(inputDevices.size(), 2u);
  EXPECT_TRUE(InputDown(1, 3)) << "usable in the poll that saw it arrive";
  EXPECT_EQ(inputDevices[1].guid, plat::ScriptedInput::DefaultGuid(0));
  EXPECT_EQ(LinesAfter(Log(), start),
            (std::vector<std::string>{"Joystick gefunden: Scripted joystick 1 (Geraet 1)", kOkText,
                                      "Zugriff...", kOkText}));

  // Another pad with a GUID of its own gets the next number; it leaves the first alone.
  source.Attach(1, "0123456789abcdef0123456789abcdef");
  // Set after Attach but before the poll; the poll opens the pad and reads it, so the value counts
  // at once.
  source.joysticks[1].x = -255;
  PollInput();
  ASSERT_EQ(inputDevices.size(), 3u);
  EXPECT_TRUE(InputDown(2, 128));
  EXPECT_TRUE(inputDevicesLost.empty());

  const size_t beforeUnplug = Log().size();
  source.Detach(0);
  PollInput();
  EXPECT_EQ(inputDevices.size(), 3u) << "the entry stays";
  // The entry remains with an empty device, so later numbers, and bindings that name them, do not
  // shift.
  EXPECT_FALSE(inputDevices[1].device);
  EXPECT_FALSE(InputDown(1, 3)) << "a pad that is gone holds nothing";
  // The list holds device numbers, not source indices, and describes the latest poll only: the
  // next one starts it afresh.
  EXPECT_EQ(inputDevicesLost, std::vector<int32_t>{1});
  EXPECT_EQ(LinesAfter(Log(), beforeUnplug),
            std::vector<std::string>{"Joystick getrennt: Scripted joystick 1 (Geraet 1)"});
  PollInput();
  EXPECT_TRUE(inputDevicesLost.empty()) << "lost once, not every frame";

  // Pad 3 shares pad 1's GUID (a second pad of the same make): with 1 unplugged it takes 1's place.
  source.Attach(2, plat::ScriptedInput::DefaultGuid(0));
  source.joysticks[2].buttons[5] = true;
  PollInput();
  ASSERT_EQ(inputDevices.size(), 3u);
  EXPECT_TRUE(InputDown(1, 5));
  // Pad 1 comes back while its number is taken: a new one.
  source.Attach(0);
  PollInput();
  ASSERT_EQ(inputDevices.size(), 4u);
  EXPECT_TRUE(InputDown(3, 3));
  EXPECT_TRUE(InputDown(1, 5));
}

TEST_F(InputTest, PluggedBackTakesTheLowestUnpluggedNumberWithItsGuid) {
  source.joysticks.resize(4);
  source.pads.resize(4);
  const std::string same = "00112233445566778899aabbccddeeff";
  // Source indices 0 and 2 become devices 1 and 3 with one GUID between them, so the GUID alone
  // cannot tell which entry a returning pad had.
  source.pads[0].guid = source.pads[2].guid = same;
  InitInput();
  ASSERT_EQ(inputDevices.size(), 5u);
  for (int k : {2, 0, 3}) source.Detach(k);
  PollInput();
  // The order is that of the removals, not of the numbers: indices 2, 0, 3 are devices 3, 1, 4.
  EXPECT_EQ(inputDevicesLost, (std::vector<int32_t>{3, 1, 4}));
  source.Attach(2);
  PollInput();
  source.joysticks[2].buttons[0] = true;
  PollInput();
  // Index 2 was device 3 before, but 1 is the lowest free entry with its GUID, so it comes back as
  // device 1 and 3 stays empty.
  EXPECT_TRUE(InputDown(1, 0));
  EXPECT_FALSE(InputDown(3, 0));
  EXPECT_EQ(inputDevices.size(), 5u);
}

TEST_F(InputTest, BadPadsLogALineAndLeaveNoStaleDevice) {
  source.joysticks.resize(2);
  source.pads.resize(2);
  source.AbsentAtStart(0);
  source.AbsentAtStart(1);
  InitInput();
  size_t mark = Log().size();
  // Returns the lines since the previous call and moves the mark past them, so each comparison
  // covers one step only.
  auto newLines = [&]() {
    std::vector<std::string> lines = LinesAfter(Log(), mark);
    mark += lines.size();
    return lines;
  };

  // Removal of a pad never seen.
  source.Detach(1);
  PollInput();
  EXPECT_EQ(newLines(), std::vector<std::string>{"Unbekannter Joystick getrennt."});
  EXPECT_EQ(inputDevices.size(), 1u);
  EXPECT_TRUE(inputDevicesLost.empty());

  // A pad that fails to open: the lines of a failed creation, no entry.
  source.pads[0].openable = false;
  // CR and LF each become a question mark in the log; otherwise a device name could split one log
  // line into several.
  source.pads[0].name = "Broken\r\nPad";
  source.Attach(0);
  PollInput();
  EXPECT_EQ(newLines(),
            (std::vector<std::string>{"Joystick gefunden: Broken??Pad",
                                      "The device or device instance is not registered with DirectInput.",
                                      "Zugriff...", "This object has not been initialized."}));
  EXPECT_EQ(inputDevices.size(), 1u);
  source.Detach(0);
  PollInput();
  // Called only to move the mark: the line for removing a pad without an entry was checked above.
  newLines();

  // No axes, and more buttons than a binding can name: usable, with a word in the log.
  source.pads[0] = {};
  // Resetting the pad also resets this flag. It is cleared so that Attach is what brings the pad
  // in.
  source.pads[0].present = false;
  source.pads[0].axes = 0;
  source.pads[0].buttons = 300;
  // The highest button a binding can name; the other 172 of the 300 have no code.
  source.joysticks[0].buttons[127] = true;
  source.Attach(0);
  PollInput();
  EXPECT_EQ(newLines(), (std::vector<std::string>{"Joystick gefunden: Scripted joystick 1 (Geraet 1)",
                                                  kOkText, "Joystick ohne Achsen: nur seine Knoepfe zaehlen.",
                                                  "Joystick mit 300 Knoepfen: nur 0 bis 127 zaehlen.",
                                                  "Zugriff...", kOkText}));
  EXPECT_TRUE(InputDown(1, 127));

  // Plugged and unplugged before the next poll: an entry that reads nothing and is lost.
  source.Attach(1);
  // Both events wait for the same poll. The arrival still takes number 2, though there is nothing
  // left to open, and the removal then reports it as lost.
  source.Detach(1);
  PollInput();
  ASSERT_EQ(inputDevices.size(), 3u);
  EXPECT_FALSE(inputDevices[2].device);
  EXPECT_EQ(inputDevicesLost, std::vector<int32_t>{2});
  // Unplugged and plugged back before the next poll: nothing was lost.
  source.Detach(0);
  source.Attach(0);
  PollInput();
  EXPECT_TRUE(inputDevices[1].device);
  // The list is judged by how the poll ends: device 1 went and came back within it, so it is not
  // reported, and its button reads again.
  EXPECT_TRUE(inputDevicesLost.empty());
  EXPECT_TRUE(InputDown(1, 127));
}

TEST_F(InputTest, MoreThanSixteenPadsAreTurnedAway) {
  // Two more than fit. The log texts below spell out 16, 17 and 18, so they go with a
  // kMaxJoysticks of 16.
  const int n = kMaxJoysticks + 2;
  source.joysticks.resize(n);
  for (int k = 0; k < n; ++k) {
    source.AbsentAtStart(k);
    // 24 letters and 8 digits make a 32-character GUID, different for each pad. With a shared one,
    // the pad plugged back below could match another's entry.
    source.pads[static_cast<size_t>(k)].guid = std::string(24, 'a') + std::to_string(10000000 + k);
  }
  InitInput();
  for (int k = 0; k < n; ++k) source.Attach(k);
  PollInput();
  // The keyboard's entry comes on top of the limit: 17 in all.
  EXPECT_EQ(inputDevices.size(), static_cast<size_t>(kMaxJoysticks + 1));
  std::vector<std::string> log = Log();
  // Each refused pad logs two lines, so the last four belong to the 17th and 18th.
  const std::vector<std::string> tail(log.end() - 4, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Joystick gefunden: Scripted joystick 17",
                                            "Mehr als 16 Joysticks: dieser bleibt unbenutzt.",
                                            "Joystick gefunden: Scripted joystick 18",
                                            "Mehr als 16 Joysticks: dieser bleibt unbenutzt."}));
  // An unplugged one's number goes back to its own pad only.
  source.Detach(3);
  PollInput();
  source.Attach(3);
  PollInput();
  EXPECT_EQ(inputDevices.size(), static_cast<size_t>(kMaxJoysticks + 1));
  // Index 3 is device 4 again: a full list still takes back a pad whose own entry is free.
  EXPECT_TRUE(inputDevices[4].device);
}

TEST(SdlKeyMap, ScancodesByPosition) {
  // SDL scancodes name a key's position, and so do the DirectInput codes expected here. Several
  // keys lie 128 above their twin: right Ctrl is 29 + 128 = 157, keypad Enter 28 + 128 = 156. Keys
  // without a code give 0, which is no key.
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
  // One below the first scancode and one past the last: both have to give 0 rather than index
  // outside a table.
  EXPECT_EQ(plat::DikFromSdlScancode(-1), 0);
  EXPECT_EQ(plat::DikFromSdlScancode(SDL_NUM_SCANCODES), 0);
}

TEST(SdlKeyMap, FullKeyboardReachesEveryMainCode) {
  // Every code of a full PC keyboard from 1 (Escape) to 88 (F12), except the unused 84, 85.
  std::set<int> reached;
  // Goes the other way round from the table above: collects every code some scancode leads to,
  // leaving out 0, so a code no key can produce stands out.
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

namespace {

class PadLayoutTest : public InputTest {
 protected:
  // Scripted pads 1 and 2 are game controllers, pad 3 a plain joystick.
  void Start() {
    // Types are set before InitInput, since that is when pads present at the start get their
    // players.
    source.joysticks.resize(3);
    source.pads.resize(3);
    source.pads[0].controller = plat::PadType::Xbox;
    source.pads[1].controller = plat::PadType::Nintendo;
    InitInput();
  }
  // Moves the first pad's left stick and polls, so a query right after it sees the new position.
  void Stick(int16_t x, int16_t y) {
    source.joysticks[0].padAxes[plat::kPadLeftX] = x;
    source.joysticks[0].padAxes[plat::kPadLeftY] = y;
    PollInput();
  }
};

TEST_F(PadLayoutTest, MappedPadsGetPlayersAndTheirCodes) {
  Start();
  ASSERT_EQ(inputDevices.size(), 4u);
  EXPECT_EQ(inputDevices[1].player, 1);
  EXPECT_EQ(inputDevices[2].player, 2);
  EXPECT_EQ(inputDevices[3].player, 0) << "a plain joystick flies nobody on its own";
  // The lights count from 0 and the players from 1.
  EXPECT_EQ(source.pads[0].lights, 0);
  EXPECT_EQ(source.pads[1].lights, 1);
  EXPECT_EQ(PadOfPlayer(1), 1);
  EXPECT_EQ(PadOfPlayer(2), 2);

  plat::JoyState& pad = source.joysticks[0];
  pad.padButtons[plat::kPadX] = true;
  // A pad axis counts as a button once past half its travel, 16384: 16385 is down, and -16384 on
  // the right stick is not yet.
  pad.padAxes[plat::kPadRightTrigger] = 16385;
  pad.padAxes[plat::kPadRightY] = -16384;
  source.joysticks[2].padButtons[plat::kPadA] = true;  // a plain pad has no standard layout
  source.joysticks[2].buttons[0] = true;
  PollInput();
  // Each pad axis has two codes, kPadAxisCode + 2 * axis for the negative side and one more for
  // the positive. The trigger moves to the positive side, so only its second code is down. The
  // first code past the buttons and kPadCodeEnd itself read as up.
  const struct {
    int32_t device, code;
    bool down;
  } cases[] = {
      {1, kPadButtonCode + plat::kPadX, true},
      {1, kPadButtonCode + plat::kPadA, false},
      {1, 2, true},  // its raw button as ever
      {1, kPadAxisCode + 2 * plat::kPadRightTrigger + 1, true},
      {1, kPadAxisCode + 2 * plat::kPadRightTrigger, false},
      {1, kPadAxisCode + 2 * plat::kPadRightY, false},  // exactly half: not yet
      {1, kPadButtonCode + plat::kPadButtonCount, false},
      {1, kPadCodeEnd, false},
      {3, kPadButtonCode + plat::kPadA, false},
  };
  for (const auto& c : cases) EXPECT_EQ(InputDown(c.device, c.code), c.down) << c.device << "/" << c.code;
  EXPECT_TRUE(PadClickDown(3)) << "a plain pad clicks with its button 0";
  // Pad 1 holds X, which is no click.
  EXPECT_FALSE(PadClickDown(1));
}

// The stick counts outside a round dead zone of a quarter of its travel, by its angle in eight
// sectors; the D-pad beside it.
TEST_F(PadLayoutTest, TheStickHasARoundDeadZoneAndEightDirections) {
  Start();
  // Negative y is up. The radius is compared with a quarter of 32768, 8192. Each sector is 45
  // degrees wide and centred on its direction, so the diagonal begins at 22.5 degrees: at x =
  // 30000 that is a y of about 12426, between the 11000 and 13000 tried here. In the far corner
  // the two squares add up to 2^31, one more than a signed 32-bit int holds.
  const struct {
    int16_t x, y;
    bool up, down, left, right;
  } cases[] = {
      {0, 0, false, false, false, false},
      {-8191, 0, false, false, false, false},  // inside a quarter
      {-8193, 0, false, false, true, false},
      {5500, -5500, false, false, false, false},   // a radius of 7778
      {6000, -6000, true, false, false, true},     // 8485: past a quarter, though neither axis is
      {30000, -11000, false, false, false, true},  // 20 degrees above right: right alone
      {30000, -13000, true, false, false, true},   // 23.4 degrees: the diagonal
      {0, 32767, false, true, false, false},
      {-32768, -32768, true, false, true, false},
  };
  for (const auto& c : cases) {
    Stick(c.x, c.y);
    EXPECT_EQ(PadLayoutDown(1, kActUp, nullptr), c.up) << c.x << "," << c.y;
    EXPECT_EQ(PadLayoutDown(1, kActDown, nullptr), c.down) << c.x << "," << c.y;
    EXPECT_EQ(PadLayoutDown(1, kActLeft, nullptr), c.left) << c.x << "," << c.y;
    EXPECT_EQ(PadLayoutDown(1, kActRight, nullptr), c.right) << c.x << "," << c.y;
  }
  // Centres the stick first, so that only the D-pad can answer below.
  Stick(0, 0);
  source.joysticks[0].padButtons[plat::kPadDown] = true;
  PollInput();
  EXPECT_TRUE(PadLayoutDown(1, kActDown, nullptr));
  EXPECT_TRUE(PadPointsTo(1, plat::kHatDown));
}

TEST_F(PadLayoutTest, ButtonsOfTheLayoutAndInputsTakenByABinding) {
  Start();
  plat::JoyState& pad = source.joysticks[0];
  const struct {
    plat::PadButton button;
    int32_t action;
  } layout[] = {{plat::kPadA, kActFire},   {plat::kPadB, kActRocket}, {plat::kPadX, kActChange},
                {plat::kPadY, kActChange}, {plat::kPadUp, kActUp},    {plat::kPadLeft, kActLeft}};
  for (const auto& l : layout) {
    // Releases the previous row's button; `pad` refers to the source's own state, so the
    // assignment reaches the next poll.
    pad = plat::JoyState{};
    pad.padButtons[l.button] = true;
    PollInput();
    // Tries all actions for each button, so a button that also set off a second action would fail
    // here.
    for (int32_t a = 0; a < kActCount; ++a)
      EXPECT_EQ(PadLayoutDown(1, a, nullptr), a == l.action) << l.button << "/" << a;
  }
  // South bound to something: it fires no more; the stick's left side bound: the stick no longer
  // moves left, the D-pad still does.
  static auto taken = [](int32_t device, int32_t code) {
    // Only the negative side of the left stick's x axis is taken; its positive side has a code of
    // its own and stays free.
    return device == 1 &&
           (code == kPadButtonCode + plat::kPadA || code == kPadAxisCode + 2 * plat::kPadLeftX);
  };
  pad = plat::JoyState{};
  pad.padButtons[plat::kPadA] = true;
  pad.padAxes[plat::kPadLeftX] = -32768;
  PollInput();
  EXPECT_FALSE(PadLayoutDown(1, kActFire, taken));
  EXPECT_FALSE(PadLayoutDown(1, kActLeft, taken));
  // The stick is still held fully left, so this press is the only thing that can turn the answer
  // to true.
  pad.padButtons[plat::kPadLeft] = true;
  PollInput();
  EXPECT_TRUE(PadLayoutDown(1, kActLeft, taken));
  EXPECT_FALSE(PadLayoutDown(3, kActLeft, nullptr)) << "a plain joystick has no layout";
}

TEST_F(PadLayoutTest, APadBackGetsItsPlayerUnlessANewcomerTookIt) {
  source.joysticks.resize(3);
  source.pads.resize(3);
  for (auto& p : source.pads) p.controller = plat::PadType::Generic;
  source.AbsentAtStart(2);
  InitInput();
  source.Detach(0);
  PollInput();
  EXPECT_EQ(inputDevices[1].player, 1) << "kept while it is away";
  source.Attach(0);
  PollInput();
  EXPECT_EQ(inputDevices[1].player, 1);
  source.Detach(0);
  // Removal and arrival fall into the same poll. The new pad gets device number 3, but player 1,
  // whose pad has just gone.
  source.AttachController(2, plat::PadType::PlayStation);
  PollInput();
  EXPECT_EQ(inputDevices[3].player, 1) << "a new pad in place of a lost one plays at once";
  EXPECT_EQ(inputDevices[1].player, 0);
  source.Attach(0);
  PollInput();
  EXPECT_EQ(inputDevices[1].player, 0) << "both players have a pad";
  // -1 means no player's light; the returned pad must not go on showing player 1.
  EXPECT_EQ(source.pads[0].lights, -1);
}

}  // namespace
