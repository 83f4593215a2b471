// Replays through the harness: the pilot's levels recorded and verified frame for frame, a run on
// the GL device with the real clock, and every kind of bad file ending with one line and status
// 2 or 4, the folder's own files untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/ini.h"
#include "base/text.h"
#include "replay/replay_file.h"
#include "support/process.h"
#include "support/sim_runner.h"

namespace fs = std::filesystem;

namespace {

treplay Decode(const std::string& path) {
  treplay r;
  std::string why;
  EXPECT_EQ(DecodeReplay(ReadFile(path), r, why), ReplayFault::None) << path << ": " << why;
  return r;
}

// The player's files the harness may write, as they are now.
std::string PlayerFiles(const std::string& dir) {
  std::string all;
  for (const char* name : {"config.ini", "scores.ini", "Game.sav"})
    all += std::string(name) + ":" + (fs::exists(dir + name) ? ReadFile(dir + name) : "-") + "\n";
  return all;
}

size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ReplaySim : public testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("replay_sim");
    CopyGameFolder(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

class PilotReplay : public ReplaySim, public testing::WithParamInterface<int> {};

// The pilot wins the level; the recording ends with the level, and played back it verifies and
// dumps the same players, enemies, shots and bonuses as the recorded run did.
TEST_P(PilotReplay, RecordedLevelVerifiesAndReachesTheSameState) {
  const int k = GetParam();
  const int outcome = ReadLevelTiming(dir, k).outcomeFrame;
  const int compareAt = outcome - 5;
  const std::string file = dir + "level.skvreplay";
  SimResult rec = RunSim({"--program-folder", dir, "--null-device", "--level", std::to_string(k), "--pilot",
                          "--seed", "3", "--frames", std::to_string(outcome + 400), "--record", file,
                          "--state", std::to_string(compareAt) + ":" + dir + "recorded.json"});
  ASSERT_EQ(rec.exitCode, 0) << rec.stderrText;
  const treplay r = Decode(file);
  EXPECT_EQ(r.outcome, 1) << "the pilot wins the level";
  EXPECT_GT(r.score, 0);
  EXPECT_GE(r.frames.size(), size_t(outcome));
  EXPECT_LT(r.frames.size(), size_t(outcome + 400)) << "the recording ends with the level";
  EXPECT_EQ(r.digests.size(), (r.frames.size() - 1) / 300);
  EXPECT_EQ(r.levelIndex, k);

  const std::string before = PlayerFiles(dir);
  SimResult play = RunSim({"--program-folder", dir, "--null-device", "--replay", file, "--verify", "--state",
                           std::to_string(compareAt) + ":" + dir + "replayed.json"});
  ASSERT_EQ(play.exitCode, 0) << play.stderrText;
  EXPECT_EQ(PlayerFiles(dir), before) << "a replay writes nothing of the player's";
  const Json a = ReadState(dir + "recorded.json"), b = ReadState(dir + "replayed.json");
  for (const char* key : {"players", "enemies", "shots", "bonuses", "levelPos", "counts", "stars"})
    EXPECT_TRUE(SameJson(a[key], b[key])) << key << " differs at frame " << compareAt;
  EXPECT_GT(a["enemies"].size() + a["shots"].size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, PilotReplay, testing::Values(0, 1));

// A run on the GL device with the real clock: uneven frame times, a pause, the frame-rate key and
// Escape to the menu, which ends the recording; played back on the null device it verifies.
TEST_F(ReplaySim, RealClockRunOnTheGlDeviceVerifies) {
  const std::string file = dir + "real.skvreplay";
  WriteFile(dir + "keys.script", "40 pause\n55 pause\n60 char 102\n150 char 27\n");
  SimResult rec = RunSim({"--program-folder", dir, "--level", "0", "--pilot", "--realtime", "--frames", "200",
                          "--script", dir + "keys.script", "--record", file});
  ASSERT_EQ(rec.exitCode, 0) << rec.stderrText;
  const treplay r = Decode(file);
  ASSERT_EQ(r.frames.size(), 150u) << "Escape before frame 150 ends the level";
  EXPECT_EQ(r.outcome, 3);
  std::set<double> times;
  for (const treplayframe& f : r.frames) times.insert(f.frameTime);
  EXPECT_GT(times.size(), 20u) << "the real clock measures every frame afresh";
  EXPECT_EQ(r.frames[39].eventCount, 1);
  EXPECT_EQ(r.frames[39].events[0], kReplayPauseKey);
  EXPECT_EQ(r.frames[59].events[0], kReplayFrameRateKey);
  EXPECT_EQ(r.frames[149].events[0], kReplayEscape);
  for (int f = 41; f < 54; ++f) EXPECT_EQ(r.frames[size_t(f)].frameTime, 0) << "paused in frame " << f + 1;

  SimResult play = RunSim({"--program-folder", dir, "--null-device", "--replay", file, "--verify"});
  EXPECT_EQ(play.exitCode, 0) << play.stderrText;
}

// Player 1's fire on pad 1; the pad goes in frame 100, which pauses the level with a HUD line,
// and the Pause key goes on in frame 140. The replay pauses where the recording did, shows the
// same line, and verifies; so does the same run played back on a machine whose own pad goes.
TEST_F(ReplaySim, PadLostWhileRecordingPausesThePlaybackToo) {
  IniFile config;
  ASSERT_TRUE(config.Load(dir + "config.ini"));
  config.WriteInteger("players", "0shoot1D", 1);
  config.WriteInteger("players", "0shoot1K", 0);
  ASSERT_TRUE(config.Save(dir + "config.ini"));
  const std::string file = dir + "padlost.skvreplay";
  WriteFile(dir + "pad.script", "100 joy 1 detach\n140 pause\n");
  SimResult rec = RunSim({"--program-folder", dir, "--null-device", "--level", "0", "--pilot", "--seed", "5",
                          "--frames", "650", "--script", dir + "pad.script", "--record", file, "--state",
                          "120:" + dir + "recorded.json"});
  ASSERT_EQ(rec.exitCode, 0) << rec.stderrText;
  const treplay r = Decode(file);
  ASSERT_EQ(r.frames.size(), 650u);
  ASSERT_EQ(r.frames[99].eventCount, 1);
  EXPECT_EQ(r.frames[99].events[0], kReplayPadLost + 1);
  const Json recorded = ReadState(dir + "recorded.json");
  ASSERT_EQ(recorded["GameSpeed"].d(), 0);

  for (const char* script : {"", "30 joy 1 detach\n"}) {
    WriteFile(dir + "viewer.script", script);
    SimResult play = RunSim({"--program-folder", dir, "--null-device", "--replay", file, "--verify",
                             "--script", dir + "viewer.script", "--state", "120:" + dir + "replayed.json"});
    ASSERT_EQ(play.exitCode, 0) << "viewer script \"" << script << "\": " << play.stderrText;
    const Json replayed = ReadState(dir + "replayed.json");
    EXPECT_EQ(replayed["GameSpeed"].d(), 0);
    EXPECT_TRUE(SameJson(recorded["messageLines"], replayed["messageLines"]));
    bool says = false;
    for (const Json& line : replayed["messageLines"].arr)
      says = says || line.str == "Joystick 1 getrennt - Pause";
    EXPECT_TRUE(says) << "the HUD line is played back";
  }
}

// Each bad file: one line on stderr, status 2 (not a whole replay of this data) or 4 (a state that
// differs), and the folder's configuration, scores and progress as they were.
TEST_F(ReplaySim, BadReplaysEndWithOneLineAndStatusTwoOrFour) {
  const std::string good = dir + "good.skvreplay";
  SimResult rec = RunSim({"--program-folder", dir, "--null-device", "--level", "0", "--pilot", "--frames",
                          "650", "--record", good});
  ASSERT_EQ(rec.exitCode, 0) << rec.stderrText;
  const std::string bytes = ReadFile(good);
  treplay r = Decode(good);
  ASSERT_EQ(r.frames.size(), 650u);

  // The up key turned over in frames 20 to 40, the file's own digest made right: only the state
  // digests can tell, first after frame 300.
  treplay changed = r;
  for (int f = 19; f < 40; ++f) changed.frames[size_t(f)].input ^= 1u;
  // A level file with one more line.
  const std::string otherData = MakeTempFolder("replay_other_data");
  CopyGameFolder(otherData);
  const std::string levelFile =
      otherData + "Level/" + SplitLines(ReadFile(otherData + "Level/levels.txt")).at(0);
  WriteFile(levelFile, ReadFile(levelFile) + "\r\n; changed\r\n");

  std::string flipped = bytes;
  flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x01);
  std::string otherVersion = bytes;
  otherVersion[8] = 9;
  std::string olderVersion = bytes;
  olderVersion[8] = 1;
  const std::string olderSays =
      "format version 1 (this build reads " + std::to_string(kReplayFormatVersion) + "): recorded by an older";
  struct Case {
    const char* name;
    std::string bytes;
    std::string folder;
    int status;
    const char* says;
  } cases[] = {
      {"flipped byte", flipped, dir, 2, "bad.skvreplay is "},
      {"cut file", bytes.substr(0, bytes.size() * 2 / 3), dir, 2, "cut"},
      {"not a replay", ReadFile(dir + "config.ini"), dir, 2, "not a replay"},
      {"another format version", otherVersion, dir, 2, "format version 9"},
      {"a replay of an older game", olderVersion, dir, 2, olderSays.c_str()},
      {"changed level data", bytes, otherData, 2, "other data"},
      {"input that was not pressed", EncodeReplay(changed), dir, 4, "at frame 300"},
  };
  for (const Case& c : cases) {
    const std::string file = dir + "bad.skvreplay";
    WriteFile(file, c.bytes);
    const std::string before = PlayerFiles(c.folder);
    SimResult s = RunSim({"--program-folder", c.folder, "--null-device", "--replay", file, "--verify"});
    EXPECT_EQ(s.exitCode, c.status) << c.name << ": " << s.stderrText;
    EXPECT_EQ(Lines(s.stderrText), 1u) << c.name << ": " << s.stderrText;
    EXPECT_NE(s.stderrText.find(c.says), std::string::npos) << c.name << ": " << s.stderrText;
    EXPECT_EQ(PlayerFiles(c.folder), before) << c.name;
  }
  fs::remove_all(otherData);

  // The harness's options: --verify only with a replay, never with --level.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--verify"}, {"--replay", good, "--level", "0"}, {"--replay"}}) {
    std::vector<std::string> all = {"--program-folder", dir, "--null-device"};
    all.insert(all.end(), args.begin(), args.end());
    SimResult s = RunSim(all);
    EXPECT_EQ(s.exitCode, 2) << args[0];
    EXPECT_EQ(Lines(s.stderrText), 1u) << s.stderrText;
  }
}

// The language times the HUD's messages, so a replay plays in the one it was recorded in,
// whatever the desktop running it says; one recorded in a language this game lacks is refused.
TEST_F(ReplaySim, PlaysInTheLanguageItWasRecordedIn) {
  const std::vector<std::string> english =
      EnvironmentWith({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}, {"LANG=en_US.UTF-8"});
  const std::vector<std::string> german =
      EnvironmentWith({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}, {"LANG=C"});
  struct Case {
    const char* name;
    const std::vector<std::string>& recordIn;
    const std::vector<std::string>& playIn;
    const char* code;
  } cases[] = {{"English on a German desktop", english, german, "en"},
               {"German on an English desktop", german, english, ""}};
  for (const Case& c : cases) {
    const std::string file = dir + "lang.skvreplay";
    SimResult rec = RunSim({"--program-folder", dir, "--null-device", "--level", "0", "--pilot", "--frames",
                            "320", "--record", file},
                           c.recordIn);
    ASSERT_EQ(rec.exitCode, 0) << c.name << ": " << rec.stderrText;
    EXPECT_EQ(Decode(file).language, c.code) << c.name;
    SimResult play =
        RunSim({"--program-folder", dir, "--null-device", "--replay", file, "--verify"}, c.playIn);
    EXPECT_EQ(play.exitCode, 0) << c.name << ": " << play.stderrText;
  }

  treplay r = Decode(dir + "lang.skvreplay");
  r.language = "xx";
  WriteFile(dir + "lang.skvreplay", EncodeReplay(r));
  SimResult s =
      RunSim({"--program-folder", dir, "--null-device", "--replay", dir + "lang.skvreplay", "--verify"});
  EXPECT_EQ(s.exitCode, 2) << s.stderrText;
  EXPECT_NE(s.stderrText.find("\"xx\""), std::string::npos) << s.stderrText;
}

}  // namespace
