// State keys of the input unit.
#include "input/input.h"
#include "sim/state.h"

void WriteInputState(json& s) {
  s["inputDevices"] = inputDevices.size();
  json down = json::array();
  for (int code = 0; code < 256; ++code)
    if (keyboardState[code] >= 128) down.push_back(code);
  s["keysDown"] = std::move(down);
}
