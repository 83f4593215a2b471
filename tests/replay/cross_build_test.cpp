// One game on every build: the pilot's run of every level, recorded by the Release build for the
// processor's baseline, verifies frame for frame on clang++'s build for x86-64-v3 (where a compiler
// could fuse multiply-adds) and on this test build.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "support/sim_runner.h"

namespace fs = std::filesystem;

namespace {

// Splits a list such as "baseline=/x/sim,clang_v3=/y/sim" into name and path. The first '='
// separates them, so a path may contain '=' but no comma; pieces without '=' are ignored.
std::map<std::string, std::string> VariantSims() {
  std::map<std::string, std::string> sims;
  std::stringstream in(SKORVANE_VARIANT_SIMS);
  std::string entry;
  while (std::getline(in, entry, ',')) {
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) sims[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return sims;
}

// Checked before the v3 harness is started, since a processor without these instructions would
// abort it.
bool RunsX86V3() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

class CrossBuild : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("cross_build");
    CopyGameFolder(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

TEST_P(CrossBuild, PilotRecordingOfTheBaselineVerifiesOnEveryBuild) {
  const auto sims = VariantSims();
  if (!sims.count("baseline")) GTEST_SKIP() << "no baseline Release harness on this processor";
  const int k = GetParam();
  const std::string file = dir + "level.skvreplay";
  // Records 400 frames beyond the level's outcome, so what follows it is compared too.
  const int frames = ReadLevelTiming(dir, k).outcomeFrame + 400;
  SimResult rec = RunSimBinary(
      sims.at("baseline"), {"--program-folder", dir, "--null-device", "--level", std::to_string(k), "--pilot",
                            "--seed", "11", "--frames", std::to_string(frames), "--record", file});
  ASSERT_EQ(rec.exitCode, 0) << rec.stderrText;
  ASSERT_TRUE(fs::exists(file));

  std::vector<std::pair<std::string, std::string>> players = {{"test build", SKORVANE_SIM}};
  // A variant that was not built is passed over, and the test build alone still verifies the
  // recording.
  for (const char* name : {"clang_v3"}) {
    if (!sims.count(name)) continue;
    if (!RunsX86V3()) {
      std::cout << "skipping the " << name << " harness: this processor lacks x86-64-v3\n";
      continue;
    }
    players.emplace_back(name, sims.at(name));
  }
  for (const auto& [name, binary] : players) {
    SimResult play =
        RunSimBinary(binary, {"--program-folder", dir, "--null-device", "--replay", file, "--verify"});
    // EXPECT instead of ASSERT, so a mismatch on one build does not keep the next from being
    // tried.
    EXPECT_EQ(play.exitCode, 0) << "level " << k << " on the " << name << " harness: " << play.stderrText;
  }
}

// The end of the range is exclusive: levels 0 to 7.
INSTANTIATE_TEST_SUITE_P(Levels, CrossBuild, testing::Range(0, 8));

}  // namespace
