// Ending the game from outside: a stop signal runs the normal shutdown (saves written, extraction
// folder gone); a killed run's folder is removed by the next start.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <regex>

#include "base/ini.h"
#include "platform/pack.h"
#include "shell/startup.h"
#include "support/running_program.h"
#include "support/sim_runner.h"
#include "support/zip_builder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ExtractFolders(const std::string& prog) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(prog))
    if (std::regex_match(e.path().filename().string(), std::regex("tmp[0-9]{5}")))
      out.push_back(e.path().filename().string());
  return out;
}

// What the shutdown leaves after a run of level 2 that began with the bundled configuration.
void ExpectSavedAndCleanedUp(const std::string& prog) {
  EXPECT_EQ(ReadFile(prog + "Game.sav"), std::string(1, '\x02'));
  EXPECT_EQ(ReadFile(prog + "scores.ini").size(), 130u);
  IniFile config;
  ASSERT_TRUE(config.Load(prog + "config.ini"));
  EXPECT_EQ(config.ReadInteger("Gen", "Run", 0), 1) << "the shutdown's configuration write is missing";
  EXPECT_TRUE(ExtractFolders(prog).empty()) << "the extraction folder outlived the run";
}

class StopSignal : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(StopSignal, EndsTheHarnessThroughTheShutdown) {
  const std::string prog = MakeTempFolder("signal") + "prog/";
  ASSERT_EQ(WritePackedProgramFolder(prog, {}, PackPassword()), "");
  IniFile before;
  ASSERT_TRUE(before.Load(prog + "config.ini"));
  ASSERT_EQ(before.ReadInteger("Gen", "Run", 1), 0);
  RunningProgram sim(
      {SKORVANE_SIM, "--program-folder", prog, "--null-device", "--frames", "0", "--level", "2"});
  ASSERT_TRUE(sim.WaitForText(prog + "skorvane.log", "wurde gestartet")) << sim.stderrText();
  ASSERT_EQ(ExtractFolders(prog).size(), 1u);
  EXPECT_FALSE(fs::exists(prog + "Game.sav")) << "nothing is saved before the end";
  EXPECT_EQ(sim.Stop(GetParam()), 0) << sim.stderrText();
  EXPECT_EQ(sim.stderrText(), "");
  ExpectSavedAndCleanedUp(prog);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM  ? "SIGTERM"
                                              : info.param == SIGINT ? "SIGINT"
                                                                     : "SIGHUP");
                         });

TEST(StopSignal, EndsTheGameThroughTheShutdown) {
  const std::string prog = MakeTempFolder("signalgame") + "prog/";
  ASSERT_EQ(WritePackedProgramFolder(prog, {}, PackPassword()), "");
  // The game reads no command line: its program folder is the folder it lies in.
  fs::copy_file(std::string(SKORVANE_GAME_DIR) + "/skorvane", prog + "skorvane");
  // Level 2 reached in an earlier run, so the save written at the end can be told from a default.
  WriteFile(prog + "Game.sav", std::string(1, '\x02'));
  RunningProgram game({prog + "skorvane"}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(game.WaitForText(prog + "skorvane.log", "wurde gestartet")) << game.stderrText();
  fs::remove(prog + "Game.sav");
  EXPECT_EQ(game.Stop(SIGTERM), 0) << game.stderrText();
  ExpectSavedAndCleanedUp(prog);
}

TEST(StopSignal, AKilledRunsFolderIsRemovedByTheNextStart) {
  const std::string prog = MakeTempFolder("killed") + "prog/";
  ASSERT_EQ(WritePackedProgramFolder(prog, {}, PackPassword()), "");
  std::vector<std::string> left;
  {
    RunningProgram sim({SKORVANE_SIM, "--program-folder", prog, "--null-device", "--frames", "0"});
    ASSERT_TRUE(sim.WaitForText(prog + "skorvane.log", "wurde gestartet")) << sim.stderrText();
    EXPECT_EQ(sim.Stop(SIGKILL), 128 + SIGKILL);
    left = ExtractFolders(prog);
    ASSERT_EQ(left.size(), 1u) << "a killed run can't clean up";
    EXPECT_TRUE(fs::exists(prog + left[0] + "/Data/font.bmp"));
  }
  SimResult next = RunSim({"--program-folder", prog, "--null-device", "--frames", "1"});
  EXPECT_EQ(next.exitCode, 0) << next.stderrText;
  EXPECT_NE(ReadFile(prog + "skorvane.log").find("Verwaister Entpackordner entfernt: " + left[0]),
            std::string::npos);
  EXPECT_TRUE(ExtractFolders(prog).empty());
}
