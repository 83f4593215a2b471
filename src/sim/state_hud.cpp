// State keys of the star field, the lights, the HUD messages and the outcome.
#include "effects/flares.h"
#include "effects/stars.h"
#include "gameplay/hud.h"
#include "sim/state.h"

namespace {

void StringList(JsonWriter& w, const char* key, const std::vector<std::string>& list) {
  w.Key(key).BeginArray();
  for (const std::string& s : list) w.String(s);
  w.EndArray();
}

}  // namespace

void WriteHudState(JsonWriter& w) {
  w.Key("stars").BeginObject();
  w.Field("count", starCount).Field("speed", starSpeed).Field("baseSpeed", starBaseSpeed);
  w.EndObject();
  w.Key("lights").BeginArray();
  for (const tlight& l : lightList) {
    w.BeginObject().Field("x", l.x).Field("y", l.y).Field("size", l.size).EndObject();
  }
  w.EndArray();
  StringList(w, "messageQueue", messageQueue);
  StringList(w, "messageLines", messageLines);
  w.Field("msgOffset", msgOffset).Field("msgLineAge", msgLineAge).Field("msgTypeTimer", msgTypeTimer);
  w.Field("outcomeDone", outcomeDone);
}
