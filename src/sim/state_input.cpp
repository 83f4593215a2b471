// State keys of the input unit.
#include "input/input.h"
#include "sim/state.h"

void WriteInputState(JsonWriter& w) {
  w.Field("inputDevices", static_cast<int32_t>(inputDevices.size()));
  w.Key("keysDown").BeginArray();
  for (int code = 0; code < 256; ++code)
    if (keyboardState[code] >= 128) w.Int(code);
  w.EndArray();
}
