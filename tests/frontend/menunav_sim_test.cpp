// The menu without a mouse, through the harness: cursor keys and a pad's stick move the cursor from
// control to control, Enter, space or pad button 0 click, and a running level keeps its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/ini.h"
#include "support/sim_runner.h"

namespace {

bool HaveGameData() {
  return std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/Bitmaps.gfx");
}

// A folder with the game, not on its first run, so a key or button may skip the intro.
std::string GameFolder(const std::string& name) {
  std::string dir = MakeTempFolder(name);
  CopyGameFolder(dir);
  IniFile ini;
  ini.Load(dir + "config.ini");
  ini.WriteInteger("Gen", "Run", 1);
  EXPECT_TRUE(ini.Save(dir + "config.ini"));
  return dir;
}

std::map<int, Json> RunScript(const std::string& dir, const std::string& script,
                              const std::vector<int>& frames, const std::vector<std::string>& extra = {}) {
  WriteFile(dir + "script.txt", script);
  std::vector<std::string> args = {"--program-folder", dir, "--script", dir + "script.txt", "--null-device"};
  for (int f : frames) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":" + dir + "state" + std::to_string(f) + ".json");
  }
  args.push_back("--frames");
  args.push_back(std::to_string(*std::max_element(frames.begin(), frames.end())));
  args.insert(args.end(), extra.begin(), extra.end());
  SimResult r = RunSim(args);
  std::map<int, Json> states;
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  if (r.exitCode != 0) return states;
  for (int f : frames) states[f] = ReadState(dir + "state" + std::to_string(f) + ".json");
  return states;
}

// The centre of menu button i as the state gives it.
void ExpectCursorOnButton(const Json& s, int i) {
  const Json& m = s["menuItems"][static_cast<size_t>(i)];
  EXPECT_EQ(s["mouseX"].i(), m["x"].i() + 109) << m["text"].str;
  EXPECT_EQ(s["mouseY"].i(), m["y"].i() + 21) << m["text"].str;
}

constexpr int kNewGame = 0, kLevelSelect = 1, kCredits = 2, kSetup = 3;

TEST(MenuNavigation, DownFromNewGameLandsOnLevelSelectAndEnterOpensIt) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  const std::string dir = GameFolder("menunavkeys");
  auto s = RunScript(dir,
                     "2 char 32\n"
                     "3 mouse 100 50\n"
                     "5 key 208 down\n"
                     "6 key 208 up\n"
                     "8 key 28 down\n"
                     "8 char 13\n"
                     "9 char 13\n"
                     "10 key 28 up\n"
                     "12 mouse 300 300\n",
                     {4, 5, 7, 8, 9, 12});
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[4]["mouseY"].i(), 50);
  ExpectCursorOnButton(s[5], kLevelSelect);
  EXPECT_EQ(s[5]["menuItems"][kLevelSelect]["text"].str, "Levelwahl");
  EXPECT_FALSE(s[7]["screens"]["level"].b);
  EXPECT_TRUE(s[8]["screens"]["level"].b);
  // The cursor stays and the same Enter does nothing more.
  ExpectCursorOnButton(s[9], kLevelSelect);
  EXPECT_TRUE(s[9]["screens"]["level"].b);
  EXPECT_TRUE(s[9]["menuActive"].b);
  EXPECT_FALSE(s[9]["briefingActive"].b);
  // Moving the mouse hands the cursor back.
  EXPECT_EQ(s[12]["mouseX"].i(), 300);
  EXPECT_EQ(s[12]["mouseY"].i(), 300);
}

TEST(MenuNavigation, HeldStickRepeatsAndButtonZeroOpensTheSetupWhoseSlidersMoveByKeys) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  const std::string dir = GameFolder("menunavpad");
  auto s = RunScript(dir,
                     "2 char 32\n"
                     "3 mouse 100 50\n"
                     "10 joy 1 axis y 255\n"
                     "28 joy 1 axis y 0\n"
                     "30 joy 1 button 0 down\n"
                     "31 joy 1 button 0 up\n"
                     // Right finds player 1's blue slider, then left and right step it.
                     "33 key 205 down\n"
                     "34 key 205 up\n"
                     "36 key 203 down\n"
                     "37 key 203 up\n"
                     "39 joy 1 axis x 255\n"
                     "40 joy 1 axis x 0\n",
                     {9, 10, 20, 29, 30, 33, 35, 36, 39});
  ASSERT_EQ(s.size(), 9u);
  EXPECT_EQ(s[9]["mouseX"].i(), 100);
  ExpectCursorOnButton(s[10], kLevelSelect);
  // Held: nothing more before the repeat delay, then a steady beat until let go.
  ExpectCursorOnButton(s[20], kLevelSelect);
  ExpectCursorOnButton(s[29], kSetup);
  EXPECT_EQ(s[29]["menuItems"][kCredits]["text"].str, "Credits");
  EXPECT_EQ(s[29]["menuItems"][kSetup]["text"].str, "Spielersetup");
  EXPECT_FALSE(s[29]["screens"]["setup"].b);
  EXPECT_TRUE(s[30]["screens"]["setup"].b);
  EXPECT_FALSE(s[30]["creditsActive"].b);

  const Json& slider = s[33]["sliders"][2];
  EXPECT_EQ(s[33]["mouseX"].i(), slider["x"].i() + 150);
  EXPECT_EQ(s[33]["mouseY"].i(), slider["y"].i() + 5);
  const double v = slider["value"].d();
  // The cursor stands on the slider: left and right move its value, not the cursor.
  EXPECT_EQ(s[35]["sliders"][2]["value"].d(), std::clamp(v, 0.0, 255.0));
  EXPECT_EQ(s[36]["sliders"][2]["value"].d(), std::clamp(v - 15, 0.0, 255.0));
  EXPECT_EQ(s[36]["mouseX"].i(), s[33]["mouseX"].i());
  EXPECT_EQ(s[39]["sliders"][2]["value"].d(), std::clamp(std::clamp(v - 15, 0.0, 255.0) + 15, 0.0, 255.0));
  EXPECT_EQ(s[39]["mouseY"].i(), s[33]["mouseY"].i());
}

TEST(MenuNavigation, CaptureTakesTheNextKeyAndNotTheEnterThatClickedTheRow) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  const std::string dir = GameFolder("menunavcapture");
  auto s = RunScript(dir,
                     "2 char 32\n"
                     "3 mouse 100 250\n"
                     "5 key 28 down\n"
                     "6 key 28 up\n"
                     "8 key 205 down\n"
                     "9 key 205 up\n"
                     "11 key 28 down\n"
                     "15 key 28 up\n"
                     "18 key 208 down\n"
                     "19 key 208 up\n"
                     "22 key 208 down\n"
                     "23 key 208 up\n",
                     {5, 8, 11, 17, 18, 22});
  ASSERT_EQ(s.size(), 6u);
  EXPECT_TRUE(s[5]["screens"]["controls"].b);
  // Right from "Steuerung" lands on player 1's fire row.
  EXPECT_EQ(s[8]["mouseX"].i(), 878);
  EXPECT_EQ(s[8]["mouseY"].i(), s[8]["keyRows"][4]["y"].i() + 15);
  EXPECT_EQ(s[11]["captureRow"].i(), 4);
  EXPECT_EQ(s[17]["captureRow"].i(), 4);
  EXPECT_EQ(s[17]["players"][0]["bindings"]["shoot1"][0].i(),
            s[8]["players"][0]["bindings"]["shoot1"][0].i());
  // Down goes to the capture, the cursor stays; the next Down moves it again.
  EXPECT_EQ(s[18]["captureRow"].i(), -1);
  EXPECT_EQ(s[18]["players"][0]["bindings"]["shoot1"][0].i(), 208);
  EXPECT_EQ(s[18]["players"][0]["bindings"]["shoot1"][1].i(), 0);
  EXPECT_EQ(s[18]["mouseY"].i(), s[8]["mouseY"].i());
  EXPECT_EQ(s[22]["mouseY"].i(), s[8]["keyRows"][5]["y"].i() + 15);
}

// The way into level 1 with one kind of input only; the key that clicked is not the briefing's key.
struct WayIn {
  const char* name;
  const char* script;
};

TEST(MenuNavigation, FromTheIntroIntoLevelOneWithOneInputOnly) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  const WayIn cases[] = {
      {"keyboard",
       "2 key 57 down\n2 char 32\n3 key 57 up\n"
       "5 key 205 down\n6 key 205 up\n"
       "8 key 28 down\n8 char 13\n9 char 13\n11 char 13\n12 key 28 up\n"
       "15 key 28 down\n15 char 13\n16 key 28 up\n"},
      {"pad",
       "2 joy 1 button 0 down\n3 joy 1 button 0 up\n"
       "5 joy 1 axis x 255\n6 joy 1 axis x 0\n"
       "8 joy 1 button 0 down\n12 joy 1 button 0 up\n"
       "15 joy 1 button 0 down\n16 joy 1 button 0 up\n"},
  };
  for (const WayIn& way : cases) {
    SCOPED_TRACE(way.name);
    const std::string dir = GameFolder(std::string("menunavway") + way.name);
    auto s = RunScript(dir, way.script, {1, 2, 5, 8, 14, 15});
    ASSERT_EQ(s.size(), 6u);
    EXPECT_TRUE(s[1]["introActive"].b);
    EXPECT_FALSE(s[2]["introActive"].b);
    ExpectCursorOnButton(s[5], kNewGame);
    EXPECT_TRUE(s[8]["briefingActive"].b);
    EXPECT_EQ(s[8]["levelIndex"].i(), 0);
    EXPECT_TRUE(s[14]["briefingActive"].b);
    EXPECT_TRUE(s[14]["menuActive"].b);
    EXPECT_FALSE(s[15]["briefingActive"].b);
    EXPECT_FALSE(s[15]["menuActive"].b);
    EXPECT_EQ(s[15]["levelIndex"].i(), 0);
  }
}

TEST(MenuNavigation, InALevelEnterAndDownStayThePlayersKeys) {
  if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  const std::string dir = GameFolder("menunavlevel");
  // Player 1 changes weapons with Enter and flies down with Down.
  auto s = RunScript(dir,
                     "3 mouse 500 500\n"
                     "10 key 208 down\n"
                     "16 key 208 up\n"
                     "20 key 28 down\n"
                     "20 char 13\n"
                     "21 key 28 up\n",
                     {9, 16, 19, 20}, {"--level", "0"});
  ASSERT_EQ(s.size(), 4u);
  for (int f : {9, 16, 19, 20}) {
    EXPECT_FALSE(s[f]["menuActive"].b) << f;
    EXPECT_FALSE(s[f]["screens"]["level"].b) << f;
    EXPECT_EQ(s[f]["mouseX"].i(), 500) << f;
    EXPECT_EQ(s[f]["mouseY"].i(), 500) << f;
  }
  EXPECT_EQ(s[9]["players"][0]["bindings"]["down"][0].i(), 208);
  EXPECT_EQ(s[9]["players"][0]["bindings"]["change"][0].i(), 28);
  EXPECT_GT(s[16]["players"][0]["posY"].d(), s[9]["players"][0]["posY"].d());
  EXPECT_LE(s[19]["players"][0]["changeCooldown"].d(), 0);
  EXPECT_GT(s[20]["players"][0]["changeCooldown"].d(), 0);
}

}  // namespace
