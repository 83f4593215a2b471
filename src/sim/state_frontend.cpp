// State keys of the front end and the highscore table.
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
}
