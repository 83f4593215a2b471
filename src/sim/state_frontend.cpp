// State keys of the front end and the highscore table.
#include "frontend/menu.h"
#include "shell/savefiles.h"
#include "sim/state.h"
#include "world/frontend.h"

void WriteFrontendState(JsonWriter& w) {
  w.Field("menuActive", menuActive).Field("introActive", introActive).Field("briefingActive", briefingActive);
  w.Field("creditsActive", creditsActive).Field("endTextActive", endTextActive);
  w.Field("nameEntryActive", nameEntryActive)
      .Field("nameEntryPlayer", nameEntryPlayer)
      .Field("nameText", nameText);
  w.Key("screens").BeginObject();
  w.Field("setup", setupScreen).Field("level", levelScreen).Field("controls", controlsScreen);
  w.Field("scores", scoresScreen).Field("options", optionsScreen);
  w.EndObject();
  w.Field("introPos", introPos).Field("creditsPos", creditsPos).Field("briefTimer", briefTimer);
  w.Field("endFade", endFade).Field("captureRow", captureRow);
  w.Key("highscores").BeginArray();
  for (const thighscore& h : highscores)
    w.BeginObject().Field("score", h.score).Field("name", h.name).EndObject();
  w.EndArray();
  w.Key("menuItems").BeginArray();
  for (const tmenuitem& m : menuItems) {
    w.BeginObject().Field("text", m.text).Field("x", m.x).Field("y", m.y).Field("glow", m.glow);
    w.Field("style", m.style).Field("glyphSize", m.glyphSize).Field("visible", m.visible).EndObject();
  }
  w.EndArray();
  w.Key("sliders").BeginArray();
  for (const tslider& s : menuSliders) {
    w.BeginObject().Field("x", s.x).Field("y", s.y).Field("maxValue", s.maxValue).Field("value", s.value);
    w.Field("visible", s.visible).EndObject();
  }
  w.EndArray();
  w.Field("ringRadius", ringRadius).Field("cursorFrame", cursorFrame).Field("blackFade", blackFade);
  w.Field("logoTimer", logoTimer).Field("backgroundScroll", backgroundScroll);
}
