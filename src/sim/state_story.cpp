// State keys of the briefing typing clock and the credits' burn sweeps.
#include "frontend/briefing.h"
#include "frontend/credits.h"
#include "sim/state.h"

void WriteStoryState(JsonWriter& w) {
  w.Field("briefTypeTimer", briefTypeTimer);
  w.Key("creditsBurnX").BeginArray();
  for (double x : creditsBurnX) w.Double(x);
  w.EndArray();
  w.Key("creditsBurnDone").BeginArray();
  for (bool done : creditsBurnDone) w.Bool(done);
  w.EndArray();
}
