// SDL keyboard and joysticks as DirectInput-style devices.
#include "platform/input.h"

namespace plat {

namespace {
class SdlInputSource : public InputSource {
 public:
  void ReadKeyboard(uint8_t state[256]) override {
    for (int i = 0; i < 256; ++i) state[i] = 0;
  }
  int JoystickCount() override { return 0; }
  std::string JoystickName(int) override { return ""; }
  bool ReadJoystick(int, JoyState&) override { return false; }
};
SdlInputSource sdlInput;
}  // namespace

InputSource& SdlInput() { return sdlInput; }

}  // namespace plat
