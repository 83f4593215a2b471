// The harness's contract: options, exit codes, the start-up's stops and the dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/sim_runner.h"

TEST(Harness, BadOptionsExitTwoWithOneLine) {
  std::string dir = MakeTempFolder("simopt");
  WriteFile(dir + "bad.script", "1 key 57 down\n2 jump\n");
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"--bogus"}},
      {{"--frames", "-1"}},
      {{"--frames"}},
      {{"--state", "0:x.json"}},
      {{"--state", "nofile"}},
      {{"--seed", "abc"}},
      {{"--script", dir + "missing.script"}},
      {{"--script", dir + "bad.script"}},
      {{"--program-folder", dir + "nothere"}},
      {{"--null-device", "--screenshot", "1:x.png"}},
  };
  for (const Case& c : cases) {
    SimResult r = RunSim(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  }
  SimResult r = RunSim({"--script", dir + "bad.script"});
  EXPECT_NE(r.stderrText.find("line 2"), std::string::npos) << r.stderrText;
}

TEST(Harness, MissingConfigMarkerStopsWithExitThreeAndWritesOnlyTheMarker) {
  std::string dir = MakeTempFolder("simcfg");
  WriteFile(dir + "config.ini", "[Options]\r\nmusic=1\r\n");
  SimResult r = RunSim({"--program-folder", dir, "--null-device"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.stderrText.find("config.exe"), std::string::npos) << r.stderrText;
  std::string log = ReadFile(dir + "skorvane.log");
  EXPECT_EQ(log,
            "++++++++++++++++++++++++++++++\r\n++         Skorvane         ++\r\n++        Kalvendrith       ++\r\n"
            "++          Logfile         ++\r\n++++++++++++++++++++++++++++++\r\n\r\nLogfile erstellt.\r\n");
  std::string cfg = ReadFile(dir + "config.ini");
  EXPECT_NE(cfg.find("[gen]\r\nConfig=1"), std::string::npos) << cfg;
  EXPECT_EQ(cfg.find("Run="), std::string::npos);
  EXPECT_EQ(cfg.find("partdens"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "scores.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir + "Game.sav"));
}

TEST(Harness, MissingCreditsFileIsAnInputOutputErrorThatKeepsTheScores) {
  std::string dir = MakeTempFolder("simio");
  WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n");
  WriteFile(dir + "scores.ini", "broken");
  SimResult r = RunSim({"--program-folder", dir, "--null-device"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.stderrText.find("cred.crd"), std::string::npos) << r.stderrText;
  EXPECT_EQ(ReadFile(dir + "scores.ini"), "broken") << "nothing saved before is lost";
}
