// State keys of the input unit.
#include "input/input.h"
#include "sim/state.h"

void WriteInputState(JsonWriter& w) {
  w.Field("inputDevices", static_cast<int32_t>(inputDevices.size()));
  w.Key("keysDown").BeginArray();
  for (int code = 0; code < 256; ++code)
    if (keyboardState[code] >= 128) w.Int(code);
  w.EndArray();
  w.Key("joysticks").BeginArray();
  for (size_t d = 1; d < inputDevices.size(); ++d) {
    const fidevice& j = inputDevices[d];
    w.BeginObject();
    w.Field("device", static_cast<int32_t>(d));
    w.Field("guid", j.guid);
    w.Field("name", j.name);
    w.Field("connected", j.device);
    w.EndObject();
  }
  w.EndArray();
}
