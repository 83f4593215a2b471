// SDL keyboard and joysticks as DirectInput-style devices: key states by DirectInput key code
// (by key position, whatever the layout), joystick axes in -255..255; a pad SDL has a mapping for
// is opened as a game controller and reads its standard layout besides.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/app.h"
#include "platform/codepage.h"
#include "platform/input.h"

namespace plat {

namespace {
struct KeyMapping {
  SDL_Scancode scancode;
  uint8_t dik;
};

// Extended keys carry +128 (0x80) on top of their scan code, as DirectInput numbers them.
constexpr KeyMapping kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},   // German: sharp s
    {SDL_SCANCODE_EQUALS, 0x0D},  // German: acute accent
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},   // German: u umlaut
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},  // German: plus
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},   // German: o umlaut
    {SDL_SCANCODE_APOSTROPHE, 0x28},  // German: a umlaut
    {SDL_SCANCODE_GRAVE, 0x29},       // German: circumflex
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},  // German: number sign
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},  // German: less-than, left of Y
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},  // Kana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},  // Ro / ABNT C1
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},  // Convert
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},  // No convert
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},  // Yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_WWW, 0xB2},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_SYSREQ, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_MODE, 0xB8},  // AltGr
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

struct ScancodeTable {
  uint8_t dik[SDL_NUM_SCANCODES] = {};
  ScancodeTable() {
    for (const KeyMapping& m : kKeyMap) dik[m.scancode] = m.dik;
  }
};
const ScancodeTable scancodeTable;

// DirectInput spreads the physical travel linearly over the range it was given.
int32_t ScaleAxis(Sint16 v) {
  return static_cast<int32_t>(std::lround(-255.0 + (static_cast<double>(v) + 32768.0) * 510.0 / 65535.0));
}

std::string GuidText(SDL_JoystickGUID guid) {
  char buf[33] = {};
  SDL_JoystickGetGUIDString(guid, buf, sizeof buf);
  return buf;
}

PadType TypeOf(SDL_GameControllerType t) {
  switch (t) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
      return PadType::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
      return PadType::PlayStation;
    case SDL_CONTROLLER_TYPE_PS5:
      return PadType::PlayStation5;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return PadType::Nintendo;
    default:
      return PadType::Generic;
  }
}

Uint16 Motor(double v) {
  return static_cast<Uint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

// A device event as SDL pushed it: added carries a device index, removed an instance id.
struct DeviceEvent {
  bool added;
  int32_t which;
};

class SdlInputSource : public InputSource {
 public:
  void ReadKeyboard(uint8_t state[256]) override {
    for (int i = 0; i < 256; ++i) state[i] = 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return;
    for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc) {
      // Every tap is taken, held key or not, so none is left over for the next read.
      const bool tapped = TakeKeyTap(sc);
      if ((keys[sc] || tapped) && scancodeTable.dik[sc] && !KeyTakenByWindow(sc))
        state[scancodeTable.dik[sc]] = 0x80;
    }
  }

  std::vector<JoyInfo> OpenJoysticks() override {
    CloseJoysticks();
    std::vector<JoyInfo> found;
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return found;
    // Whoever drains SDL's queue (the window's event loop, or nobody in a test), the watch sees
    // every device event as it is pushed.
    SDL_AddEventWatch(Watch, this);
    watching_ = true;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) found.push_back(Open(i));
    return found;
  }

  std::vector<JoyChange> TakeJoystickChanges() override {
    std::vector<JoyChange> out;
    if (!watching_ || !SDL_WasInit(SDL_INIT_JOYSTICK)) return out;
    // Hot-plug detection of the system's backends runs here when no event loop pumps.
    SDL_JoystickUpdate();
    std::vector<DeviceEvent> events;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events.swap(events_);
    }
    for (const DeviceEvent& e : events) {
      if (e.added) {
        // The index may be stale by now (more pads came or went since): every pad SDL lists
        // that we have not seen yet is new, whatever the index said.
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i) {
          const SDL_JoystickID iid = SDL_JoystickGetDeviceInstanceID(i);
          if (iid < 0 || seen_.count(iid)) continue;
          out.push_back(JoyChange{true, Open(i)});
        }
      } else {
        const SDL_JoystickID iid = e.which;
        auto open = open_.find(iid);
        if (open != open_.end()) {
          Close(iid, open->second);
          open_.erase(open);
        } else if (seen_.count(iid)) {
          // One that failed to open or that the game turned away: it never had a device.
          seen_.erase(iid);
          continue;
        }
        seen_.erase(iid);
        JoyChange c;
        c.info.id = iid;
        out.push_back(c);
      }
    }
    return out;
  }

  bool ReadJoystick(int id, JoyState& out) override {
    SDL_Joystick* j = Handle(id);
    if (!j) return false;
    SDL_GameController* gc = Controller(id);
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(j)) return false;
    out = JoyState{};
    int axes = SDL_JoystickNumAxes(j);
    int32_t* targets[3] = {&out.x, &out.y, &out.z};
    for (int a = 0; a < 3 && a < axes; ++a) *targets[a] = ScaleAxis(SDL_JoystickGetAxis(j, a));
    int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < 128 && b < buttons; ++b) out.buttons[b] = SDL_JoystickGetButton(j, b) != 0;
    const int hats = SDL_JoystickNumHats(j);
    for (int h = 0; h < hats; ++h) {
      const Uint8 v = SDL_JoystickGetHat(j, h);
      if (v & SDL_HAT_UP) out.hat |= kHatUp;
      if (v & SDL_HAT_RIGHT) out.hat |= kHatRight;
      if (v & SDL_HAT_DOWN) out.hat |= kHatDown;
      if (v & SDL_HAT_LEFT) out.hat |= kHatLeft;
    }
    if (gc) {
      for (int b = 0; b < kPadButtonCount; ++b)
        out.padButtons[b] = SDL_GameControllerGetButton(gc, static_cast<SDL_GameControllerButton>(b)) != 0;
      for (int a = 0; a < kPadAxisCount; ++a)
        out.padAxes[a] = SDL_GameControllerGetAxis(gc, static_cast<SDL_GameControllerAxis>(a));
    }
    return true;
  }

  bool Rumble(int id, double low, double high, uint32_t ms) override {
    SDL_Joystick* j = Handle(id);
    return j && SDL_JoystickRumble(j, Motor(low), Motor(high), ms) == 0;
  }

  void SetPlayerLights(int id, int index) override {
    if (SDL_GameController* gc = Controller(id)) SDL_GameControllerSetPlayerIndex(gc, index);
  }

  int AddPadMappings(const std::string& path) override {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return -1;
    // SDL takes the lines for this platform and skips every other one.
    return SDL_GameControllerAddMappingsFromFile(path.c_str());
  }

  void CloseJoystick(int id) override {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    Close(id, it->second);
    // Stays seen: a rescan must not offer it again until it is unplugged.
    open_.erase(it);
  }

  void CloseJoysticks() override {
    if (watching_) SDL_DelEventWatch(Watch, this);
    watching_ = false;
    for (auto& [iid, j] : open_) Close(iid, j);
    open_.clear();
    controllers_.clear();
    seen_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  static int SDLCALL Watch(void* self, SDL_Event* e) {
    if (e->type == SDL_JOYDEVICEADDED || e->type == SDL_JOYDEVICEREMOVED) {
      auto* source = static_cast<SdlInputSource*>(self);
      std::lock_guard<std::mutex> lock(source->mutex_);
      // A flood of events must not grow without end: one rescan finds every newcomer anyway.
      if (source->events_.size() < 4096)
        source->events_.push_back({e->type == SDL_JOYDEVICEADDED, e->jdevice.which});
    }
    return 1;
  }

  JoyInfo Open(int index) {
    JoyInfo info;
    const SDL_JoystickID iid = SDL_JoystickGetDeviceInstanceID(index);
    const char* name = SDL_JoystickNameForIndex(index);
    info.name = W1252(name ? name : "");
    info.guid = GuidText(SDL_JoystickGetDeviceGUID(index));
    if (iid >= 0) seen_.insert(iid);
    // A pad SDL has a mapping for (built in, gamecontrollerdb.txt, SDL_GAMECONTROLLERCONFIG) is
    // opened as a controller; its joystick underneath stays readable by its raw codes.
    SDL_GameController* gc = nullptr;
    SDL_Joystick* j = nullptr;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(index)) {
      gc = SDL_GameControllerOpen(index);
      if (gc) j = SDL_GameControllerGetJoystick(gc);
    }
    if (!j) j = SDL_JoystickOpen(index);
    if (!j) return info;
    if (gc) {
      controllers_[SDL_JoystickInstanceID(j)] = gc;
      info.controller = TypeOf(SDL_GameControllerGetType(gc));
    }
    info.id = SDL_JoystickInstanceID(j);
    info.opened = true;
    info.axes = SDL_JoystickNumAxes(j);
    info.buttons = SDL_JoystickNumButtons(j);
    seen_.insert(info.id);
    open_[info.id] = j;
    return info;
  }

  SDL_GameController* Controller(int id) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return nullptr;
    auto it = controllers_.find(id);
    return it == controllers_.end() ? nullptr : it->second;
  }

  // A controller owns its joystick: closing that instead would leave the controller open.
  void Close(SDL_JoystickID iid, SDL_Joystick* j) {
    auto gc = controllers_.find(iid);
    if (gc != controllers_.end()) {
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(gc->second);
      controllers_.erase(gc);
    } else if (j && SDL_WasInit(SDL_INIT_JOYSTICK)) {
      SDL_JoystickClose(j);
    }
  }

  SDL_Joystick* Handle(int id) {
    // SDL_Quit closes everything behind our back.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return nullptr;
    auto it = open_.find(id);
    return it == open_.end() ? nullptr : it->second;
  }

  std::map<SDL_JoystickID, SDL_Joystick*> open_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  // Every instance that has had its chance (opened, failed or turned away) while plugged in.
  std::set<SDL_JoystickID> seen_;
  std::mutex mutex_;
  std::vector<DeviceEvent> events_;
  bool watching_ = false;
};
SdlInputSource sdlInput;
}  // namespace

InputSource& SdlInput() {
  return sdlInput;
}

bool InitPadLayer() {
  // NOTE: by default SDL swaps a Nintendo pad's A and B (and X and Y) to match their labels. The
  // layout goes by position, south fires on every pad; the labels come from the pad's type.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  return SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

int DikFromSdlScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return scancodeTable.dik[scancode];
}

}  // namespace plat
