// The sync test over the game's save and load: every level with the pilot, and the sounds of
// frames run again.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/sim_runner.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;

namespace {

class SyncTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("synctest");
    CopyGameFolder(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

// Each frame of the first 400 of every level (at twice the step, so the pilot meets the first
// waves) is run again from the state saved 8 frames before and must come out the same.
TEST_P(SyncTest, EveryFrameRunsAgainToTheSameState) {
  const int k = GetParam();
  SimResult r = RunSim({"--program-folder", dir, "--null-device", "--level", std::to_string(k), "--pilot",
                        "--seed", "7", "--frame-time", "2", "--frames", "400", "--sync-test", "8", "--state",
                        "400:" + dir + "end.json"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const Json end = ReadState(dir + "end.json");
  EXPECT_GT(end["levelPos"].d(), 0) << "the level ran";
  EXPECT_FALSE(end["menuActive"].b);
}

INSTANTIATE_TEST_SUITE_P(Levels, SyncTest, testing::Range(0, 8));

// Frames run again play no sample: the audio log is the one of a run without the sync test.
TEST_F(SyncTest, FramesRunAgainAreSilent) {
  const std::vector<std::string> run = {
      "--program-folder", dir, "--null-device", "--level", "0",        "--pilot",
      "--seed",           "7", "--frame-time",  "2",       "--frames", "300"};
  std::vector<std::string> plain = run, checked = run;
  plain.insert(plain.end(), {"--audio-log", dir + "plain.log"});
  checked.insert(checked.end(), {"--audio-log", dir + "checked.log", "--sync-test", "4"});
  ASSERT_EQ(RunSim(plain).exitCode, 0);
  SimResult r = RunSim(checked);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string a = ReadFile(dir + "plain.log"), b = ReadFile(dir + "checked.log");
  EXPECT_NE(a.find("PlaySample"), std::string::npos) << "the level made sounds";
  EXPECT_EQ(a, b);
}

TEST(SyncTestOption, BadCountsAreRefused) {
  for (const char* n : {"0", "65", "x"}) {
    SimResult r = RunSim({"--null-device", "--sync-test", n});
    EXPECT_EQ(r.exitCode, 2) << n;
    EXPECT_NE(r.stderrText.find("--sync-test"), std::string::npos) << n;
  }
}

}  // namespace
