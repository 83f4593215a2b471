// State keys of the star field, the lights, the HUD messages and the outcome.
#include "effects/flares.h"
#include "effects/stars.h"
#include "gameplay/hud.h"
#include "sim/state.h"

void WriteHudState(json& s) {
  s["stars"] = {{"count", starCount}, {"speed", starSpeed}, {"baseSpeed", starBaseSpeed}};
  json lights = json::array();
  for (const tlight& l : lightList) lights.push_back({{"x", l.x}, {"y", l.y}, {"size", l.size}});
  s["lights"] = std::move(lights);
  s["messageQueue"] = GameTexts(messageQueue);
  s["messageLines"] = GameTexts(messageLines);
  s["msgOffset"] = msgOffset;
  s["msgLineAge"] = msgLineAge;
  s["msgTypeTimer"] = msgTypeTimer;
  s["outcomeDone"] = outcomeDone;
}
