// The harness's built-in pilot on the recording device: it wins the first two bundled levels,
// flies both ships through their own bindings, and flies the same way for the same seed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/text.h"
#include "support/sim_runner.h"

namespace {

struct Timing {
  int outcomeFrame;  // first frame whose level end check sees the position past the length
  double killLimit;
};

// From the level file as the game reads it: the position starts at -768 and grows by Speed a
// frame (frame time 1), and the check of frame f sees the position of the frame before.
Timing LevelTiming(const std::string& dir, int k) {
  std::vector<std::string> lines = SplitLines(ReadFile(dir + "Level/levels.txt"));
  IniFile level;
  EXPECT_TRUE(level.Load(dir + "Level/" + lines.at(size_t(2 * k))));
  double speed = level.ReadFloat("General", "Speed", 3), length = level.ReadInteger("General", "Length", 0);
  int f = 1;
  while (-768 + (f - 1) * speed <= length) ++f;
  return {f, level.ReadFloat("General", "killlimit", 0)};
}

class PilotLevelTest : public testing::TestWithParam<int> {};

TEST_P(PilotLevelTest, WinsTheBundledLevel) {
  const int k = GetParam();
  const std::string dir = MakeTempFolder("pilot_level");
  CopyGameFolder(dir);
  Timing t = LevelTiming(dir, k);
  const int decided = t.outcomeFrame + 2, after = t.outcomeFrame + 400;
  SimResult r = RunSim({"--program-folder", dir, "--null-device", "--level", std::to_string(k), "--pilot",
                        "--seed", "1", "--frames", std::to_string(after), "--state",
                        std::to_string(decided) + ":" + dir + "decided.json", "--state",
                        std::to_string(after) + ":" + dir + "after.json"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const Json s = ReadState(dir + "decided.json");
  ASSERT_TRUE(s["outcomeDone"].b) << "the level end came in frame " << t.outcomeFrame;
  EXPECT_GT(s["players"][0]["health"].d(), 0);
  EXPECT_FALSE(s["hasBoss"].b);
  double killed = 1 - double(s["enemies"].size()) / double(s["enemyTotal"].i());
  EXPECT_GE(killed, t.killLimit);
  EXPECT_GT(s["players"][0]["score"].i(), 0);
  // Won: the ships flew off and the next level waits on its briefing.
  const Json a = ReadState(dir + "after.json");
  EXPECT_EQ(a["levelIndex"].i(), k + 1);
  EXPECT_TRUE(a["briefingActive"].b);
  EXPECT_EQ(a["players"][0]["score"].i(), s["players"][0]["score"].i()) << "the score carries over";
}

INSTANTIATE_TEST_SUITE_P(FirstTwo, PilotLevelTest, testing::Values(0, 1));

TEST(Pilot, FliesEveryShipThroughItsOwnBindings) {
  const std::string dir = MakeTempFolder("pilot_keys");
  CopyGameFolder(dir);
  IniFile ini;
  ASSERT_TRUE(ini.Load(dir + "config.ini"));
  ini.WriteInteger("Options", "playercnt", 1);
  // player 0 on the number pad; player 1 keeps the bundled keys
  const std::vector<std::pair<std::string, int>> numpad = {
      {"up", 72}, {"down", 80}, {"left", 75}, {"right", 77}, {"shoot1", 82}, {"shoot2", 83}, {"change", 78}};
  std::set<int> bound;
  for (auto& [action, code] : numpad) {
    ini.WriteInteger("players", "0" + action + "K", code);
    ini.WriteInteger("players", "0" + action + "D", 0);
    bound.insert(code);
  }
  for (auto& [action, code] : numpad) bound.insert(ini.ReadInteger("players", "1" + action + "K", -1));
  ASSERT_TRUE(ini.Save(dir + "config.ini"));
  std::vector<std::string> args = {"--program-folder", dir,  "--null-device", "--level", "0", "--pilot",
                                   "--frames",         "900"};
  for (int f = 30; f <= 450; f += 30)
    args.insert(args.end(), {"--state", std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json"});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::set<int> held;
  bool moved[2] = {false, false};
  for (int f = 30; f <= 450; f += 30) {
    const Json s = ReadState(dir + "s" + std::to_string(f) + ".json");
    for (const Json& code : s["keysDown"].arr) held.insert(int(code.i()));
    moved[0] = moved[0] || s["players"][0]["posX"].d() != 230;
    moved[1] = moved[1] || s["players"][1]["posX"].d() != 742;
  }
  for (int code : held) EXPECT_TRUE(bound.count(code)) << "key " << code << " is no ship's binding";
  EXPECT_TRUE(held.count(82)) << "player 0 fires with its own key";
  EXPECT_TRUE(held.count(ini.ReadInteger("players", "1shoot1K", -1))) << "and player 1 with its";
  EXPECT_TRUE(moved[0]);
  EXPECT_TRUE(moved[1]);
}

TEST(Pilot, TheSameSeedFliesTheSameWay) {
  const std::string dir = MakeTempFolder("pilot_seed");
  CopyGameFolder(dir);
  auto run = [&](const std::string& seed, const std::string& name) {
    SimResult r = RunSim({"--program-folder", dir, "--null-device", "--level", "1", "--pilot", "--seed", seed,
                          "--frames", "400", "--no-shutdown", "--state", "400:" + dir + name});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return ReadFile(dir + name);
  };
  std::string a = run("7", "a.json"), b = run("7", "b.json"), c = run("8", "c.json");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "two runs with seed 7 differ";
  EXPECT_FALSE(a == c) << "seed 8 flies exactly like seed 7: the seed reaches nothing";
}

}  // namespace
