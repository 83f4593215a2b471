// Steering a replay through the harness: half, double and quadruple speed run the same frames
// (the same game at the end, reached in proportionally fewer or more shown frames), a pause holds
// it, one frame on moves exactly one recorded frame. Escape leaving is the replay screen's test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "replay/replay_file.h"
#include "support/sim_runner.h"

namespace fs = std::filesystem;

namespace {

class ReplayViewerSim : public testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("replay_viewer");
    CopyGameFolder(dir);
    file = dir + "run.skvreplay";
    SimResult rec = RunSim({"--program-folder", dir, "--null-device", "--level", "0", "--pilot", "--seed",
                            "7", "--frames", "301", "--record", file});
    ASSERT_EQ(rec.exitCode, 0) << rec.stderrText;
    treplay r;
    std::string why;
    ASSERT_EQ(DecodeReplay(ReadFile(file), r, why), ReplayFault::None) << why;
    length = static_cast<int>(r.frames.size());
  }
  // Plays the replay with the script's keys, verifying its digests, for frames frames.
  std::map<int, Json> Play(const std::string& script, const std::vector<int>& frames, int total) {
    WriteFile(dir + "viewer.script", script);
    std::vector<std::string> args = {
        "--program-folder", dir,        "--null-device",       "--replay", file,
        "--verify",         "--script", dir + "viewer.script", "--frames", std::to_string(total)};
    for (int f : frames) {
      args.push_back("--state");
      args.push_back(std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json");
    }
    SimResult s = RunSim(args);
    std::map<int, Json> states;
    EXPECT_EQ(s.exitCode, 0) << s.stderrText;
    if (s.exitCode != 0) return states;
    for (int f : frames) states[f] = ReadState(dir + "s" + std::to_string(f) + ".json");
    return states;
  }
  std::string dir, file;
  int length = 0;
};

TEST_F(ReplayViewerSim, EverySpeedEndsInTheSameGame) {
  ASSERT_EQ(length, 301);
  struct Case {
    const char* keys;
    double speed;
  } cases[] = {{"", 1}, {"1 char 45\n", 0.5}, {"1 char 43\n", 2}, {"1 char 43\n1 char 43\n1 char 43\n", 4}};
  Json reference;
  for (const Case& c : cases) {
    // The shown frame in which the last recorded one runs.
    const int end = static_cast<int>(std::ceil(length / c.speed));
    auto s = Play(c.keys, {end - 1, end + 2}, end + 2);
    ASSERT_EQ(s.size(), 2u) << c.speed;
    EXPECT_TRUE(s[end - 1]["replayPlaying"].b) << c.speed;
    EXPECT_EQ(s[end - 1]["replaySpeed"].d(), c.speed);
    Json last = s[end + 2];
    EXPECT_FALSE(last["replayPlaying"].b) << c.speed << ": the replay ends and stays at its end";
    EXPECT_FALSE(last["replayPaused"].b);
    // Only the frame counter and the speed may tell the runs apart.
    last.obj.erase("frame");
    last.obj.erase("replaySpeed");
    if (c.speed == 1) {
      reference = last;
      continue;
    }
    for (const auto& [key, value] : reference.obj)
      EXPECT_TRUE(last.has(key) && SameJson(value, last[key])) << key << " differs at speed " << c.speed;
  }
}

TEST_F(ReplayViewerSim, PauseHoldsAndOneFrameOnRunsExactlyOne) {
  // Paused before the first frame; "." moves one frame on in frame 5, "n" another in frame 8.
  auto paused = Play("1 char 32\n5 char 46\n8 char 110\n", {4, 6, 10}, 12);
  auto normal = Play("", {1, 2}, 2);
  ASSERT_EQ(paused.size(), 3u);
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_TRUE(paused[4]["replayPaused"].b);
  EXPECT_TRUE(paused[4]["replayPlaying"].b);
  for (const char* key : {"players", "enemies", "shots", "levelPos"}) {
    EXPECT_TRUE(SameJson(paused[6][key], normal[1][key])) << key << ": one frame on is the first frame";
    EXPECT_TRUE(SameJson(paused[10][key], normal[2][key])) << key << ": the second";
  }
  EXPECT_FALSE(SameJson(paused[6]["levelPos"], paused[10]["levelPos"]));
}

}  // namespace
