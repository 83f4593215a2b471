// The harness's scripted input source.
#include "platform/input.h"

namespace plat {

namespace {
InputSource* currentInput = nullptr;
}

void ScriptedInput::ReadKeyboard(uint8_t state[256]) {
  if (alsoReal)
    alsoReal->ReadKeyboard(state);
  else
    for (int i = 0; i < 256; ++i) state[i] = 0;
  for (int i = 0; i < 256; ++i) state[i] |= keys[i];
}

int ScriptedInput::JoystickCount() {
  int real = alsoReal ? alsoReal->JoystickCount() : 0;
  return static_cast<int>(joysticks.size()) + real;
}

std::string ScriptedInput::JoystickName(int index) {
  if (index < static_cast<int>(joysticks.size())) return "Scripted joystick " + std::to_string(index + 1);
  return alsoReal ? alsoReal->JoystickName(index - static_cast<int>(joysticks.size())) : "";
}

bool ScriptedInput::ReadJoystick(int index, JoyState& out) {
  if (index < 0) return false;
  if (index < static_cast<int>(joysticks.size())) {
    out = joysticks[static_cast<size_t>(index)];
    return true;
  }
  return alsoReal ? alsoReal->ReadJoystick(index - static_cast<int>(joysticks.size()), out) : false;
}

InputSource& CurrentInput() {
  return currentInput ? *currentInput : SdlInput();
}
void SetInput(InputSource* source) {
  currentInput = source;
}

}  // namespace plat
