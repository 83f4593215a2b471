// The focus rules through the harness's script: a running level stands still while the window
// has no focus and goes on when it is back; the Pause key's own pause outlives any focus change;
// the front end never pauses.
#include <gtest/gtest.h>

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

class FocusSim : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveGameData()) GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
    dir = MakeTempFolder("focussim");
    CopyGameFolder(dir);
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // Runs the script to the last frame asked for; the states after those frames.
  std::map<int, Json> Run(const std::string& script, const std::vector<int>& frames,
                          const std::vector<std::string>& extra) {
    WriteFile(dir + "script.txt", script);
    std::vector<std::string> args = {"--program-folder", dir, "--script", dir + "script.txt",
                                     "--null-device"};
    int last = 0;
    for (int f : frames) {
      args.insert(args.end(), {"--state", std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json"});
      last = std::max(last, f);
    }
    args.insert(args.end(), {"--frames", std::to_string(last)});
    args.insert(args.end(), extra.begin(), extra.end());
    const SimResult r = RunSim(args);
    std::map<int, Json> states;
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    if (r.exitCode != 0) return states;
    for (int f : frames) states[f] = ReadState(dir + "s" + std::to_string(f) + ".json");
    return states;
  }
  std::string dir;
};

// Each case: script events, and per frame the GameSpeed after it; levelPos must not move across a
// frame whose GameSpeed is 0 and must move across one at 30.
struct FocusCase {
  const char* name;
  const char* script;
  std::vector<std::pair<int, double>> speeds;
};

TEST_F(FocusSim, ARunningLevelWaitsWhileTheWindowHasNoFocus) {
  const FocusCase cases[] = {
      {"away and back", "5 focus lost\n12 focus gained\n", {{4, 30}, {5, 0}, {11, 0}, {12, 30}, {16, 30}}},
      // The player's own pause outlives the focus change; only the Pause key ends it.
      {"Pause key, then away and back",
       "3 pause\n5 focus lost\n8 focus gained\n12 pause\n",
       {{3, 0}, {5, 0}, {8, 0}, {11, 0}, {12, 30}, {16, 30}}},
      // The Pause key pressed while the level waits makes that pause the player's own.
      {"away, Pause key, back",
       "3 focus lost\n5 pause\n8 focus gained\n12 pause\n",
       {{3, 0}, {5, 0}, {8, 0}, {11, 0}, {12, 30}, {16, 30}}},
      // Focus events that change nothing: a second loss, a gain without a loss.
      {"repeated events",
       "3 focus gained\n5 focus lost\n6 focus lost\n9 focus gained\n10 focus gained\n",
       {{3, 30}, {5, 0}, {8, 0}, {9, 30}, {10, 30}}},
  };
  for (const FocusCase& c : cases) {
    std::vector<int> frames;
    for (const auto& [f, speed] : c.speeds) {
      frames.push_back(f);
      frames.push_back(f - 1);
    }
    auto s = Run(c.script, frames, {"--level", "0"});
    ASSERT_FALSE(s.empty()) << c.name;
    for (const auto& [f, speed] : c.speeds) {
      EXPECT_EQ(s[f]["GameSpeed"].d(), speed) << c.name << ", frame " << f;
      EXPECT_FALSE(s[f]["menuActive"].b) << c.name << ", frame " << f;
      if (speed == 0) {
        EXPECT_EQ(s[f]["FrameTime"].d(), 0.0) << c.name << ", frame " << f;
        EXPECT_EQ(s[f]["levelPos"].d(), s[f - 1]["levelPos"].d()) << c.name << ", frame " << f << " moved";
      } else {
        // One unit a frame at the fixed clock: the return spans no time away.
        EXPECT_EQ(s[f]["FrameTime"].d(), 1.0) << c.name << ", frame " << f;
        EXPECT_GT(s[f]["levelPos"].d(), s[f - 1]["levelPos"].d()) << c.name << ", frame " << f << " stood";
      }
    }
  }
}

// The intro and the menu run on without focus (their frames are driven by the window's messages
// on a desktop, as before), and a level started from them begins at full speed once the focus
// is back.
TEST_F(FocusSim, TheFrontEndNeverPauses) {
  IniFile ini;
  ini.Load(dir + "config.ini");
  ini.WriteInteger("Gen", "Run", 1);  // a key may skip the intro
  ASSERT_TRUE(ini.Save(dir + "config.ini"));
  auto s = Run("2 focus lost\n6 char 32\n9 mouse 100 50\n", {3, 5, 8, 12}, {"--frame-time", "0.5"});
  ASSERT_FALSE(s.empty());
  EXPECT_TRUE(s[3]["introActive"].b);
  EXPECT_EQ(s[3]["GameSpeed"].d(), 30.0);
  EXPECT_GT(s[5]["introPos"].d(), s[3]["introPos"].d()) << "the intro stood still";
  EXPECT_TRUE(s[8]["menuActive"].b);
  EXPECT_FALSE(s[8]["introActive"].b);
  EXPECT_EQ(s[8]["GameSpeed"].d(), 30.0);
  EXPECT_EQ(s[8]["FrameTime"].d(), 0.5);
  // The menu's hover glow climbs while the window has no focus.
  EXPECT_GT(s[12]["menuItems"][0]["glow"].d(), s[8]["menuItems"][0]["glow"].d());
  EXPECT_EQ(s[12]["GameSpeed"].d(), 30.0);
}

TEST_F(FocusSim, AMalformedFocusEventIsRefused) {
  WriteFile(dir + "script.txt", "3 focus away\n");
  const SimResult r = RunSim({"--program-folder", dir, "--script", dir + "script.txt", "--null-device"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("line 1"), std::string::npos) << r.stderrText;
}

}  // namespace
