// Input devices: keyboard and joysticks read once per frame through the current input source.
#include "input/input.h"

#include <cstring>
#include <string>

#include "base/log.h"

std::vector<fidevice> inputDevices;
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
}  // namespace

bool InitInput() {
  plat::InputSource& src = plat::CurrentInput();
  inputDevices.clear();
  std::memset(keyboardState, 0, sizeof keyboardState);

  LogWrite("Initialisiere DirectInput...");
  LogResult(kOk);

  inputDevices.resize(1);
  LogWrite("Erstelle Keyboarddevice...");
  inputDevices[0].device = true;
  LogResult(kOk);

  LogWrite("Setzte Kooperationslevel...");
  LogResult(kOk);

  // The source fixes its list of controllers on first asking: later arrivals wait for the next run.
  LogWrite("Enumeriere Joysticks...");
  int count = src.JoystickCount();
  for (int i = 0; i < count; ++i) {
    fidevice joy;
    joy.source = i;
    LogWrite("Joystick gefunden:");
    // A controller that can't be opened reads as failed here and stays unused.
    joy.device = src.ReadJoystick(i, joy.state);
    if (!joy.device) joy.state = plat::JoyState{};
    LogResult(joy.device ? kOk : kDeviceNotRegistered);
    inputDevices.push_back(joy);
  }
  LogResult(kOk);

  for (size_t i = 1; i < inputDevices.size(); ++i) {
    LogWrite("Zugriff...");
    LogResult(inputDevices[i].device ? kOk : kNotInitialized);
  }
  return true;
}

void PollInput() {
  if (inputDevices.empty()) return;
  plat::InputSource& src = plat::CurrentInput();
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

void ReleaseInput() {
  inputDevices.clear();
  plat::CloseSdlJoysticks();
  std::memset(keyboardState, 0, sizeof keyboardState);
}
