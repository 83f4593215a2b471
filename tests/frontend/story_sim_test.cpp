// Intro, briefing, credits and end text through the harness: their timings on the fixed clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/ini.h"
#include "support/level_fixture.h"
#include "support/sim_runner.h"
#include "support/temp_folders.h"

namespace {

class StorySim : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/levels.txt"))
      GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
    dir = MakeTempFolder("storysim");
    CopyGameFolder(dir);
  }
  // Gen / Run: 1 once the game has been run before (then a key skips the intro).
  void RunBefore(int run) {
    IniFile ini;
    ini.Load(dir + "config.ini");
    ini.WriteInteger("Gen", "Run", run);
    ASSERT_TRUE(ini.Save(dir + "config.ini"));
  }
  // Runs to the last frame asked for and returns the state after each.
  std::map<int, Json> Run(const std::vector<int>& frames, const std::string& script,
                          const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--program-folder", dir, "--null-device"};
    int last = 0;
    for (int f : frames) {
      args.push_back("--state");
      args.push_back(std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json");
      last = std::max(last, f);
    }
    WriteFile(dir + "input.script", script);
    args.insert(args.end(), {"--frames", std::to_string(last), "--script", dir + "input.script"});
    args.insert(args.end(), extra.begin(), extra.end());
    SimResult r = RunSim(args);
    std::map<int, Json> out;
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    if (r.exitCode != 0) return out;
    for (int f : frames) out[f] = ReadState(dir + "s" + std::to_string(f) + ".json");
    return out;
  }
  static size_t Typed(const Json& s) {
    size_t n = 0;
    for (const Json& line : s["briefTyped"].arr) n += line.str.size();
    return n;
  }
  std::string dir;
};

// The intro's position starts at -100 and grows 3 a frame; it ends in the frame that takes it
// past 1300, and the menu music starts in the first frame that begins above 924.
TEST_F(StorySim, IntroRunsItsTimelineAndStartsTheMenuMusic) {
  RunBefore(0);
  auto s = Run({1, 100, 466, 467}, "",
               {"--audio-log", dir + "audio.jsonl", "--draw-log", "200:" + dir + "d.jsonl"});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[1]["introPos"].d(), -97);
  EXPECT_EQ(s[100]["introPos"].d(), 200);
  EXPECT_TRUE(s[466]["introActive"].b);
  EXPECT_EQ(s[466]["introPos"].d(), 1298);
  EXPECT_FALSE(s[467]["introActive"].b);
  EXPECT_EQ(s[467]["introPos"].d(), 1301);

  const long long menuMusic = s[467]["audio"]["musicCount"].i();
  long long first = -1;
  for (const Json& c : ParseJsonLines(ReadFile(dir + "audio.jsonl"))) {
    if (c["call"].str == "PlayMusic" && first < 0) {
      first = c["frame"].i();
      EXPECT_EQ(c["index"].i(), menuMusic);
    }
  }
  EXPECT_EQ(first, 343) << "frame 343 begins at 926";

  bool layer = false;
  for (const Json& d : ParseJsonLines(ReadFile(dir + "d.jsonl"))) {
    if (d["texture"].str != "introLayer") continue;
    EXPECT_EQ(d["x"].d(), 512);
    EXPECT_EQ(d["y"].d(), 384);
    EXPECT_EQ(d["width"].d(), 400);
    EXPECT_EQ(d["height"].d(), 100);
    EXPECT_EQ(d["intensity"].i(), 255);
    layer = true;
    break;  // the echoes follow
  }
  EXPECT_TRUE(layer);
}

TEST_F(StorySim, AKeySkipsTheIntroOnlyOnceTheGameHasRunBefore) {
  for (int run : {0, 1}) {
    SCOPED_TRACE(run);
    RunBefore(run);
    auto s = Run({5, 6}, "5 char 32\n");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[5]["introActive"].b, run == 0);
    EXPECT_EQ(s[6]["introActive"].b, run == 0);
    if (run == 0) {
      EXPECT_EQ(s[6]["introPos"].d(), -100 + 3 * 6);
    }
  }
}

// "Neues Spiel" opens the first briefing: its timer grows 30 a frame from -150, and one character
// is typed a frame.
TEST_F(StorySim, BriefingTimerAndTyping) {
  RunBefore(1);
  auto s = Run({6, 7, 8, 9, 10}, "2 char 13\n3 mouse 100 50\n6 button left down\n7 button left up\n");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(s[6]["briefingActive"].b);
  EXPECT_EQ(s[6]["briefTimer"].d(), -150);
  for (int f = 7; f <= 10; ++f) {
    EXPECT_EQ(s[f]["briefTimer"].d(), -150 + 30 * (f - 6)) << f;
    EXPECT_EQ(Typed(s[f]), Typed(s[6]) + size_t(f - 6)) << f;
  }
}

// "Credits" starts the scroll at -20; it grows 1.5 a time unit, stops at 20 n + 1050 for n lines,
// and a key ends the credits.
TEST_F(StorySim, CreditsScrollStopAndEndWithAKey) {
  RunBefore(1);
  const std::string start = "2 char 13\n3 mouse 100 150\n6 button left down\n7 button left up\n";
  auto s = Run({6, 7, 8}, start);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(s[6]["creditsActive"].b);
  EXPECT_EQ(s[6]["creditsPos"].d(), -18.5);
  EXPECT_EQ(s[7]["creditsPos"].d(), -17);
  EXPECT_EQ(s[8]["creditsPos"].d(), -15.5);

  // Ten time units a frame: 15 a frame, the whole scroll in well under 200 frames.
  auto t = Run({150, 151, 152}, start + "152 char 32\n", {"--frame-time", "10"});
  ASSERT_EQ(t.size(), 3u);
  const double stop = 20.0 * double(t[150]["creditsBurnX"].size()) + 1050;
  EXPECT_GE(t[150]["creditsPos"].d(), stop);
  EXPECT_LT(t[150]["creditsPos"].d(), stop + 15);
  EXPECT_EQ(t[151]["creditsPos"].d(), t[150]["creditsPos"].d());
  EXPECT_TRUE(t[151]["creditsActive"].b);
  EXPECT_FALSE(t[152]["creditsActive"].b);
}

// Winning the only level ends the game on the end text, which fades in one unit a frame; a key
// starts the credits.
TEST_F(StorySim, LastLevelWonShowsTheEndTextAndAKeyStartsTheCredits) {
  LevelFixture fx("storyend");
  fx.LevelFile("end.lvl",
               "[General]\r\nSpeed=20\r\nLength=200\r\nkilllimit=0\r\n[Bg]\r\n0IMG=0\r\n0Speed=2\r\n");
  fx.Catalogue({"end.lvl"});
  WriteFile(fx.dir() + "key.script", "420 char 32\n");
  auto s = fx.Run(0, {418, 419, 420}, {"--script", fx.dir() + "key.script"});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(s[419]["endTextActive"].b);
  EXPECT_FALSE(s[419]["creditsActive"].b);
  EXPECT_GT(s[419]["endFade"].d(), 0);
  EXPECT_EQ(s[419]["endFade"].d() - s[418]["endFade"].d(), 1);
  EXPECT_FALSE(s[420]["endTextActive"].b);
  EXPECT_TRUE(s[420]["creditsActive"].b);
  EXPECT_EQ(s[420]["creditsPos"].d(), -18.5);
}

}  // namespace
