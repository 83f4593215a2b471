// The harness's contract: options, exit codes, the start-up's stops and the dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/sim_runner.h"

// Each case is a run of its own, so one bad option can't hide another. Unknown names, values that
// are absent or unusable and paths that lead nowhere must all end with the same code 2.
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
      {{"--pilot", "--pilot-skill", "beginner"}},
      {{"--pilot", "--pilot-skill"}},
      {{"--script", dir + "missing.script"}},
      {{"--script", dir + "bad.script"}},
      {{"--program-folder", dir + "nothere"}},
      {{"--null-device", "--screenshot", "1:x.png"}},
  };
  for (const Case& c : cases) {
    SimResult r = RunSim(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    // Counts line ends, so the message must be one finished line: text without a newline gives 0,
    // an added usage text more than 1.
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  }
  SimResult r = RunSim({"--script", dir + "bad.script"});
  EXPECT_NE(r.stderrText.find("line 2"), std::string::npos) << r.stderrText;
}

// config.ini exists but holds no Config=1; the next test supplies that marker and gets further.
TEST(Harness, MissingConfigMarkerStopsWithExitThreeAndWritesOnlyTheMarker) {
  std::string dir = MakeTempFolder("simcfg");
  WriteFile(dir + "config.ini", "[Options]\r\nmusic=1\r\n");
  SimResult r = RunSim({"--program-folder", dir, "--null-device"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.stderrText.find("config.exe"), std::string::npos) << r.stderrText;
  std::string log = ReadFile(dir + "skorvane.log");
  // The whole log is compared, so a single line written after the heading would fail.
  EXPECT_EQ(log,
            "++++++++++++++++++++++++++++++\r\n++         Skorvane         ++\r\n++        Kalvendrith       ++\r\n"
            "++          Logfile         ++\r\n++++++++++++++++++++++++++++++\r\n\r\nLogfile erstellt.\r\n");
  std::string cfg = ReadFile(dir + "config.ini");
  EXPECT_NE(cfg.find("[gen]\r\nConfig=1"), std::string::npos) << cfg;
  // The run has to stop before any other setting, the scores or a saved game is written.
  EXPECT_EQ(cfg.find("Run="), std::string::npos);
  EXPECT_EQ(cfg.find("partdens"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "scores.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir + "Game.sav"));
}

// With the marker in place start-up passes the stop of the test above and fails on cred.crd, which
// this folder lacks.
TEST(Harness, MissingCreditsFileIsAnInputOutputErrorThatKeepsTheScores) {
  std::string dir = MakeTempFolder("simio");
  WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n");
  // A text no score save would produce, so a rewrite shows in the final comparison.
  WriteFile(dir + "scores.ini", "broken");
  SimResult r = RunSim({"--program-folder", dir, "--null-device"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.stderrText.find("cred.crd"), std::string::npos) << r.stderrText;
  EXPECT_EQ(ReadFile(dir + "scores.ini"), "broken") << "nothing saved before is lost";
}

TEST(Harness, AudioLogCarriesTheFrameAndTheStateNamesTheMusic) {
  if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/levels.txt")) {
    GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  }
  std::string dir = MakeTempFolder("simaudio");
  CopyGameFolder(dir);
  // Player 1 holds fire (right Ctrl in the bundled bindings) from frame 3 on.
  WriteFile(dir + "fire.script", "3 key 157 down\n");
  SimResult r = RunSim({"--program-folder", dir, "--null-device", "--level", "0", "--frames", "40", "--script",
                        dir + "fire.script", "--audio-log", dir + "audio.jsonl", "--state", "40:" + dir + "s.json"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::vector<Json> calls = ParseJsonLines(ReadFile(dir + "audio.jsonl"));
  ASSERT_FALSE(calls.empty());
  // The checks inside the loop pass if no such call was logged at all; these flags make sure both
  // kinds occurred.
  bool music = false, shot = false;
  for (const Json& c : calls) {
    ASSERT_TRUE(c.has("frame"));
    ASSERT_TRUE(c.has("call"));
    if (c["call"].str == "PlayMusic") music = true;
    if (c["call"].str == "PlaySample") {
      // The key goes down in frame 3, so a sample logged in frame 2 would not come from the shot.
      EXPECT_GE(c["frame"].i(), 3) << "nothing fires before the key";
      EXPECT_TRUE(c.has("pan") && c.has("volume") && c.has("index"));
      shot = true;
    }
  }
  EXPECT_TRUE(music);
  EXPECT_TRUE(shot);
  Json state = ReadState(dir + "s.json");
  ASSERT_TRUE(state.has("audio"));
  // 0 counts as playing here, while the music count below must be above 0.
  EXPECT_GE(state["audio"]["playing"].i(), 0) << "the level's music plays";
  EXPECT_GT(state["audio"]["musicCount"].i(), 0);
}
