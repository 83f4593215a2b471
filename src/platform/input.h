// Keyboard and joystick sources. The game reads SDL's keyboard state (mapped to DirectInput key
// codes) and SDL joysticks; the harness feeds a scripted source.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct JoyState {
  int32_t x = 0, y = 0, z = 0;  // -255 .. 255
  bool buttons[128] = {};
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // 256 bytes indexed by DirectInput key code, 0x80 = down.
  virtual void ReadKeyboard(uint8_t state[256]) = 0;
  virtual int JoystickCount() = 0;
  virtual std::string JoystickName(int index) = 0;
  virtual bool ReadJoystick(int index, JoyState& out) = 0;
};

// SDL keyboard state and joysticks.
InputSource& SdlInput();
// DirectInput key code (extended keys + 128) of an SDL scancode by key position; 0 for none.
int DikFromSdlScancode(int scancode);
// SDL opens its controllers on the first JoystickCount and keeps that list; this closes them, and
// the next JoystickCount enumerates afresh.
void CloseSdlJoysticks();

// The harness's source: the script sets keys and joysticks directly.
class ScriptedInput : public InputSource {
 public:
  uint8_t keys[256] = {};
  std::vector<JoyState> joysticks;
  // With a visible window the real keyboard and joysticks count as well.
  InputSource* alsoReal = nullptr;
  void ReadKeyboard(uint8_t state[256]) override;
  int JoystickCount() override;
  std::string JoystickName(int index) override;
  bool ReadJoystick(int index, JoyState& out) override;
};

InputSource& CurrentInput();
void SetInput(InputSource* source);  // nullptr = SDL

}  // namespace plat
