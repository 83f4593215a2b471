// State keys of the briefing typing clock and the credits' burn sweeps.
#include "frontend/briefing.h"
#include "frontend/credits.h"
#include "sim/state.h"

void WriteStoryState(json& s) {
  s["briefTypeTimer"] = briefTypeTimer;
  s["creditsBurnX"] = creditsBurnX;
  s["creditsBurnDone"] = creditsBurnDone;
}
