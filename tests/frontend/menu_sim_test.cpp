// The front end through the harness: intro, menu, briefing, level, Escape, the players button,
// the frame-rate key, and a highscore name typed after a game over.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/ini.h"
#include "shell/savefiles.h"
#include "support/level_fixture.h"
#include "support/sim_runner.h"

namespace {

bool HaveGameData() {
  return std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/Bitmaps.gfx");
}

void SetConfig(const std::string& dir, const std::string& section, const std::string& key, int32_t value) {
  IniFile ini;
  ini.Load(dir + "config.ini");
  ini.WriteInteger(section, key, value);
  ASSERT_TRUE(ini.Save(dir + "config.ini"));
}

// Runs the harness to the last of the frames and reads the states written after each.
std::map<int, Json> RunScript(const std::string& dir, const std::string& script,
                              const std::vector<int>& frames, const std::vector<std::string>& extra = {}) {
  WriteFile(dir + "script.txt", script);
  std::vector<std::string> args = {"--program-folder", dir, "--script", dir + "script.txt"};
  int last = 0;
  for (int f : frames) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":" + dir + "state" + std::to_string(f) + ".json");
    last = std::max(last, f);
  }
  args.push_back("--frames");
  args.push_back(std::to_string(last));
  args.insert(args.end(), extra.begin(), extra.end());
  SimResult r = RunSim(args);
  std::map<int, Json> states;
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  if (r.exitCode != 0) return states;
  for (int f : frames) states[f] = ReadState(dir + "state" + std::to_string(f) + ".json");
  return states;
}

TEST(MenuInGame, FromTheIntroThroughABriefingIntoTheLevelAndBack) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  std::string dir = MakeTempFolder("menusim");
  CopyGameFolder(dir);
  SetConfig(dir, "Gen", "Run", 1);  // not the first run: a key may skip the intro
  // Half time units a frame: the glow climbs 10 a frame from frame 3 and stops at 230.
  auto s = RunScript(dir,
                     "2 char 32\n"
                     "3 mouse 100 50\n"
                     "30 button left down\n"
                     "31 button left up\n"
                     "35 char 32\n"
                     "40 char 27\n"
                     "41 mouse 600 720\n"
                     "42 button left down\n"
                     "43 button left up\n"
                     "45 char 102\n",
                     {1, 2, 29, 30, 35, 40, 42, 45}, {"--null-device", "--frame-time", "0.5"});
  ASSERT_EQ(s.size(), 8u);
  EXPECT_TRUE(s[1]["introActive"].b);
  EXPECT_FALSE(s[2]["introActive"].b);
  EXPECT_TRUE(s[2]["menuActive"].b);
  // The bindings come from the configuration.
  IniFile config;
  config.Load(dir + "config.ini");
  const Json& bindings = s[2]["players"][1]["bindings"];
  for (const char* name : {"up", "down", "left", "right", "shoot1", "shoot2", "change"}) {
    EXPECT_EQ(bindings[name][0].i(), config.ReadInteger("players", std::string("1") + name + "K", -1))
        << name;
    EXPECT_EQ(bindings[name][1].i(), config.ReadInteger("players", std::string("1") + name + "D", -1))
        << name;
  }

  const Json& hovered = s[29];
  EXPECT_EQ(hovered["menuItems"][0]["text"].str, "Neues Spiel");
  EXPECT_EQ(hovered["menuItems"][0]["glow"].d(), 230);
  EXPECT_EQ(hovered["ringRadius"].d(), -10);
  EXPECT_FALSE(hovered["briefingActive"].b);

  EXPECT_TRUE(s[30]["briefingActive"].b);
  EXPECT_TRUE(s[30]["menuActive"].b);
  EXPECT_EQ(s[30]["levelIndex"].i(), 0);

  EXPECT_FALSE(s[35]["briefingActive"].b);
  EXPECT_FALSE(s[35]["menuActive"].b);

  EXPECT_TRUE(s[40]["menuActive"].b);
  EXPECT_FALSE(s[40]["briefingActive"].b);
  EXPECT_EQ(s[40]["lastPlayer"].i(), 0);

  EXPECT_EQ(s[42]["lastPlayer"].i(), 1);
  EXPECT_EQ(s[42]["menuItems"][7]["text"].str, "2 Spieler");
  EXPECT_FALSE(s[42]["showFrameRate"].b);
  EXPECT_TRUE(s[45]["showFrameRate"].b);
  // The players button is a setting: the shutdown writes it back.
  IniFile ini;
  ini.Load(dir + "config.ini");
  EXPECT_EQ(ini.ReadInteger("Options", "playercnt", -1), 1);
}

TEST(MenuInGame, FirstRunCannotSkipTheIntro) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  std::string dir = MakeTempFolder("menusimrun");
  CopyGameFolder(dir);
  SetConfig(dir, "Gen", "Run", 0);
  auto s = RunScript(dir, "2 char 32\n", {2}, {"--null-device"});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(s[2]["introActive"].b);
}

// Full screen at a resolution other than 1024 x 768: the pointer still is in virtual units.
TEST(MenuInGame, PlayersButtonWorksInFullScreenAtAnotherResolution) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  std::string dir = MakeTempFolder("menusimres");
  CopyGameFolder(dir);
  SetConfig(dir, "Gen", "Run", 1);
  SetConfig(dir, "Graphics", "resX", 1280);
  SetConfig(dir, "Graphics", "resY", 1024);
  SetConfig(dir, "Graphics", "windowed", 0);
  auto s = RunScript(dir, "2 char 32\n3 mouse 600 720\n4 button left down\n5 button left up\n", {4},
                     {"--screenshot", "4:" + dir + "shot.png"});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[4]["config"]["resX"].i(), 1280);
  EXPECT_EQ(s[4]["config"]["windowed"].i(), 0);
  EXPECT_EQ(s[4]["lastPlayer"].i(), 1);
  // The picture fills the whole screen: in the configured mode where the screen has it, else the
  // desktop's own mode with the 1024 x 768 picture scaled into it. The PNG header carries its size.
  std::string png = ReadFile(dir + "shot.png");
  ASSERT_GT(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  const uint32_t w = be32(16), h = be32(20);
  const bool configuredMode = w == 1280u && h == 1024u;
  const bool desktopMode = w >= 1024u && h >= 768u && !configuredMode;
  EXPECT_TRUE(configuredMode || desktopMode) << w << " x " << h;
}

// Ten records with scores -1, 0, 1 .. 8: a score of 0 beats the lowest only. Names empty unless
// given (names[i] for entry i).
std::string LowScoresFile(const std::vector<std::string>& names = {}) {
  std::string b;
  for (int32_t s = -1; s < 9; ++s) {
    const size_t entry = static_cast<size_t>(s + 1);
    const std::string name = entry < names.size() ? names[entry] : std::string();
    b.push_back(static_cast<char>(name.size()));
    b += ScrambleName(name, ScoreKey());
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<uint32_t>(s) >> (8 * i)) & 0xFF));
  }
  return b;
}

TEST(NameEntryInGame, GameOverAsksPlayerOneForANameThatTheScoresFileKeeps) {
  LevelFixture fx("namesim");
  fx.EnemyFile("still.enm", Ini({"[Gen]", "Str=10", "[Move]", "Patt=9"}));
  // A short level whose kill limit can't be met: the mission fails and the ships explode.
  fx.LevelFile("fail.lvl",
               "[General]\r\nSpeed=20\r\nLength=200\r\nkilllimit=1\r\n[Bg]\r\n0IMG=0\r\n0Speed=2\r\n"
               "[EnemyCFG]\r\n0=still.enm\r\n[Enemies]\r\n0t=0\r\n0x=500\r\n0y=900000\r\n");
  fx.Catalogue({"fail.lvl"});
  WriteFile(fx.dir() + "scores.ini", LowScoresFile());
  WriteFile(fx.dir() + "typing.txt",
            // Capital A, space and a-umlaut are not glyphs; Backspace takes the d back.
            "200 char 65\n200 char 98\n200 char 32\n201 char 99\n201 char 228\n201 char 100\n"
            "202 char 8\n203 char 13\n");
  auto s = fx.Run(0, {199, 201, 202, 203, 204}, {"--script", fx.dir() + "typing.txt"});
  ASSERT_EQ(s.size(), 5u);
  const Json& asked = s[199];
  EXPECT_TRUE(asked["nameEntryActive"].b);
  EXPECT_TRUE(asked["briefingActive"].b);
  EXPECT_EQ(asked["nameEntryPlayer"].i(), 0);
  EXPECT_EQ(s[201]["nameText"].str, "bcd");
  EXPECT_EQ(s[202]["nameText"].str, "bc");
  EXPECT_EQ(s[203]["nameText"].str, "");
  // The 0 goes below the equal 0 and pushes the -1 out.
  EXPECT_EQ(s[203]["highscores"][0]["name"].str, "bc");
  EXPECT_EQ(s[203]["highscores"][0]["score"].i(), 0);
  EXPECT_EQ(s[203]["highscores"][1]["score"].i(), 0);
  // Nobody left to ask: the briefing of the reloaded level shows.
  EXPECT_FALSE(s[204]["nameEntryActive"].b);
  EXPECT_TRUE(s[204]["briefingActive"].b);

  // The game's own reader gives back what the shutdown wrote.
  ReadSaveFiles(fx.dir());
  EXPECT_EQ(highscores[0].name, "bc");
  EXPECT_EQ(highscores[0].score, 0);
  EXPECT_EQ(highscores[1].name, "");
  EXPECT_EQ(highscores[1].score, 0);
  EXPECT_EQ(highscores[9].score, 8);
  DefaultHighscores();
  levelReached = 0;
}

// Typing stops at 24 characters, where the name still fits the entry and scores screens; a longer
// name already in scores.ini is shown, kept and written back whole.
TEST(NameEntryInGame, TypingStopsAtTwentyFourCharactersAndLongerStoredNamesStay) {
  LevelFixture fx("namecap");
  fx.EnemyFile("still.enm", Ini({"[Gen]", "Str=10", "[Move]", "Patt=9"}));
  fx.LevelFile("fail.lvl",
               "[General]\r\nSpeed=20\r\nLength=200\r\nkilllimit=1\r\n[Bg]\r\n0IMG=0\r\n0Speed=2\r\n"
               "[EnemyCFG]\r\n0=still.enm\r\n[Enemies]\r\n0t=0\r\n0x=500\r\n0y=900000\r\n");
  fx.Catalogue({"fail.lvl"});
  const std::string stored = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz";  // 62
  WriteFile(fx.dir() + "scores.ini", LowScoresFile({"", "", "", "", "", stored}));
  const std::string typed = "abcdefghijklmnopqrstuvwxyz0123";  // 30
  std::string script;
  for (char c : typed) script += "200 char " + std::to_string(static_cast<int>(c)) + "\n";
  // At the cap Backspace makes room for exactly one more character.
  script += "201 char 8\n201 char 57\n201 char 56\n202 char 13\n";
  WriteFile(fx.dir() + "typing.txt", script);
  auto s = fx.Run(0, {199, 200, 201, 202}, {"--script", fx.dir() + "typing.txt"});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[199]["highscores"][5]["name"].str, stored);
  EXPECT_EQ(s[200]["nameText"].str, typed.substr(0, 24));
  EXPECT_EQ(s[201]["nameText"].str, typed.substr(0, 23) + "9");
  EXPECT_EQ(s[202]["highscores"][0]["name"].str, typed.substr(0, 23) + "9");
  EXPECT_EQ(s[202]["highscores"][5]["name"].str, stored);

  ReadSaveFiles(fx.dir());
  EXPECT_EQ(highscores[0].name, typed.substr(0, 23) + "9");
  EXPECT_EQ(highscores[5].name, stored);
  DefaultHighscores();
  levelReached = 0;
}

TEST(NameEntryInGame, EndOfTheGameAsksForTheNameThenShowsTheEndTextAndTheCredits) {
  LevelFixture fx("endsim");
  // Nothing to destroy and no kill limit: the level is won when it has scrolled past its end.
  fx.LevelFile("won.lvl",
               "[General]\r\nSpeed=20\r\nLength=200\r\nkilllimit=0\r\n[Bg]\r\n0IMG=0\r\n0Speed=2\r\n");
  fx.Catalogue({"won.lvl"});
  WriteFile(fx.dir() + "scores.ini", LowScoresFile());
  WriteFile(fx.dir() + "keys.txt", "400 char 120\n400 char 13\n402 char 32\n403 char 32\n");
  auto s = fx.Run(0, {399, 400, 401, 402, 403}, {"--script", fx.dir() + "keys.txt"});
  ASSERT_EQ(s.size(), 5u);
  // The name entry over the menu background, the end text waiting behind it.
  EXPECT_TRUE(s[399]["endTextActive"].b);
  EXPECT_TRUE(s[399]["nameEntryActive"].b);
  EXPECT_TRUE(s[399]["briefingActive"].b);
  EXPECT_EQ(s[399]["nameEntryPlayer"].i(), 0);
  EXPECT_EQ(s[400]["highscores"][0]["name"].str, "x");
  // Nobody left: the end text shows.
  EXPECT_FALSE(s[401]["nameEntryActive"].b);
  EXPECT_FALSE(s[401]["briefingActive"].b);
  EXPECT_TRUE(s[401]["endTextActive"].b);
  EXPECT_GT(s[401]["endFade"].d(), 0);
  // A key: the credits, which stay; the next key: the menu.
  EXPECT_FALSE(s[402]["endTextActive"].b);
  EXPECT_TRUE(s[402]["creditsActive"].b);
  EXPECT_FALSE(s[403]["creditsActive"].b);
  EXPECT_TRUE(s[403]["menuActive"].b);
  EXPECT_EQ(s[403]["levelIndex"].i(), 0);
}

}  // namespace
