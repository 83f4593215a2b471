// Input devices: keyboard and joysticks read once per frame through the current input source.
#include "input/input.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/paths.h"

std::vector<fidevice> inputDevices;
std::vector<int32_t> inputDevicesLost;
uint8_t keyboardState[256];
int32_t mouseX = 0, mouseY = 0;
bool mouseDown = false;
bool mouseClicked = false;

namespace {
constexpr uint32_t kOk = 0;
// Creation of a device that is gone or cannot be opened.
constexpr uint32_t kDeviceNotRegistered = 0x80040154u;
// A later step on a device that was never created.
constexpr uint32_t kNotInitialized = 0x80070015u;

// The result texts a DirectInput user reads in the log.
std::string InputResultText(uint32_t code) {
  switch (code) {
    case 0x00000000u:
      return "The operation completed successfully.";
    case 0x00000001u:
      return "The operation had no effect.";
    case 0x80004005u:
      return "An undetermined error occurred inside the DirectInput subsystem.";
    case 0x8007000Eu:
      return "The DirectInput subsystem couldn't allocate sufficient memory to complete the call.";
    case 0x80070057u:
      return "An invalid parameter was passed to the returning function, or the object was not in a state "
             "that "
             "permitted the function to be called.";
    case 0x80040154u:
      return "The device or device instance is not registered with DirectInput.";
    case 0x80070015u:
      return "This object has not been initialized.";
    case 0x8007001Eu:
      return "Access to the input device has been lost. It must be reacquired.";
    case 0x8007000Cu:
      return "The operation cannot be performed unless the device is acquired.";
    case 0x80070005u:
      return "Another application has a higher priority level, preventing this call from succeeding.";
    default:
      return "Unrecognized Error";
  }
}

void LogResult(uint32_t code) {
  LogWrite(InputResultText(code));
}

bool AxisDown(int32_t value, bool positive) {
  return positive ? value > 128 : value < -128;
}

// A device's name goes into the log as one line: no control bytes, no end.
std::string LogSafeName(const std::string& name) {
  std::string out;
  for (char c : name.substr(0, 100)) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b < 0x20 || b == 0x7F ? '?' : c);
  }
  return out.empty() ? "(ohne Namen)" : out;
}

// An all-zero GUID is what a backend gives when it knows none; it names no pad in particular.
bool NamesAPad(const std::string& guid) {
  return guid.find_first_not_of('0') != std::string::npos;
}

fidevice JoystickEntry(const plat::JoyInfo& info) {
  fidevice joy;
  joy.device = info.opened && info.id >= 0;
  joy.source = joy.device ? info.id : -1;
  joy.name = LogSafeName(info.name);
  joy.guid = info.guid;
  joy.controller = joy.device ? info.controller : plat::PadType::None;
  return joy;
}

bool HoldsPlayer(int32_t player, size_t except) {
  for (size_t i = 1; i < inputDevices.size(); ++i)
    if (i != except && inputDevices[i].device && inputDevices[i].player == player) return true;
  return false;
}

// A mapped pad flies the first player no other plugged-in pad flies: the one it flew before if
// that is free (a pad plugged back), else the lowest. A pad that is away gives its player up to
// a newcomer, so a new pad in place of a lost one plays at once.
void GivePlayer(plat::InputSource& src, size_t slot) {
  fidevice& d = inputDevices[slot];
  if (d.controller == plat::PadType::None) {
    d.player = 0;
    return;
  }
  if (d.player < 1 || HoldsPlayer(d.player, slot)) {
    d.player = 0;
    for (int32_t p = 1; p <= 2 && d.player == 0; ++p)
      if (!HoldsPlayer(p, slot)) d.player = p;
  }
  if (d.player > 0)
    for (size_t i = 1; i < inputDevices.size(); ++i)
      if (i != slot && !inputDevices[i].device && inputDevices[i].player == d.player)
        inputDevices[i].player = 0;
  src.SetPlayerLights(d.source, d.player - 1);
}

int32_t JoystickCount() {
  return static_cast<int32_t>(inputDevices.size()) - 1;
}

// A pad plugged in while the game runs: the lowest unplugged entry with its GUID, else a new one.
void PlugIn(plat::InputSource& src, const plat::JoyInfo& info) {
  fidevice joy = JoystickEntry(info);
  if (!joy.device) {
    // Nothing to use: no entry, only the lines a failed creation writes.
    LogWrite("Joystick gefunden: " + joy.name);
    LogResult(kDeviceNotRegistered);
    LogWrite("Zugriff...");
    LogResult(kNotInitialized);
    return;
  }
  // The source told us twice about a pad we hold.
  for (size_t i = 1; i < inputDevices.size(); ++i)
    if (inputDevices[i].device && inputDevices[i].source == joy.source) return;
  size_t slot = 0;
  for (size_t i = 1; i < inputDevices.size() && NamesAPad(joy.guid); ++i) {
    if (!inputDevices[i].device && inputDevices[i].guid == joy.guid) {
      slot = i;
      break;
    }
  }
  if (slot == 0 && JoystickCount() >= kMaxJoysticks) {
    LogWrite("Joystick gefunden: " + joy.name);
    LogWrite("Mehr als " + std::to_string(kMaxJoysticks) + " Joysticks: dieser bleibt unbenutzt.");
    src.CloseJoystick(info.id);
    return;
  }
  if (slot == 0) {
    slot = inputDevices.size();
    inputDevices.push_back(joy);
  } else {
    joy.player = inputDevices[slot].player;
    inputDevices[slot] = joy;
  }
  GivePlayer(src, slot);
  LogWrite("Joystick gefunden: " + joy.name + " (Geraet " + std::to_string(slot) + ")");
  LogResult(kOk);
  if (info.axes <= 0) LogWrite("Joystick ohne Achsen: nur seine Knoepfe zaehlen.");
  if (info.buttons > 128)
    LogWrite("Joystick mit " + std::to_string(info.buttons) + " Knoepfen: nur 0 bis 127 zaehlen.");
  LogWrite("Zugriff...");
  LogResult(kOk);
}

// The entry keeps its place and its GUID for the pad's return; until then it reads as nothing.
void Unplug(int32_t source) {
  for (size_t i = 1; i < inputDevices.size(); ++i) {
    fidevice& d = inputDevices[i];
    if (!d.device || d.source != source) continue;
    d.device = false;
    d.source = -1;
    d.state = plat::JoyState{};
    d.rumble = 0;
    LogWrite("Joystick getrennt: " + d.name + " (Geraet " + std::to_string(i) + ")");
    inputDevicesLost.push_back(static_cast<int32_t>(i));
    return;
  }
  LogWrite("Unbekannter Joystick getrennt.");
}
}  // namespace

bool InitInput() {
  plat::InputSource& src = plat::CurrentInput();
  inputDevices.clear();
  inputDevicesLost.clear();
  std::memset(keyboardState, 0, sizeof keyboardState);

  LogWrite("Initialisiere DirectInput...");
  LogResult(kOk);

  inputDevices.resize(1);
  LogWrite("Erstelle Keyboarddevice...");
  inputDevices[0].device = true;
  LogResult(kOk);

  LogWrite("Setzte Kooperationslevel...");
  LogResult(kOk);

  // The player's own mappings come before the pads are opened, so a pad they name opens mapped.
  if (!userFolder.empty()) {
    const std::string db = userFolder + "gamecontrollerdb.txt";
    if (FileExists(db)) {
      const int taken = src.AddPadMappings(db);
      if (taken < 0)
        LogWrite("gamecontrollerdb.txt nicht lesbar: keine eigenen Pad-Zuordnungen.");
      else
        LogWrite("gamecontrollerdb.txt: " + std::to_string(taken) + " Pad-Zuordnungen.");
    }
  }

  // Later arrivals come through PollInput.
  LogWrite("Enumeriere Joysticks...");
  for (const plat::JoyInfo& info : src.OpenJoysticks()) {
    // A controller that can't be opened keeps its place and stays unused until it comes back.
    fidevice joy = JoystickEntry(info);
    LogWrite("Joystick gefunden:");
    LogResult(joy.device ? kOk : kDeviceNotRegistered);
    inputDevices.push_back(joy);
    GivePlayer(src, inputDevices.size() - 1);
  }
  LogResult(kOk);

  for (size_t i = 1; i < inputDevices.size(); ++i) {
    LogWrite("Zugriff...");
    LogResult(inputDevices[i].device ? kOk : kNotInitialized);
  }
  return true;
}

void PollInput() {
  inputDevicesLost.clear();
  if (inputDevices.empty()) return;
  plat::InputSource& src = plat::CurrentInput();
  for (const plat::JoyChange& c : src.TakeJoystickChanges()) {
    if (c.added)
      PlugIn(src, c.info);
    else
      Unplug(c.info.id);
  }
  // Out and back within one poll: nothing was lost.
  std::erase_if(inputDevicesLost, [](int32_t d) { return inputDevices[static_cast<size_t>(d)].device; });
  if (inputDevices[0].device) src.ReadKeyboard(keyboardState);
  for (size_t i = 1; i < inputDevices.size(); ++i) {
    fidevice& joy = inputDevices[i];
    if (!joy.device) continue;
    // An unplugged controller reads as centred with no button held, not frozen in its last state.
    if (!src.ReadJoystick(joy.source, joy.state)) joy.state = plat::JoyState{};
  }
}

bool InputDown(int32_t device, int32_t code) {
  if (device < 0 || code < 0 || static_cast<size_t>(device) >= inputDevices.size()) return false;
  const fidevice& d = inputDevices[static_cast<size_t>(device)];
  if (!d.device) return false;
  if (device == 0) return code <= 255 && keyboardState[code] >= 128;
  if (code <= 127) return d.state.buttons[code];
  if (code >= kPadButtonCode && code < kPadCodeEnd) {
    if (d.controller == plat::PadType::None) return false;
    if (code < kPadButtonCode + plat::kPadButtonCount) return d.state.padButtons[code - kPadButtonCode];
    if (code < kPadAxisCode) return false;
    // About half the travel, as the raw axes: a trigger pulled half way, a stick pushed half way.
    const int32_t v = d.state.padAxes[(code - kPadAxisCode) / 2];
    return (code - kPadAxisCode) % 2 ? v > 16384 : v < -16384;
  }
  switch (code) {
    case 128:
      return AxisDown(d.state.x, false);
    case 129:
      return AxisDown(d.state.x, true);
    case 130:
      return AxisDown(d.state.y, false);
    case 131:
      return AxisDown(d.state.y, true);
    case 132:
      return AxisDown(d.state.z, false);
    case 133:
      return AxisDown(d.state.z, true);
    default:
      return false;
  }
}

bool PadHatDown(int32_t device, uint8_t bits) {
  if (device < 1 || static_cast<size_t>(device) >= inputDevices.size()) return false;
  const fidevice& d = inputDevices[static_cast<size_t>(device)];
  return d.device && (d.state.hat & bits) != 0;
}

bool IsMappedPad(int32_t device) {
  return device >= 1 && static_cast<size_t>(device) < inputDevices.size() &&
         inputDevices[static_cast<size_t>(device)].controller != plat::PadType::None;
}

bool PadButtonDown(int32_t device, plat::PadButton button) {
  return IsMappedPad(device) && InputDown(device, kPadButtonCode + button);
}

bool PadClickDown(int32_t device) {
  return IsMappedPad(device) ? PadButtonDown(device, plat::kPadA) : InputDown(device, 0);
}

namespace {
// A quarter of the travel: a worn stick resting off centre moves nothing.
constexpr double kDeadZone = 0.25 * 32767;
// sin(22.5 degrees) squared: a direction counts within 67.5 degrees of its axis.
constexpr double kSectorSin2 = 0.14644660940672624;

bool StickPoints(int32_t device, uint8_t direction, int32_t* code) {
  const fidevice& d = inputDevices[static_cast<size_t>(device)];
  const double x = d.state.padAxes[plat::kPadLeftX], y = d.state.padAxes[plat::kPadLeftY];
  const double m2 = x * x + y * y;
  if (m2 <= kDeadZone * kDeadZone) return false;
  bool on = false;
  switch (direction) {
    case plat::kHatUp:
      on = y < 0 && y * y > kSectorSin2 * m2;
      *code = kPadAxisCode + 2 * plat::kPadLeftY;
      break;
    case plat::kHatDown:
      on = y > 0 && y * y > kSectorSin2 * m2;
      *code = kPadAxisCode + 2 * plat::kPadLeftY + 1;
      break;
    case plat::kHatLeft:
      on = x < 0 && x * x > kSectorSin2 * m2;
      *code = kPadAxisCode + 2 * plat::kPadLeftX;
      break;
    case plat::kHatRight:
      on = x > 0 && x * x > kSectorSin2 * m2;
      *code = kPadAxisCode + 2 * plat::kPadLeftX + 1;
      break;
    default:
      break;
  }
  return on;
}

constexpr plat::PadButton kDpadOf[4] = {plat::kPadUp, plat::kPadDown, plat::kPadLeft, plat::kPadRight};
constexpr uint8_t kHatOf[4] = {plat::kHatUp, plat::kHatDown, plat::kHatLeft, plat::kHatRight};
}  // namespace

bool PadPointsTo(int32_t device, uint8_t direction) {
  if (!IsMappedPad(device) || !inputDevices[static_cast<size_t>(device)].device) return false;
  int32_t code = 0;
  if (StickPoints(device, direction, &code)) return true;
  for (int i = 0; i < 4; ++i)
    if (kHatOf[i] == direction) return PadButtonDown(device, kDpadOf[i]);
  return false;
}

int32_t PadOfPlayer(int32_t player) {
  if (player < 1) return 0;
  for (size_t i = 1; i < inputDevices.size(); ++i)
    if (inputDevices[i].device && inputDevices[i].player == player &&
        inputDevices[i].controller != plat::PadType::None)
      return static_cast<int32_t>(i);
  return 0;
}

bool PadLayoutDown(int32_t device, int32_t action, bool (*taken)(int32_t device, int32_t code)) {
  if (!IsMappedPad(device) || !inputDevices[static_cast<size_t>(device)].device) return false;
  auto button = [&](plat::PadButton b) {
    const int32_t code = kPadButtonCode + b;
    return !(taken && taken(device, code)) && InputDown(device, code);
  };
  switch (action) {
    case kActUp:
    case kActDown:
    case kActLeft:
    case kActRight: {
      int32_t code = 0;
      if (StickPoints(device, kHatOf[action], &code) && !(taken && taken(device, code))) return true;
      return button(kDpadOf[action]);
    }
    case kActFire:
      return button(plat::kPadA);
    case kActRocket:
      return button(plat::kPadB);
    case kActChange:
      return button(plat::kPadX) || button(plat::kPadY);
    default:
      return false;
  }
}

void RumbleDevice(int32_t device, double strength, uint32_t ms, bool light) {
  if (device < 1 || static_cast<size_t>(device) >= inputDevices.size()) return;
  fidevice& d = inputDevices[static_cast<size_t>(device)];
  if (!d.device) return;
  strength = std::clamp(strength, 0.0, 1.0);
  d.rumble = strength;
  plat::CurrentInput().Rumble(d.source, light ? 0.0 : strength, strength, ms);
}

void ReleaseInput() {
  inputDevices.clear();
  inputDevicesLost.clear();
  plat::CurrentInput().CloseJoysticks();
  std::memset(keyboardState, 0, sizeof keyboardState);
}
