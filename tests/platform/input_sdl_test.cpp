// Pads plugged in and out through SDL's own virtual joysticks: the device events are SDL's real
// ones, and the input unit numbers, reads and logs the pads from them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/log.h"
#include "base/paths.h"
#include "frontend/screens.h"
#include "gameplay/players.h"
#include "input/input.h"
#include "input/padnames.h"
#include "support/draw_capture.h"
#include "support/language_fixture.h"
#include "support/temp_folders.h"
#include "world/frontend.h"

namespace {

// Strips the carriage return that binary mode leaves at a line's end, so the expected texts
// compare equal with either line ending. A file that cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(f, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The line the log is expected to carry after a step that succeeded; the tests compare whole
// lines, so it has to match to the letter.
const char* const kOk = "The operation completed successfully.";

// Runs the input unit on SDL's virtual joystick driver. A test plugs pads with Plug, lets
// InitInput or PollInput notice them, then compares inputDevices and the log lines added since its
// last look.
class SdlPads : public testing::Test {
 protected:
  // The joystick subsystem has to run before a virtual pad can be attached, and the log has to
  // exist in the fresh folder before InitInput writes the lines that NewLines reads back.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    dir = MakeTempFolder("sdlpads");
    ASSERT_TRUE(LogCreate(dir));
    plat::SetInput(nullptr);  // SDL itself
  }
  void TearDown() override {
    // The input unit lets go of its devices while SDL's joysticks are still running.
    ReleaseInput();
    for (SDL_JoystickID id : attached) Unplug(id);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    std::filesystem::remove_all(dir);
  }

  // A virtual pad; the same name, vendor and product give the same GUID every time.
  SDL_JoystickID Plug(const char* name, int axes, int buttons, Uint16 product, int hats = 0) {
    SDL_VirtualJoystickDesc desc;
    // The description must start zeroed: SDL reads all of it, and the fields not set here, the
    // callbacks among them, have to count as absent.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = 0x1234;
    // With the vendor fixed, the product id and the name are what tell the test pads apart in
    // their GUIDs.
    desc.product_id = product;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // An ASSERT cannot stand in a function that returns a value, so a failed attach is recorded
    // and the test runs on.
    EXPECT_GE(index, 0) << SDL_GetError();
    // A device index shifts as pads come and go, while the instance id stays with one attachment
    // and is never given to the next. Hence tests hold on to the id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    attached.push_back(id);
    return id;
  }
  void Unplug(SDL_JoystickID id) {
    // Detaching wants the current index, so it is looked up anew from the id. The loop stops after
    // the detach because the indices behind it have moved. An id SDL no longer lists detaches
    // nothing.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
    std::erase(attached, id);
  }
  void WriteDb(const std::string& text) {
    std::ofstream(dir + "gamecontrollerdb.txt", std::ios::binary) << text;
  }
  // Each call uses up what it returns: with 5 lines seen and 9 in the file it gives the last 4 and
  // sets seen to 9. A call whose result is dropped therefore skips the log so far. The min keeps
  // the start inside the list should the file be shorter than before.
  std::vector<std::string> NewLines() {
    std::vector<std::string> all = ReadLines(dir + "skorvane.log");
    std::vector<std::string> out(all.begin() + static_cast<long>(std::min(seen, all.size())), all.end());
    seen = all.size();
    return out;
  }

  // File names are appended directly, so it has to end with a separator.
  std::string dir;
  // Instance ids of the pads plugged in, in the order of plugging.
  std::vector<SDL_JoystickID> attached;
  size_t seen = 0;
};

TEST_F(SdlPads, PlugUnplugAndPlugBackThroughSdlEvents) {
  const SDL_JoystickID a = Plug("Pad A", 3, 16, 1);
  InitInput();
  // Entry 0 is not a pad; pads count from 1, so one pad makes two entries.
  ASSERT_EQ(inputDevices.size(), 2u) << "a pad there at the start-up is enumerated";
  const std::vector<std::string> startup = NewLines();
  ASSERT_GE(startup.size(), 5u);
  // Only the last five lines are compared, since the start-up may log others before the pads.
  EXPECT_EQ(std::vector<std::string>(startup.end() - 5, startup.end()),
            (std::vector<std::string>{"Joystick gefunden:", kOk, kOk, "Zugriff...", kOk}))
      << "the start-up's lines as ever, no name";
  const std::string guidA = inputDevices[1].guid;
  EXPECT_EQ(guidA.size(), 32u);
  PollInput();
  EXPECT_TRUE(NewLines().empty()) << "the start-up's pads do not come again as new ones";
  EXPECT_EQ(inputDevices.size(), 2u);

  // Plugged in while running: no axes and more buttons than bindings reach.
  const SDL_JoystickID b = Plug("Pad B", 0, 200, 2);
  PollInput();
  ASSERT_EQ(inputDevices.size(), 3u);
  EXPECT_TRUE(inputDevices[2].device);
  EXPECT_EQ(inputDevices[2].name, "Pad B");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Joystick gefunden: Pad B (Geraet 2)", kOk,
                                                  "Joystick ohne Achsen: nur seine Knoepfe zaehlen.",
                                                  "Joystick mit 200 Knoepfen: nur 0 bis 127 zaehlen.",
                                                  "Zugriff...", kOk}));
  // Codes 0 to 127 are buttons and 128 onwards the stick's directions. Button 127 is the last that
  // can be bound; button 150 is pressed as well and must not spill over into the direction codes
  // of a pad without axes.
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(b), 127, 1);
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(b), 150, 1);
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(a), 3, 1);
  // Axis 0 fully to its negative end is what code 128 reads.
  SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(a), 0, -32768);
  PollInput();
  EXPECT_TRUE(InputDown(2, 127));
  EXPECT_TRUE(InputDown(1, 3));
  EXPECT_TRUE(InputDown(1, 128));
  EXPECT_FALSE(InputDown(2, 128)) << "no axes: no direction";

  Unplug(a);
  PollInput();
  // The entry of a lost pad stays, only without its device. Were it erased, Pad B would slide from
  // number 2 to 1 and bindings stored by number would point at the wrong pad.
  EXPECT_EQ(inputDevices.size(), 3u);
  EXPECT_FALSE(inputDevices[1].device);
  EXPECT_FALSE(InputDown(1, 3));
  EXPECT_EQ(inputDevicesLost, std::vector<int32_t>{1});
  EXPECT_EQ(NewLines(), std::vector<std::string>{"Joystick getrennt: Pad A (Geraet 1)"});

  // The same pad again: a new SDL instance with the old GUID takes device 1 back.
  const SDL_JoystickID again = Plug("Pad A", 3, 16, 1);
  // The instance id differs, so the GUID is all that can link the pad to its old entry.
  EXPECT_NE(again, a);
  PollInput();
  ASSERT_EQ(inputDevices.size(), 3u);
  EXPECT_TRUE(inputDevices[1].device);
  EXPECT_EQ(inputDevices[1].guid, guidA);
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"Joystick gefunden: Pad A (Geraet 1)", kOk, "Zugriff...", kOk}));
  // Button 3 was held on the old instance when it went; the new one holds only 5, so any leftover
  // state would show on 3.
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(again), 5, 1);
  PollInput();
  EXPECT_TRUE(InputDown(1, 5));
  EXPECT_FALSE(InputDown(1, 3)) << "a pad plugged back starts from what it reports now";

  // In and out between two polls: SDL no longer lists it, only its removal arrives.
  const SDL_JoystickID c = Plug("Pad C", 3, 16, 3);
  Unplug(c);
  PollInput();
  EXPECT_EQ(inputDevices.size(), 3u);
  EXPECT_EQ(NewLines(), std::vector<std::string>{"Unbekannter Joystick getrennt."});
  // The 1 from Pad A's removal is gone by this poll, and a pad that never got a number adds none.
  EXPECT_TRUE(inputDevicesLost.empty());
}

// The hats of a pad read together as one set of directions; the stick's bindings see none of it.
TEST_F(SdlPads, HatsReadAsDirections) {
  const SDL_JoystickID a = Plug("Pad H", 2, 8, 4, 2);
  InitInput();
  ASSERT_EQ(inputDevices.size(), 2u);
  struct Case {
    Uint8 hat0, hat1;
    uint8_t bits;
  } cases[] = {{SDL_HAT_CENTERED, SDL_HAT_CENTERED, 0},
               {SDL_HAT_UP, SDL_HAT_CENTERED, plat::kHatUp},
               {SDL_HAT_RIGHTDOWN, SDL_HAT_CENTERED, plat::kHatRight | plat::kHatDown},
               {SDL_HAT_CENTERED, SDL_HAT_LEFT, plat::kHatLeft},
               {SDL_HAT_UP, SDL_HAT_LEFT, plat::kHatUp | plat::kHatLeft}};
  // Both hats are set in every round, so nothing carries over from the case before. In the last
  // one hat 0 gives up and hat 1 gives left, and the pad reads up and left together.
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualHat(SDL_JoystickFromInstanceID(a), 0, c.hat0);
    SDL_JoystickSetVirtualHat(SDL_JoystickFromInstanceID(a), 1, c.hat1);
    PollInput();
    EXPECT_EQ(inputDevices[1].state.hat, c.bits) << int(c.hat0) << "/" << int(c.hat1);
    for (uint8_t bit : {plat::kHatUp, plat::kHatRight, plat::kHatDown, plat::kHatLeft})
      EXPECT_EQ(PadHatDown(1, bit), (c.bits & bit) != 0);
    // The pad has axes that rest at the centre, so a direction code reading true here could only
    // come from a hat.
    for (int32_t code = 128; code <= 133; ++code) EXPECT_FALSE(InputDown(1, code)) << code;
  }
  Unplug(a);
  PollInput();
  // The last case left up and left held, so this fails unless losing the pad clears its hat bits.
  EXPECT_FALSE(PadHatDown(1, plat::kHatUp | plat::kHatLeft)) << "an unplugged pad points nowhere";
}

// Game controllers through SDL's GameController layer: virtual pads of the controller type get
// SDL's mapping, and a real vendor and product id give them the type of that pad.
struct VirtualPad {
  SDL_JoystickID id = -1;
  // Starts at a value no test expects, so that both a player's index and -1 for no player prove
  // the callback ran.
  int lights = -100;
  Uint16 low = 0, high = 0;
  int rumbles = 0;
};

// Adds SDL's GameController layer to the plain joysticks, with pads that record the lights and
// rumble sent to them. The temporary folder doubles as the player's folder, which is where a
// test's gamecontrollerdb.txt is found.
class SdlControllers : public SdlPads {
 protected:
  void SetUp() override {
    // Comes first, as the pad layer builds on running joysticks and dir is set there.
    SdlPads::SetUp();
    ASSERT_TRUE(plat::InitPadLayer()) << SDL_GetError();
    userFolder = dir;
  }
  void TearDown() override {
    SdlPads::TearDown();
    // The controller subsystem holds its own reference on SDL's joysticks, so it needs its own
    // quit besides the one in the base class.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // userFolder is global and would otherwise name a deleted folder in the tests that follow.
    userFolder.clear();
  }

  // SDL's player index counts from 0, so player 1 arrives as 0, and -1 means no player.
  static void SDLCALL Lights(void* pad, int index) { static_cast<VirtualPad*>(pad)->lights = index; }
  static int SDLCALL Rumble(void* pad, Uint16 low, Uint16 high) {
    auto* p = static_cast<VirtualPad*>(pad);
    p->low = low;
    p->high = high;
    ++p->rumbles;
    // 0 tells SDL that the pad did rumble.
    return 0;
  }

  // Six axes and the fifteen standard buttons, as SDL's mapping of a virtual controller reads
  // them; a flight stick gets no mapping of its own.
  void PlugPad(VirtualPad& pad, const char* name, Uint16 vendor, Uint16 product,
               SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = name;
    // SDL passes this pointer back as the first argument of Lights and Rumble, which is how each
    // call reaches its own pad.
    desc.userdata = &pad;
    desc.SetPlayerIndex = Lights;
    desc.Rumble = Rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad.id = SDL_JoystickGetDeviceInstanceID(index);
    attached.push_back(pad.id);
  }
  // Finds the pad by its instance id among those SDL lists, so it works only while the pad is
  // attached; otherwise the text is empty.
  static std::string GuidOf(const VirtualPad& pad) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) != pad.id) continue;
      // 32 hex digits and the terminating zero.
      char text[33] = {};
      SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), text, sizeof text);
      return text;
    }
    return "";
  }

  // The text the controls screen draws in the binding box of row j, glyph by glyph (the font has
  // no space; it shows lower case).
  static std::string RowText(const DrawCapture& cap, int32_t j) {
    // A glyph's position here is its frame in the font: 0 is a, 26 is the digit 0, 36 the colon.
    static const char* const glyphs = "abcdefghijklmnopqrstuvwxyz0123456789:,.@*#()~\"-/%";
    std::vector<std::pair<double, char>> found;
    for (const DrawSpriteCall& c : cap.OfTexture(FixedTexture(fixedtex::font)))
      if (c.x > 760 && c.y >= keyRows[j].y && c.y < keyRows[j].y + 30)  // past the action's name
        found.emplace_back(c.x, glyphs[c.frame]);
    // Sorting by x gives the reading order, whatever order the glyphs were drawn in.
    std::sort(found.begin(), found.end());
    std::string text;
    for (const auto& g : found) text += g.second;
    return text;
  }
  // Brings an expected text into the form RowText returns: "Pad 1: RT" becomes "pad1:rt".
  static std::string Squeezed(std::string s) {
    std::erase(s, ' ');
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
};

// Each kind of pad shows its buttons by their printed names on "Steuerung", in German and in
// English; the south button is "B" on a Nintendo pad, whose A lies east.
TEST_F(SdlControllers, TheControlsScreenNamesEachKindsButtonsAsPrinted) {
  VirtualPad xbox, ps4, ps5, nintendo, other;
  PlugPad(xbox, "Virtual Xbox", 0x045e, 0x02ea);
  PlugPad(ps4, "Virtual DS4", 0x054c, 0x09cc);
  PlugPad(ps5, "Virtual DualSense", 0x054c, 0x0ce6);
  PlugPad(nintendo, "Virtual Pro", 0x057e, 0x2009);
  PlugPad(other, "Virtual Other", 0x1234, 0x0042);
  InitInput();
  // Five pads after entry 0, numbered in the order they were plugged in.
  ASSERT_EQ(inputDevices.size(), 6u);
  const plat::PadType types[5] = {plat::PadType::Xbox, plat::PadType::PlayStation,
                                  plat::PadType::PlayStation5, plat::PadType::Nintendo,
                                  plat::PadType::Generic};
  for (int d = 1; d <= 5; ++d) EXPECT_EQ(inputDevices[d].controller, types[d - 1]) << inputDevices[d].name;

  FakeTextureTable({});
  InitPlayers();
  captureRow = -1;
  // Codes from 256 name a controller's buttons. From 288 each axis has two codes, the even one for
  // its negative half and the odd one for its positive half: a pulled trigger takes the + 1, the
  // left stick pushed up does not. Code 3 is a raw button and shows as code and device, "3-5".
  struct Row {
    int32_t code, device;
    const char* german;
    const char* english;
  } rows[14] = {{256 + plat::kPadA, 1, "Pad 1: A", "Pad 1: A"},
                {256 + plat::kPadBack, 1, "Pad 1: Back", "Pad 1: Back"},
                {288 + 2 * plat::kPadRightTrigger + 1, 1, "Pad 1: RT", "Pad 1: RT"},
                {256 + plat::kPadA, 2, "Pad 2: Kreuz", "Pad 2: Cross"},
                {256 + plat::kPadY, 2, "Pad 2: Dreieck", "Pad 2: Triangle"},
                {256 + plat::kPadBack, 2, "Pad 2: Share", "Pad 2: Share"},
                {256 + plat::kPadLeftShoulder, 2, "Pad 2: L1", "Pad 2: L1"},
                {256 + plat::kPadBack, 3, "Pad 3: Create", "Pad 3: Create"},
                {256 + plat::kPadX, 3, "Pad 3: Quadrat", "Pad 3: Square"},
                {256 + plat::kPadA, 4, "Pad 4: B", "Pad 4: B"},
                {256 + plat::kPadB, 4, "Pad 4: A", "Pad 4: A"},
                {288 + 2 * plat::kPadLeftTrigger + 1, 4, "Pad 4: ZL", "Pad 4: ZL"},
                {288 + 2 * plat::kPadLeftY, 5, "Pad 5: LS hoch", "Pad 5: LS up"},
                {3, 5, "3-5", "3-5"}};
  for (int32_t j = 0; j < 14; ++j) {
    *keyRows[j].code = rows[j].code;
    *keyRows[j].device = rows[j].device;
  }
  // German runs first, without any override. The English texts live for the second round only, as
  // the pointer is made afresh in each round.
  for (const bool english : {false, true}) {
    std::unique_ptr<EnglishTexts> texts;
    if (english) texts = std::make_unique<EnglishTexts>();
    DrawCapture cap;
    RunControlsScreen();
    for (int32_t j = 0; j < 14; ++j) {
      const std::string expected = english ? rows[j].english : rows[j].german;
      // The text is checked twice: exactly as built, and as drawn, where spaces and capitals are
      // lost.
      EXPECT_EQ(BindingText(rows[j].code, rows[j].device), expected);
      EXPECT_EQ(RowText(cap, j), Squeezed(expected)) << "row " << j << (english ? " in English" : "");
    }
  }
}

// The standard layout reads by position: SDL's A is south on every pad.
TEST_F(SdlControllers, PadsFlyTheirPlayersShowItOnTheLightsAndRumble) {
  VirtualPad a, b;
  PlugPad(a, "Virtual DS4", 0x054c, 0x09cc);
  InitInput();
  // One pad is there at the start and the other arrives by event, so both ways of finding a pad
  // must hand out a player.
  PlugPad(b, "Virtual Pro", 0x057e, 0x2009);
  PollInput();
  ASSERT_EQ(inputDevices.size(), 3u);
  EXPECT_EQ(inputDevices[1].player, 1);
  EXPECT_EQ(inputDevices[2].player, 2);
  EXPECT_EQ(a.lights, 0);
  EXPECT_EQ(b.lights, 1);
  EXPECT_EQ(PadOfPlayer(2), 2);

  SDL_Joystick* jb = SDL_JoystickFromInstanceID(b.id);
  SDL_JoystickSetVirtualButton(jb, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(jb, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  PollInput();
  EXPECT_TRUE(PadLayoutDown(2, kActFire, nullptr)) << "south fires";
  EXPECT_FALSE(PadLayoutDown(2, kActRocket, nullptr));
  EXPECT_TRUE(PadLayoutDown(2, kActLeft, nullptr));
  EXPECT_FALSE(PadLayoutDown(1, kActFire, nullptr));
  // The raw code is the bare button number, and SDL's A is number 0, so the same press answers to
  // both readings.
  EXPECT_TRUE(InputDown(2, 0)) << "its raw button reads as ever";

  RumbleDevice(2, 0.5, 100, false);
  EXPECT_EQ(b.rumbles, 1);
  // Half strength comes to 32768 of 65535 on either motor, and the quarter below to 16384.
  EXPECT_EQ(b.low, 32768);
  EXPECT_EQ(b.high, 32768);
  RumbleDevice(1, 0.25, 100, true);
  EXPECT_EQ(a.low, 0) << "a light pulse: the high-frequency motor alone";
  EXPECT_EQ(a.high, 16384);
  EXPECT_DOUBLE_EQ(inputDevices[1].rumble, 0.25);

  // Pad 1 goes; a new pad takes player 1 at once, and pad 1 back finds it taken.
  Unplug(a.id);
  PollInput();
  VirtualPad c;
  PlugPad(c, "Virtual Xbox", 0x045e, 0x02ea);
  PollInput();
  ASSERT_EQ(inputDevices.size(), 4u);
  // Device and player numbers are separate: the new pad is device 3, as entry 1 waits for its old
  // pad, yet it gets the player that came free.
  EXPECT_EQ(inputDevices[3].player, 1);
  EXPECT_EQ(c.lights, 0);
  VirtualPad again;
  // Same name, vendor and product as the first pad, so the same GUID brings it back to entry 1,
  // but without a player.
  PlugPad(again, "Virtual DS4", 0x054c, 0x09cc);
  PollInput();
  EXPECT_TRUE(inputDevices[1].device);
  EXPECT_EQ(inputDevices[1].player, 0);
  EXPECT_EQ(again.lights, -1);
}

// A line of the player's gamecontrollerdb.txt maps a pad SDL knows nothing of; the lines of other
// systems are left out. Without it the same pad is a plain joystick.
TEST_F(SdlControllers, TheGameControllerDbInThePlayersFolderMapsAPad) {
  VirtualPad plain;
  PlugPad(plain, "Odd Stick", 0x1234, 0x0777, SDL_JOYSTICK_TYPE_FLIGHT_STICK);
  InitInput();
  ASSERT_EQ(inputDevices.size(), 2u);
  EXPECT_EQ(inputDevices[1].controller, plat::PadType::None) << "no mapping: a plain joystick";
  // A mapping line begins with the GUID of its pad, so the pad must be plugged in before the file
  // can be written.
  const std::string guid = GuidOf(plain);
  ReleaseInput();

  // The two lines disagree on purpose: A is button 3 for Linux and button 0 for Windows. Pressing
  // 3 below tells which one was taken.
  WriteDb(guid + ",Odd Stick,a:b3,b:b2,x:b1,y:b0,start:b4,leftx:a0,lefty:a1,platform:Linux,\n" + guid +
          ",Odd Stick,a:b0,b:b1,platform:Windows,\n# a comment\n");
  // Drops the lines of the first start, so that the count is looked for in the second start alone.
  NewLines();
  InitInput();
  ASSERT_EQ(inputDevices.size(), 2u);
  EXPECT_NE(inputDevices[1].controller, plat::PadType::None);
  bool counted = false;
  for (const std::string& line : NewLines())
    counted = counted || line == "gamecontrollerdb.txt: 1 Pad-Zuordnungen.";
  EXPECT_TRUE(counted) << "the Linux line alone";
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(plain.id), 3, 1);
  PollInput();
  EXPECT_TRUE(PadButtonDown(1, plat::kPadA)) << "button 3 is A, as the Linux line says";
  EXPECT_FALSE(PadButtonDown(1, plat::kPadY));
}

// SDL_GAMECONTROLLERCONFIG, read when SDL's joysticks start, maps a pad as the player's file does.
TEST_F(SdlControllers, TheEnvironmentsMappingMapsAPad) {
  // Plugged in only to learn the GUID that the variable needs.
  VirtualPad probe;
  PlugPad(probe, "Env Stick", 0x1234, 0x0778, SDL_JOYSTICK_TYPE_FLIGHT_STICK);
  const std::string guid = GuidOf(probe);
  // Both references have to go before the joysticks really stop; otherwise the next start would be
  // no start and the variable would not be read.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  setenv("SDL_GAMECONTROLLERCONFIG", (guid + ",Env Stick,a:b2,b:b0,start:b1,platform:Linux,").c_str(), 1);
  const bool started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && plat::InitPadLayer();
  // Removed before the ASSERT can leave the test, so a failure does not pass the mapping on to
  // later tests.
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  ASSERT_TRUE(started) << SDL_GetError();
  VirtualPad plain;  // the same name, vendor and product: the same GUID
  PlugPad(plain, "Env Stick", 0x1234, 0x0778, SDL_JOYSTICK_TYPE_FLIGHT_STICK);
  ASSERT_EQ(GuidOf(plain), guid);
  InitInput();
  ASSERT_EQ(inputDevices.size(), 2u);
  // A mapped pad of an unknown maker is Generic, where an unmapped one would be None.
  EXPECT_EQ(inputDevices[1].controller, plat::PadType::Generic);
  EXPECT_EQ(inputDevices[1].player, 1);
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(plain.id), 2, 1);
  PollInput();
  EXPECT_TRUE(PadButtonDown(1, plat::kPadA)) << "button 2 is A, as the variable says";
  EXPECT_FALSE(PadButtonDown(1, plat::kPadB));
  EXPECT_TRUE(PadLayoutDown(1, kActFire, nullptr));
}

// A file of garbage breaks nothing: the pad keeps SDL's own mapping.
TEST_F(SdlControllers, ADbOfGarbageAddsNothing) {
  // Three kinds of garbage: a line with too few fields, control bytes in a line that still claims
  // Linux, and 5000 characters without a line end.
  WriteDb(std::string("not,a mapping\n\x01\x02\xff,,,platform:Linux,\n") + std::string(5000, 'x'));
  VirtualPad pad;
  PlugPad(pad, "Virtual Xbox", 0x045e, 0x02ea);
  InitInput();
  ASSERT_EQ(inputDevices.size(), 2u);
  EXPECT_EQ(inputDevices[1].controller, plat::PadType::Xbox);
  bool said = false;
  // Compares the beginning only, so any count passes.
  for (const std::string& line : NewLines()) said = said || line.rfind("gamecontrollerdb.txt: ", 0) == 0;
  EXPECT_TRUE(said) << "what SDL took is counted in the log";
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(pad.id), SDL_CONTROLLER_BUTTON_A, 1);
  PollInput();
  EXPECT_TRUE(PadButtonDown(1, plat::kPadA));
}

}  // namespace
