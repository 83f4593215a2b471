// Game controllers through the harness: a mapped pad flies a ship with no binding, Start pauses,
// a player's own binding to a pad wins over the standard layout, a hit rumbles, a replay keeps
// what the pad did; a plain joystick stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/ini.h"
#include "support/level_fixture.h"

namespace {

// Player 1 on the cursor keys, player 2 on W A S D; count 1 = two players. replace swaps one
// binding line ("0shoot1K=157" for "0shoot1K=257\r\n0shoot1D=1"), extra follows the players.
std::string Config(int playerCount, const std::string& extra = "", const std::string& replace = "",
                   const std::string& with = "") {
  std::string text =
      "[Gen]\r\nConfig=1\r\n[Options]\r\nplayercnt=" + std::to_string(playerCount) +
      "\r\n[players]\r\n0upK=200\r\n0downK=208\r\n0leftK=203\r\n0rightK=205\r\n0shoot1K=157\r\n"
      "0shoot2K=54\r\n0changeK=28\r\n1upK=17\r\n1downK=31\r\n1leftK=30\r\n1rightK=32\r\n"
      "1shoot1K=29\r\n1shoot2K=42\r\n1changeK=16\r\n";
  if (!replace.empty()) text.replace(text.find(replace), replace.size(), with);
  return text + extra;
}

// A level that stands still (speed 0) with nothing in it, or with the enemies given.
void EmptyLevel(LevelFixture& fx, const std::vector<std::string>& enemies = {}) {
  fx.Catalogue({"pads.lvl"});
  std::vector<std::string> lines = {"[General]", "Speed=0", "Length=100000", "maxgun=5"};
  lines.insert(lines.end(), enemies.begin(), enemies.end());
  fx.LevelFile("pads.lvl", Ini(lines));
}

int Shots(const Json& s, int owner) {
  int n = 0;
  for (const Json& shot : s["shots"].arr) n += shot["owner"].i() == owner;
  return n;
}

bool ShowsLine(const Json& s, const std::string& text) {
  for (const Json& line : s["messageLines"].arr)
    if (line.str == text) return true;
  return false;
}

TEST(PadsSim, PadPluggedInMidLevelFliesPlayerOneFiresWithAAndStartPauses) {
  LevelFixture fx("pads_fly");
  WriteFile(fx.dir() + "config.ini", Config(0));
  EmptyLevel(fx);
  WriteFile(fx.dir() + "run.script",
            "5 pad 1 attach xbox\n"
            "6 pad 1 axis leftx -32768\n"
            "10 pad 1 axis leftx -6000\n"                              // inside the dead zone
            "14 pad 1 axis leftx 20000\n14 pad 1 axis lefty -20000\n"  // up and to the right
            "18 pad 1 axis leftx 0\n18 pad 1 axis lefty 0\n"
            "20 pad 1 button a down\n21 pad 1 button a up\n"
            "30 pad 1 button start down\n31 pad 1 button start up\n"
            "40 pad 1 button start down\n41 pad 1 button start up\n");
  auto st = fx.Run(0, {4, 5, 9, 13, 17, 19, 20, 30, 31, 35, 41}, {"--script", fx.dir() + "run.script"});
  ASSERT_EQ(st.size(), 11u);

  EXPECT_TRUE(st[4]["joysticks"].arr.empty());
  const Json& pad = st[5]["joysticks"][0];
  EXPECT_EQ(pad["controller"].str, "xbox");
  EXPECT_EQ(pad["player"].i(), 1);
  EXPECT_EQ(pad["name"].str, "Scripted xbox pad 1");
  EXPECT_TRUE(pad["connected"].b);

  const auto x = [&](int f) { return st[f]["players"][0]["posX"].d(); };
  const auto y = [&](int f) { return st[f]["players"][0]["posY"].d(); };
  EXPECT_DOUBLE_EQ(x(9), x(5) - 4 * 20) << "four frames of the stick held left";
  EXPECT_DOUBLE_EQ(x(13), x(9)) << "a stick a little off centre moves nothing";
  EXPECT_DOUBLE_EQ(x(17), x(13) + 4 * 20) << "the diagonal moves right";
  EXPECT_DOUBLE_EQ(y(17), y(13) - 4 * 20) << "and up";
  EXPECT_DOUBLE_EQ(x(19), x(17));

  EXPECT_EQ(Shots(st[19], 0), 0);
  EXPECT_EQ(Shots(st[20], 0), 4) << "south fires the first volley";

  EXPECT_EQ(st[30]["GameSpeed"].d(), 30) << "Start acts on its release, as the Pause key";
  EXPECT_EQ(st[31]["GameSpeed"].d(), 0);
  EXPECT_EQ(st[35]["GameSpeed"].d(), 0);
  EXPECT_EQ(st[41]["GameSpeed"].d(), 30) << "and goes on at the next";
}

TEST(PadsSim, TwoPadsFlyTwoPlayersAndAPlainJoystickStaysAsItWas) {
  LevelFixture fx("pads_two");
  WriteFile(fx.dir() + "config.ini", Config(1));
  EmptyLevel(fx);
  WriteFile(fx.dir() + "run.script",
            "1 pad 1 attach playstation\n1 pad 2 attach nintendo\n1 joy 3 attach\n"
            "3 pad 2 button dpright down\n3 pad 2 button a down\n"
            "3 joy 3 axis x -255\n3 joy 3 button 0 down\n");
  auto st = fx.Run(0, {1, 2, 6}, {"--script", fx.dir() + "run.script"});
  ASSERT_EQ(st.size(), 3u);
  const Json& pads = st[1]["joysticks"];
  ASSERT_EQ(pads.size(), 3u);
  EXPECT_EQ(pads[0]["controller"].str, "playstation");
  EXPECT_EQ(pads[0]["player"].i(), 1);
  EXPECT_EQ(pads[1]["controller"].str, "nintendo");
  EXPECT_EQ(pads[1]["player"].i(), 2);
  EXPECT_TRUE(pads[2].has("controller"));
  EXPECT_EQ(pads[2]["controller"].type, Json::Null) << "a plain joystick";
  EXPECT_EQ(pads[2]["player"].i(), 0);

  const Json& p1 = st[6]["players"][0];
  const Json& p2 = st[6]["players"][1];
  EXPECT_DOUBLE_EQ(p2["posX"].d(), st[2]["players"][1]["posX"].d() + 4 * 20) << "pad 2 flies player 2";
  EXPECT_GT(Shots(st[6], 1), 0) << "and fires for it";
  EXPECT_DOUBLE_EQ(p1["posX"].d(), st[2]["players"][0]["posX"].d()) << "the plain joystick moves nobody";
  EXPECT_EQ(Shots(st[6], 0), 0);
}

// Fire bound to the pad's east button: that is fire now, and south does nothing; the rocket, left
// to its key, would have taken east from the standard layout, but east is bound.
TEST(PadsSim, ABindingToThePadWinsOverTheStandardLayout) {
  LevelFixture fx("pads_bound");
  WriteFile(fx.dir() + "config.ini", Config(0, "", "0shoot1K=157", "0shoot1K=257\r\n0shoot1D=1"));
  EmptyLevel(fx);
  WriteFile(fx.dir() + "run.script", "2 pad 1 button a down\n6 pad 1 button a up\n6 pad 1 button b down\n");
  auto st = fx.Run(0, {5, 6}, {"--script", fx.dir() + "run.script"});
  ASSERT_EQ(st.size(), 2u);
  EXPECT_EQ(Shots(st[5], 0), 0) << "south is not fire any more";
  EXPECT_EQ(Shots(st[6], 0), 4);
  EXPECT_EQ(st[6]["players"][0]["rockets"].i(), 1) << "east is fire only";
  EXPECT_EQ(st[6]["players"][0]["bindings"]["shoot1"][0].i(), 257);
  EXPECT_EQ(st[6]["players"][0]["bindings"]["shoot1"][1].i(), 1);
}

TEST(PadsSim, LosingTheFlyingPadPausesAndItComesBackToItsPlayer) {
  LevelFixture fx("pads_lost");
  WriteFile(fx.dir() + "config.ini", Config(0));
  EmptyLevel(fx);
  WriteFile(fx.dir() + "run.script",
            "1 pad 1 button dpleft down\n5 pad 1 detach\n8 pad 1 attach xbox\n10 pause\n");
  auto st = fx.Run(0, {4, 5, 8, 12}, {"--script", fx.dir() + "run.script"});
  ASSERT_EQ(st.size(), 4u);
  EXPECT_EQ(st[4]["joysticks"][0]["controller"].str, "generic") << "named by pad events: a controller";
  EXPECT_EQ(st[5]["GameSpeed"].d(), 0);
  EXPECT_TRUE(ShowsLine(st[5], "Pad 1 getrennt - Pause"));
  EXPECT_EQ(st[8]["joysticks"][0]["player"].i(), 1);
  EXPECT_EQ(st[8]["joysticks"][0]["controller"].str, "xbox");
  EXPECT_LT(st[12]["players"][0]["posX"].d(), st[8]["players"][0]["posX"].d()) << "flies on after the pause";
}

// The ship flies up into an invulnerable rammer of 100 hit points: the hit asks a light pulse of
// the pad at the player's strength.
TEST(PadsSim, AHitRumblesThePadAtThePlayersStrength) {
  for (const auto& [setting, expected] : {std::pair{"", 0.4}, std::pair{"[Comfort]\r\nrumble=50\r\n", 0.2},
                                          std::pair{"[Comfort]\r\nrumble=0\r\n", 0.0}}) {
    LevelFixture fx("pads_rumble");
    WriteFile(fx.dir() + "config.ini", Config(0, setting));
    fx.EnemyFile("rammer.enm", Ini({"[Gen]", "Str=100", "Inv=1", "Width=80", "Height=80", "Points=5", "[Col]",
                                    "0X1=0", "0X2=80", "0Y1=0", "0Y2=80", "[Explo]", "Count=1", "Delay=0",
                                    "PartsCount=0", "[Move]", "Patt=9"}));
    EmptyLevel(fx, {"[EnemyCFG]", "0=rammer.enm", "[Enemies]", "0t=0", "0x=255", "0y=-100"});
    WriteFile(fx.dir() + "run.script", "1 pad 1 button dpup down\n");
    auto st = fx.Run(0, {24, 25, 26}, {"--script", fx.dir() + "run.script"});
    ASSERT_EQ(st.size(), 3u);
    EXPECT_DOUBLE_EQ(st[24]["players"][0]["health"].d(), 300);
    EXPECT_DOUBLE_EQ(st[24]["joysticks"][0]["rumble"].d(), 0);
    EXPECT_DOUBLE_EQ(st[25]["players"][0]["health"].d(), 200);
    EXPECT_DOUBLE_EQ(st[25]["joysticks"][0]["rumble"].d(), expected) << setting;
  }
}

// What the pad did is in the replay: played back without any pad, it reaches the same state.
TEST(PadsSim, AReplayKeepsWhatThePadFlew) {
  LevelFixture fx("pads_replay");
  WriteFile(fx.dir() + "config.ini", Config(0));
  EmptyLevel(fx);
  WriteFile(fx.dir() + "run.script",
            "2 pad 1 axis leftx 32767\n9 pad 1 axis leftx 0\n9 pad 1 button dpup down\n"
            "12 pad 1 button a down\n15 pad 1 button back down\n");
  auto st =
      fx.Run(0, {14, 17}, {"--script", fx.dir() + "run.script", "--record", fx.dir() + "pad.skvreplay"});
  ASSERT_EQ(st.size(), 2u);
  EXPECT_TRUE(st[17]["menuActive"].b);
  const double x = st[14]["players"][0]["posX"].d(), y = st[14]["players"][0]["posY"].d();
  EXPECT_GT(x, 230);
  EXPECT_LT(y, 600);
  ASSERT_TRUE(std::filesystem::exists(fx.dir() + "pad.skvreplay")) << "Back (Escape) ended the level";
  SimResult r = RunSim({"--program-folder", fx.dir(), "--null-device", "--replay", fx.dir() + "pad.skvreplay",
                        "--verify", "--frames", "14", "--state", "14:" + fx.dir() + "replayed.json"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const Json replayed = ReadState(fx.dir() + "replayed.json");
  EXPECT_DOUBLE_EQ(replayed["players"][0]["posX"].d(), x);
  EXPECT_DOUBLE_EQ(replayed["players"][0]["posY"].d(), y);
  EXPECT_EQ(replayed["joysticks"].size(), 0u);
}

TEST(PadsSim, ScriptRefusesMalformedPadEvents) {
  LevelFixture fx("pads_bad");
  for (const char* bad : {"1 pad 1 attach sega\n", "1 pad 1 button z down\n", "1 pad 1 button a held\n",
                          "1 pad 1 axis leftz 0\n", "1 pad 1 axis leftx 32768\n", "1 pad 17 attach\n",
                          "1 pad 1 detach now\n", "1 pad 1 button misc1 down\n"}) {
    WriteFile(fx.dir() + "bad.script", bad);
    SimResult r =
        RunSim({"--program-folder", fx.dir(), "--null-device", "--script", fx.dir() + "bad.script"});
    EXPECT_EQ(r.exitCode, 2) << bad;
  }
}

// From the menu into a level on a pad alone: a capture takes its button as a pad code that the
// configuration keeps, east goes back one screen, Start starts, south ends the briefing and Back
// is Escape in the level.
TEST(PadsSim, TheMenuOnAPad) {
  if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/levels.txt"))
    GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  const std::string dir = MakeTempFolder("pads_menu");
  CopyGameFolder(dir);
  IniFile ini;
  ini.Load(dir + "config.ini");
  ini.WriteInteger("Gen", "Run", 1);  // run before: a key skips the intro
  ASSERT_TRUE(ini.Save(dir + "config.ini"));
  WriteFile(dir + "run.script",
            "1 char 32\n"
            "5 pad 1 attach playstation\n"
            // "Steuerung", then player 1's "Hoch" row waits for an input: the pad's west button.
            "8 mouse 100 250\n8 button left down\n9 button left up\n"
            "12 mouse 870 95\n12 button left down\n13 button left up\n"
            "15 pad 1 button x down\n16 pad 1 button x up\n"
            "20 pad 1 button b down\n21 pad 1 button b up\n"
            "24 pad 1 button start down\n25 pad 1 button start up\n"
            "28 pad 1 button a down\n29 pad 1 button a up\n"
            "35 pad 1 button back down\n36 pad 1 button back up\n");
  std::vector<std::string> args = {"--program-folder", dir, "--null-device", "--frames", "38", "--script",
                                   dir + "run.script"};
  for (int f : {17, 19, 21, 25, 30, 35})
    args.insert(args.end(), {"--state", std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json"});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::map<int, Json> st;
  for (int f : {17, 19, 21, 25, 30, 35}) st[f] = ReadState(dir + "s" + std::to_string(f) + ".json");

  EXPECT_EQ(st[17]["keyRows"][0]["code"].i(), 256 + 2) << "west, by its standard code";
  EXPECT_EQ(st[17]["keyRows"][0]["device"].i(), 1);
  EXPECT_TRUE(st[19]["screens"]["controls"].b);
  EXPECT_FALSE(st[21]["screens"]["controls"].b) << "east goes back (at its press, frame 20)";
  EXPECT_TRUE(st[21]["menuActive"].b);
  EXPECT_TRUE(st[25]["briefingActive"].b) << "Start starts a new game";
  EXPECT_EQ(st[25]["levelIndex"].i(), 0);
  EXPECT_FALSE(st[30]["menuActive"].b) << "south ended the briefing";
  EXPECT_FALSE(st[30]["briefingActive"].b);
  EXPECT_TRUE(st[35]["menuActive"].b) << "Back is Escape";

  IniFile saved;
  saved.Load(dir + "config.ini");
  EXPECT_EQ(saved.ReadInteger("players", "0upK", -1), 258);
  EXPECT_EQ(saved.ReadInteger("players", "0upD", -1), 1);
}

}  // namespace
