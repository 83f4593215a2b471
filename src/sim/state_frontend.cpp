// State keys of the front end and the highscore table.
#include "frontend/menu.h"
#include "shell/savefiles.h"
#include "sim/state.h"
#include "world/frontend.h"

// Writes which front-end screens are active, their timers and positions, and the contents of the
// highscore table, the menu items and the sliders. It only reads globals, and the player name,
// highscore names and menu texts pass through GameText before they enter the JSON.
void WriteFrontendState(json& s) {
  s["menuActive"] = menuActive;
  s["introActive"] = introActive;
  s["briefingActive"] = briefingActive;
  s["creditsActive"] = creditsActive;
  s["endTextActive"] = endTextActive;
  s["nameEntryActive"] = nameEntryActive;
  s["nameEntryPlayer"] = nameEntryPlayer;
  s["nameText"] = GameText(nameText);
  s["screens"] = {{"setup", setupScreen},
                  {"level", levelScreen},
                  {"controls", controlsScreen},
                  {"scores", scoresScreen},
                  {"options", optionsScreen}};
  s["introPos"] = introPos;
  s["creditsPos"] = creditsPos;
  s["briefTimer"] = briefTimer;
  s["endFade"] = endFade;
  s["captureRow"] = captureRow;
  // Scores keep the table's order; nothing is sorted here.
  json scores = json::array();
  for (const thighscore& h : highscores) scores.push_back({{"score", h.score}, {"name", GameText(h.name)}});
  s["highscores"] = std::move(scores);
  json items = json::array();
  // Hidden items are listed too, with visible telling them apart, so a position in the array
  // equals the index in menuItems. The sliders below follow the same rule.
  for (const tmenuitem& m : menuItems) {
    items.push_back({{"text", GameText(m.text)},
                     {"x", m.x},
                     {"y", m.y},
                     {"glow", m.glow},
                     {"style", m.style},
                     {"glyphSize", m.glyphSize},
                     {"visible", m.visible}});
  }
  s["menuItems"] = std::move(items);
  json sliders = json::array();
  for (const tslider& l : menuSliders) {
    sliders.push_back(
        {{"x", l.x}, {"y", l.y}, {"maxValue", l.maxValue}, {"value", l.value}, {"visible", l.visible}});
  }
  s["sliders"] = std::move(sliders);
  s["ringRadius"] = ringRadius;
  s["cursorFrame"] = cursorFrame;
  s["blackFade"] = blackFade;
  s["logoTimer"] = logoTimer;
  s["backgroundScroll"] = backgroundScroll;
}
