// State keys of the input unit.
#include "input/input.h"
#include "input/padnames.h"
#include "sim/state.h"

// Writes the device count, the codes of held keys (state byte 128 or more) and a record for each
// device from index 1 on. Entry 0 is counted but gets no record.
void WriteInputState(json& s) {
  s["inputDevices"] = inputDevices.size();
  json down = json::array();
  for (int code = 0; code < 256; ++code)
    if (keyboardState[code] >= 128) down.push_back(code);
  s["keysDown"] = std::move(down);
  json pads = json::array();
  for (size_t d = 1; d < inputDevices.size(); ++d) {
    const fidevice& j = inputDevices[d];
    json pad;
    pad["device"] = d;
    pad["guid"] = j.guid;
    pad["name"] = GameText(j.name);
    pad["connected"] = j.device;
    // None becomes null, so PadTypeWord is called only for real controller types.
    if (j.controller == plat::PadType::None)
      pad["controller"] = nullptr;
    else
      pad["controller"] = PadTypeWord(j.controller);
    pad["player"] = j.player;
    pad["rumble"] = j.rumble;
    pads.push_back(std::move(pad));
  }
  s["joysticks"] = std::move(pads);
}
