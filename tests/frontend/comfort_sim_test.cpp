// The comfort screen clicked through in the harness: reached from the options screen, every
// setting changed by mouse and keys, the language at once, the settings written at shutdown and
// read back by the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "support/sim_runner.h"

namespace {

class ComfortSim : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/levels.txt"))
      GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
    dir = CopyGamePastFirstRun("comfort");
    ASSERT_FALSE(dir.empty()) << "no run marker in the game's config.ini";
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  void Click(int frame, int x, int y) {
    s << frame << " mouse " << x << " " << y << "\n"
      << frame << " button left down\n"
      << frame + 1 << " button left up\n";
  }

  std::map<int, Json> Run(int frames, const std::vector<int>& at, bool shutdown) {
    WriteFile(dir + "run.script", "1 char 32\n" + s.str());
    std::vector<std::string> args = {"--program-folder",     dir,        "--null-device",   "--frames",
                                     std::to_string(frames), "--script", dir + "run.script"};
    if (!shutdown) args.push_back("--no-shutdown");
    for (int f : at) {
      args.push_back("--state");
      args.push_back(std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json");
    }
    SimResult r = RunSim(args);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::map<int, Json> out;
    for (int f : at) out[f] = ReadState(dir + "s" + std::to_string(f) + ".json");
    return out;
  }

  std::string dir;
  std::stringstream s;
};

// The rows' boxes and the slider, clicked in their middle.
constexpr int kBoxX = 910;
int BoxY(int row) {
  const int ys[] = {100, 130, 160, 260, 290, 320, 350, 380, 410};
  return ys[row] + 10;
}

}  // namespace

TEST_F(ComfortSim, EverySettingIsChangedOnTheScreenAndReadBackNextStart) {
  Click(10, 100, 350);        // "Optionen"
  Click(12, 800, 490);        // "Komfort" on the options screen
  Click(14, kBoxX, BoxY(2));  // English: the texts change at once
  Click(16, kBoxX, BoxY(3));  // auto-fire player 1
  Click(18, kBoxX, BoxY(6));  // hitbox player 2
  Click(20, kBoxX, BoxY(7));  // calmer flashes off
  Click(22, kBoxX, BoxY(8));  // shot rims on
  // The speed slider by the cursor keys: the pointer stands on it, two steps left.
  s << "24 mouse 690 214\n25 key 203 down\n26 key 203 up\n27 key 203 down\n28 key 203 up\n";
  // Rumble by keys too: one step (of 5) left.
  s << "30 mouse 690 464\n31 key 203 down\n32 key 203 up\n";
  auto st = Run(36, {13, 15, 35}, true);
  ASSERT_FALSE(HasFailure());

  // Options screen, then the comfort screen, still German.
  EXPECT_FALSE(st[13]["screens"]["options"].b) << "the comfort screen took its place";
  EXPECT_EQ(st[13]["menuItems"][0]["text"].str, "Neues Spiel");
  EXPECT_EQ(st[13]["comfort"]["language"].str, "system");
  EXPECT_EQ(st[15]["comfort"]["language"].str, "en");
  EXPECT_EQ(st[15]["menuItems"][0]["text"].str, "New Game") << "the language shows at once";
  EXPECT_EQ(st[15]["menuItems"][4]["text"].str, "Back");
  EXPECT_EQ(st[15]["optionBoxes"][0]["text"].str, "Transparent stars");

  const Json& c = st[35]["comfort"];
  EXPECT_DOUBLE_EQ(c["gameSpeed"].d(), 0.8);
  EXPECT_TRUE(c["autoFire"][0].b);
  EXPECT_FALSE(c["autoFire"][1].b);
  EXPECT_FALSE(c["hitbox"][0].b);
  EXPECT_TRUE(c["hitbox"][1].b);
  EXPECT_FALSE(c["calmFlashes"].b);
  EXPECT_TRUE(c["shotRims"].b);

  const std::string cfg = ReadFile(dir + "config.ini");
  for (const char* line : {"[Comfort]", "language=en", "gameSpeed=80", "autoFire1=1", "autoFire2=0",
                           "hitbox1=0", "hitbox2=1", "calmFlashes=0", "shotRims=1", "rumble=95"})
    EXPECT_NE(cfg.find(line), std::string::npos) << line << " in\n" << cfg;

  // The next start reads them back: English from the first frame, whatever the environment says.
  s.str("");
  auto next = Run(2, {2}, false);
  EXPECT_EQ(next[2]["menuItems"][0]["text"].str, "New Game");
  EXPECT_EQ(next[2]["comfort"]["language"].str, "en");
  EXPECT_DOUBLE_EQ(next[2]["comfort"]["gameSpeed"].d(), 0.8);
  EXPECT_TRUE(next[2]["comfort"]["shotRims"].b);
}

// Back to German, and to the environment's choice, at once as well.
TEST_F(ComfortSim, LanguageSwitchesBackAtOnce) {
  WriteFile(dir + "config.ini", ReadFile(dir + "config.ini") + "[Comfort]\r\nlanguage=en\r\n");
  Click(10, 100, 350);
  Click(12, 800, 490);
  Click(14, kBoxX, BoxY(1));  // Deutsch
  Click(16, kBoxX, BoxY(2));  // English
  Click(18, kBoxX, BoxY(0));  // the system's: German under the tests' environment
  auto st = Run(20, {11, 15, 17, 19}, false);
  EXPECT_EQ(st[11]["menuItems"][10]["text"].str, "Options");
  EXPECT_EQ(st[15]["menuItems"][10]["text"].str, "Optionen");
  EXPECT_EQ(st[15]["comfort"]["language"].str, "de");
  EXPECT_EQ(st[17]["menuItems"][10]["text"].str, "Options");
  EXPECT_EQ(st[17]["menuItems"][11]["text"].str, "Replays");
  EXPECT_EQ(st[19]["menuItems"][11]["text"].str, "Wiederholungen");
  EXPECT_EQ(st[19]["menuItems"][10]["text"].str, "Optionen");
  EXPECT_EQ(st[19]["comfort"]["language"].str, "system");
}
