// State keys of the menu screens: the option boxes and the key rows with their bindings.
#include "frontend/screens.h"
#include "sim/state.h"

void WriteScreensState(JsonWriter& w) {
  w.Key("optionBoxes").BeginArray();
  for (const tcbox& b : optionBoxes)
    w.BeginObject().Field("text", b.text).Field("ticked", b.ticked).EndObject();
  w.EndArray();
  w.Key("keyRows").BeginArray();
  for (const tkeyrow& r : keyRows) {
    w.BeginObject().Field("y", r.y);
    w.Field("code", *r.code).Field("device", *r.device);
    w.EndObject();
  }
  w.EndArray();
}
