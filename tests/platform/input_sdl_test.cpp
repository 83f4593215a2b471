// Pads plugged in and out through SDL's own virtual joysticks: the device events are SDL's real
// ones, and the input unit numbers, reads and logs the pads from them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/log.h"
#include "input/input.h"
#include "support/temp_folders.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(f, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const char* const kOk = "The operation completed successfully.";

class SdlPads : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    dir = MakeTempFolder("sdlpads");
    ASSERT_TRUE(LogCreate(dir));
    plat::SetInput(nullptr);  // SDL itself
  }
  void TearDown() override {
    ReleaseInput();
    for (SDL_JoystickID id : attached) Unplug(id);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    std::filesystem::remove_all(dir);
  }

  // A virtual pad; the same name, vendor and product give the same GUID every time.
  SDL_JoystickID Plug(const char* name, int axes, int buttons, Uint16 product, int hats = 0) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = 0x1234;
    desc.product_id = product;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    attached.push_back(id);
    return id;
  }
  void Unplug(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
    std::erase(attached, id);
  }
  std::vector<std::string> NewLines() {
    std::vector<std::string> all = ReadLines(dir + "skorvane.log");
    std::vector<std::string> out(all.begin() + static_cast<long>(std::min(seen, all.size())), all.end());
    seen = all.size();
    return out;
  }

  std::string dir;
  std::vector<SDL_JoystickID> attached;
  size_t seen = 0;
};

TEST_F(SdlPads, PlugUnplugAndPlugBackThroughSdlEvents) {
  const SDL_JoystickID a = Plug("Pad A", 3, 16, 1);
  InitInput();
  ASSERT_EQ(inputDevices.size(), 2u) << "a pad there at the start-up is enumerated";
  const std::vector<std::string> startup = NewLines();
  ASSERT_GE(startup.size(), 5u);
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
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(b), 127, 1);
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(b), 150, 1);
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(a), 3, 1);
  SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(a), 0, -32768);
  PollInput();
  EXPECT_TRUE(InputDown(2, 127));
  EXPECT_TRUE(InputDown(1, 3));
  EXPECT_TRUE(InputDown(1, 128));
  EXPECT_FALSE(InputDown(2, 128)) << "no axes: no direction";

  Unplug(a);
  PollInput();
  EXPECT_EQ(inputDevices.size(), 3u);
  EXPECT_FALSE(inputDevices[1].device);
  EXPECT_FALSE(InputDown(1, 3));
  EXPECT_EQ(inputDevicesLost, std::vector<int32_t>{1});
  EXPECT_EQ(NewLines(), std::vector<std::string>{"Joystick getrennt: Pad A (Geraet 1)"});

  // The same pad again: a new SDL instance with the old GUID takes device 1 back.
  const SDL_JoystickID again = Plug("Pad A", 3, 16, 1);
  EXPECT_NE(again, a);
  PollInput();
  ASSERT_EQ(inputDevices.size(), 3u);
  EXPECT_TRUE(inputDevices[1].device);
  EXPECT_EQ(inputDevices[1].guid, guidA);
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"Joystick gefunden: Pad A (Geraet 1)", kOk, "Zugriff...", kOk}));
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
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualHat(SDL_JoystickFromInstanceID(a), 0, c.hat0);
    SDL_JoystickSetVirtualHat(SDL_JoystickFromInstanceID(a), 1, c.hat1);
    PollInput();
    EXPECT_EQ(inputDevices[1].state.hat, c.bits) << int(c.hat0) << "/" << int(c.hat1);
    for (uint8_t bit : {plat::kHatUp, plat::kHatRight, plat::kHatDown, plat::kHatLeft})
      EXPECT_EQ(PadHatDown(1, bit), (c.bits & bit) != 0);
    for (int32_t code = 128; code <= 133; ++code) EXPECT_FALSE(InputDown(1, code)) << code;
  }
  Unplug(a);
  PollInput();
  EXPECT_FALSE(PadHatDown(1, plat::kHatUp | plat::kHatLeft)) << "an unplugged pad points nowhere";
}

}  // namespace
