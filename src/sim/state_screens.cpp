// State keys of the menu screens: the option boxes and the key rows with their bindings.
#include "frontend/screens.h"
#include "sim/state.h"

void WriteScreensState(json& s) {
  json boxes = json::array();
  for (const tcbox& b : optionBoxes) boxes.push_back({{"text", GameText(b.text)}, {"ticked", b.ticked}});
  s["optionBoxes"] = std::move(boxes);
  json rows = json::array();
  for (const tkeyrow& r : keyRows) rows.push_back({{"y", r.y}, {"code", *r.code}, {"device", *r.device}});
  s["keyRows"] = std::move(rows);
}
