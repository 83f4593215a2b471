// Replays/ in the player's folder: the names, and which files the recorder keeps: the newest 50
// and each level's best, never a file that is not one of ours.
#include "replay/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/paths.h"
#include "frontend/nameentry.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "replay/replay_file.h"
#include "shell/savefiles.h"
#include "support/sim_runner.h"
#include "world/frontend.h"
#include "world/level.h"
#include "world/scores.h"

namespace fs = std::filesystem;

TEST(ReplayNames, DateTimeLevelAndScore) {
  // 2024-03-05 06:07:08 in the local time of the test: built from the same local time.
  std::tm t{};
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 6, t.tm_min = 7, t.tm_sec = 8, t.tm_isdst = -1;
  const int64_t at = static_cast<int64_t>(std::mktime(&t));
  EXPECT_EQ(ReplayFileName(at, 0, 12450, 1), "2024-03-05_06-07-08_L01_S12450.skvreplay");
  EXPECT_EQ(ReplayFileName(at, 11, 0, 2), "2024-03-05_06-07-08_L12_S0_2.skvreplay");
}

TEST(ReplayNames, PruningKeepsTheNewestAndEachLevelsBestAndNothingElseIsTouched) {
  const std::string dir = MakeTempFolder("replays");
  const std::string header(kReplayMagic, sizeof kReplayMagic);
  std::set<std::string> expected;
  // 60 attempts, a second apart, on levels 1 to 3; level 2's best is among the oldest.
  for (int i = 0; i < 60; ++i) {
    const int level = i % 3;
    const int64_t score = level == 1 && i == 4 ? 99999 : i * 10;
    const std::string name = ReplayFileName(1700000000 + i, level, score, 1);
    WriteFile(dir + name, header + "rest");
    if (i >= 10) expected.insert(name);
  }
  const std::string best2 = ReplayFileName(1700000004, 1, 99999, 1);
  expected.insert(best2);
  // Level 4's only attempt is old too, and level 1's best is a newer one anyway.
  const std::string only4 = ReplayFileName(1600000000, 3, 5, 1);
  WriteFile(dir + only4, header);
  expected.insert(only4);
  // Not ours: another name, or our name without our header.
  for (const std::string& other :
       {std::string("notes.txt"), std::string("2020-01-01_00-00-00_L01_S1.skvreplay")}) {
    WriteFile(dir + other, "not a replay");
    expected.insert(other);
  }

  PruneReplays(dir, 50);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, expected);
  fs::remove_all(dir);
}

// A replay named as kept is never pruned, however old and however poor.
TEST(ReplayNames, PruningKeepsTheNamedReplays) {
  const std::string dir = MakeTempFolder("replays_keep");
  const std::string header(kReplayMagic, sizeof kReplayMagic);
  for (int i = 0; i < 5; ++i) WriteFile(dir + ReplayFileName(1700000000 + i, 0, 100 + i, 1), header);
  const std::string old = ReplayFileName(1700000000, 0, 100, 1), poor = ReplayFileName(1700000001, 0, 101, 1);
  PruneReplays(dir, 2, {old});
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{old, ReplayFileName(1700000003, 0, 103, 1),
                                         ReplayFileName(1700000004, 0, 104, 1)}));
  EXPECT_FALSE(left.count(poor));
  fs::remove_all(dir);
}

// The game's recorder over fifty-one attempts at one level: the first one's score enters the
// highscore table, every later one scores more. The newest fifty and the level's best stay anyway;
// the first one stays only because the highscore points at it.
TEST(ReplayNames, AHighscoresReplaySurvivesFiftyLaterAttempts) {
  const std::string savedUser = userFolder;
  for (const bool linked : {true, false}) {
    userFolder = MakeTempFolder(linked ? "with_highscore" : "without_highscore");
    DefaultHighscores();
    RecordLevelsIntoUserFolder("test");
    lastPlayer = 0;
    levelIndex = 0;
    auto attempt = [](int32_t score) {
      menuActive = false;
      RecorderStarting();
      playerStates[0].score = score;
      // The frame in which the level ends (Escape, a game over) is its last.
      menuActive = true;
      RecorderFrameDone();
      StopRecording();
    };
    attempt(1000);
    const std::string first = LastRecordedReplay();
    ASSERT_NE(first, "");
    if (linked) {
      nameText = "ace";
      InsertHighscore(0);
      nameText.clear();
      ASSERT_EQ(highscoreReplays[9].file, first);
    }
    for (int i = 0; i < 50; ++i) attempt(2000 + i);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(ReplayFolder()))
      files += e.path().extension() == ".skvreplay";
    EXPECT_EQ(files, linked ? 51u : 50u);
    EXPECT_EQ(fs::exists(ReplayFolder() + first), linked) << first;
    // And through a restart: the link read back keeps it as well.
    if (linked) {
      const std::string links = EncodeHighscoreReplays();
      for (thighscorereplay& h : highscoreReplays) h = thighscorereplay{};
      DecodeHighscoreReplays(links);
      EXPECT_EQ(highscoreReplays[9].file, first);
    }
  }
  RecordNothing();
  DefaultHighscores();
  playerStates[0].score = 0;
  userFolder = savedUser;
}
