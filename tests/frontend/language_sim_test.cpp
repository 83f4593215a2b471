// The language through the harness, set in the child's environment as a desktop sets it: the
// menu, the option boxes and the first level's briefing in English or German, and a player's
// level without English beside the English HUD.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/sim_runner.h"

namespace {

// One file stands for the whole data set. The tests skip without it, since the harness has no
// levels to load.
bool HaveGameData() {
  return std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/Bitmaps.gfx");
}

// The test process's environment with only the given language variables.
std::vector<std::string> LanguageEnvironment(const std::vector<std::string>& vars) {
  // All four variables are named so that none from the machine running the test gets through; an
  // inherited LANGUAGE or LC_ALL would outrank the LANG a case sets.
  return EnvironmentWith({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}, vars);
}

// Runs level k of the folder for `frames` frames and returns the state after the last.
Json RunLevel(const std::string& dir, int k, int frames, const std::vector<std::string>& vars) {
  // The cases of a test share one folder, so an old state file is removed first. Otherwise a run
  // that wrote nothing would be judged by its predecessor's state.
  const std::string state = dir + "state.json";
  std::filesystem::remove(state);
  SimResult r =
      RunSim({"--program-folder", dir, "--level", std::to_string(k), "--frames", std::to_string(frames),
              "--state", std::to_string(frames) + ":" + state, "--no-shutdown", "--null-device"},
             LanguageEnvironment(vars));
  // A fatal ASSERT can't be used in a function that returns a value. A failed run therefore
  // returns an empty Json, and the callers stop on its type.
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  return r.exitCode == 0 ? ReadState(state) : Json{};
}

// Without a key the list holds plain strings; with one, it holds objects and that member is taken
// from each.
std::vector<std::string> Texts(const Json& list, const char* key = nullptr) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.size(); ++i) out.push_back(key ? list[i][key].str : list[i].str);
  return out;
}

// The order is that of the game's menu items, and the comparison covers the whole list, so an
// added or moved item has to change here and in the English list alike.
const std::vector<std::string> kGermanMenu = {
    "Neues Spiel", "Levelwahl", "Credits",  "Spielersetup", "Zurueck",        "Steuerung",    "Scores",
    "1 Spieler",   "Wechseln",  "Wechseln", "Optionen",     "Wiederholungen", "Netzwerkspiel"};
const std::vector<std::string> kEnglishMenu = {
    "New Game", "Select Level", "Credits", "Player Setup", "Back",    "Controls",    "Scores",
    "1 Player", "Change",       "Change",  "Options",      "Replays", "Network game"};
// Umlauts are spelled out, as in Glueheffekte, and the order is that of the option boxes.
const std::vector<std::string> kGermanBoxes = {"Transparente Sterne",
                                               "Linseneffekte",
                                               "Sonneneffekte",
                                               "Funken",
                                               "Druckwellen",
                                               "Glueheffekte",
                                               "Niedrige Partikeldichte",
                                               "Mittlere Partikeldichte",
                                               "Hohe Partikeldichte",
                                               "Sound",
                                               "Musik"};
// Entry by entry the counterpart of kGermanBoxes.
const std::vector<std::string> kEnglishBoxes = {"Transparent stars",
                                                "Lens flares",
                                                "Sun flares",
                                                "Sparks",
                                                "Shock waves",
                                                "Glow effects",
                                                "Low particle density",
                                                "Medium particle density",
                                                "High particle density",
                                                "Sound",
                                                "Music"};

}  // namespace

// LANGUAGE wins over LANG, and LC_ALL does too, but LANGUAGE=en has no effect when LANG is C.
// German is the fallback: a C locale gives it just as de_DE does.
TEST(LanguageInGame, TheEnvironmentPicksEnglishOrTheGermanOriginal) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  const std::string dir = MakeTempFolder("langsim");
  CopyGameFolder(dir);
  struct Case {
    std::vector<std::string> vars;
    bool english;
  } cases[] = {
      {{"LANG=en_US.UTF-8"}, true},
      {{"LANGUAGE=en", "LANG=de_DE.UTF-8"}, true},
      {{"LC_ALL=en_GB.UTF-8", "LANG=de_DE.UTF-8"}, true},
      {{"LANG=C"}, false},
      {{"LANG=de_DE.UTF-8"}, false},
      {{"LANGUAGE=en", "LANG=C"}, false},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& v : c.vars) name += v + " ";
    SCOPED_TRACE(name);
    // One frame of the first level is enough, because the menu, the boxes and the briefing are all
    // in the state by then.
    Json s = RunLevel(dir, 0, 1, c.vars);
    ASSERT_EQ(s.type, Json::Object);
    EXPECT_EQ(Texts(s["menuItems"], "text"), c.english ? kEnglishMenu : kGermanMenu);
    // Every label about 150 units wide, measured on the label shown.
    for (size_t i = 0; i < s["menuItems"].size(); ++i) {
      const size_t length = s["menuItems"][i]["text"].str.size();
      // The glyph size depends on the length of the label: "New Game" has 8 characters and gets
      // 150 / 8 = 18.75, "Neues Spiel" has 11 and gets about 13.6. Sizes worked out from the
      // German text before translation would miss the tolerance of 0.5.
      EXPECT_NEAR(s["menuItems"][i]["glyphSize"].d(), 150.0 / length, 0.5) << i;
    }
    EXPECT_EQ(Texts(s["optionBoxes"], "text"), c.english ? kEnglishBoxes : kGermanBoxes);

    const Json& typed = s["briefTyped"];
    const Json& remain = s["briefRemain"];
    ASSERT_GE(remain.size(), 4u);
    // The briefing is typed out bit by bit, moving from the remaining to the typed part. Joining
    // both gives the full line however far the typing has come.
    EXPECT_EQ(typed[0].str + remain[0].str,
              c.english ? "Mission 1: The Nebula of Kalvendrith" : "Einsatz 1: Der Nebel von Kalvendrith");
    EXPECT_EQ(typed[2].str + remain[2].str, c.english
                                                ? "Pilot, the border watch in the nebula has gone silent."
                                                : "Pilot, die Grenzwacht im Nebel meldet sich nicht mehr.");
    ASSERT_GE(s["briefTexts"].size(), 1u);
    EXPECT_EQ(s["briefTexts"][0]["text"].str, c.english ? "Fighter wing" : "Jaegerverband");
    ASSERT_GE(s["levelMessages"].size(), 1u);
    EXPECT_EQ(s["levelMessages"][0]["text"].str, c.english ? "Enemy contact ahead" : "Feindkontakt voraus");
    // Only the text changes with the language; the position at which the message is due stays the
    // same.
    EXPECT_EQ(s["levelMessages"][0]["pos"].i(), -600);
  }
}

// Texts from the level's files have no English version here and must come through unchanged in
// both runs, while the outcome message belongs to the game and follows the language.
TEST(LanguageInGame, APlayersLevelWithoutEnglishKeepsItsGermanTextsBesideTheEnglishHud) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  const std::string dir = MakeTempFolder("langown");
  CopyGameFolder(dir);
  // The own level is second in the list, so it runs as level 1.
  WriteFile(dir + "Level/levels.txt", "level1.lvl\r\n0\r\neigen.lvl\r\n0\r\n");
  // No enemies, a short level: the outcome is decided in frame 9 while the own message types.
  WriteFile(dir + "Level/eigen.lvl",
            "[General]\r\nSpeed=100\r\nLength=0\r\n[Brief]\r\nTEXT=eigen.txt\r\n0Text=Meine Markierung\r\n"
            "[Messages]\r\n0TXT=Eigene Meldung\r\n0POS=-700\r\n");
  // The file that TEXT in the level's [Brief] section names; its only line is the whole briefing.
  WriteFile(dir + "Level/eigen.txt", "Mein eigener Einsatz\r\n");
  struct Case {
    // The outcome is the one expectation that differs between the two rows.
    std::string lang, outcome;
  } cases[] = {{"LANG=en_US.UTF-8", "Mission accomplished"}, {"LANG=C", "Mission erfolgreich"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // Twelve frames reach past the outcome in frame 9 but end before the first message is fully
    // typed, so both are still in the queue.
    Json s = RunLevel(dir, 1, 12, {c.lang});
    ASSERT_EQ(s.type, Json::Object);
    EXPECT_EQ(s["briefTyped"][0].str + s["briefRemain"][0].str, "Mein eigener Einsatz");
    EXPECT_EQ(s["briefTexts"][0]["text"].str, "Meine Markierung");
    // The level's message, due in frame 1, is half typed: on its line and the rest still queued.
    ASSERT_EQ(s["messageQueue"].size(), 2u);
    ASSERT_GE(s["messageLines"].size(), 1u);
    // As with the briefing, the part on the line and the part still queued make up the whole
    // message.
    EXPECT_EQ(s["messageLines"][0].str + s["messageQueue"][0].str, "Eigene Meldung");
    // The outcome waits behind the level's own message, so a German and an English text can stand
    // in the queue together.
    EXPECT_EQ(s["messageQueue"][1].str, c.outcome);
  }
}
