#include "shell/savefiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "base/atomicfile.h"
#include "base/config.h"
#include "base/errors.h"
#include "gameplay/players.h"
#include "support/sim_runner.h"
#include "world/playersettings.h"

TEST(SaveFiles, ScrambleEdgeCases) {
  const std::string key = "ABCDEFGHIJKL";
  EXPECT_EQ(ScrambleName("A", key), std::string(1, '\0')) << "a byte equal to the key byte is stored as 0";
  EXPECT_EQ(ScrambleName("@", key), std::string(1, '\xFF')) << "one below the key byte is stored as 255";
  EXPECT_EQ(ScrambleName("", key), "");
  std::string longName = "Ein sehr langer Name \xE4\xF6\xFC";
  EXPECT_EQ(UnscrambleName(ScrambleName(longName, key), key), longName) << "the key restarts every 12 bytes";
  EXPECT_EQ(ScrambleName("AAAAAAAAAAAAA", key)[12], '\0');
}

TEST(SaveFiles, DefaultTableWritesHundredThirtyBytesAndReadsBack) {
  std::string dir = MakeTempFolder("save");
  levelReached = 0;
  ReadSaveFiles(dir);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(highscores[i].score, i);
    EXPECT_EQ(highscores[i].name, "Tovarine");
  }
  EXPECT_EQ(levelReached, 0) << "a missing Game.sav leaves 0";
  levelReached = 3;
  highscores[0].name = "";
  highscores[9] = {123456, "Mira"};
  WriteSaveFiles(dir);
  EXPECT_EQ(ReadFile(dir + "Game.sav"), std::string(1, '\x03'));
  std::string scores = ReadFile(dir + "scores.ini");
  EXPECT_EQ(scores.size(), 50u + 8 * 8 + 0 + 4);
  EXPECT_EQ(scores.substr(0, 5), std::string("\0\0\0\0\0", 5))
      << "an empty name is a zero length then the score";

  levelReached = 0;
  DefaultHighscores();
  ReadSaveFiles(dir);
  EXPECT_EQ(levelReached, 3);
  EXPECT_EQ(highscores[0].name, "");
  EXPECT_EQ(highscores[9].name, "Mira");
  EXPECT_EQ(highscores[9].score, 123456);
  EXPECT_EQ(highscores[5].name, "Tovarine");
}

TEST(SaveFiles, TruncatedFilesAreErrorsAndKeepTheTable) {
  std::string dir = MakeTempFolder("save");
  DefaultHighscores();
  WriteSaveFiles(dir);
  std::string full = ReadFile(dir + "scores.ini");
  for (size_t cut : {size_t{0}, size_t{1}, size_t{12}, full.size() - 1}) {
    WriteFile(dir + "scores.ini", full.substr(0, cut));
    highscores[3].name = "Bleibt";
    EXPECT_THROW(ReadSaveFiles(dir), IoError) << cut;
    EXPECT_EQ(highscores[3].name, "Bleibt") << "a broken file changes nothing";
  }
  WriteFile(dir + "scores.ini", full);
  WriteFile(dir + "Game.sav", "");
  EXPECT_THROW(ReadSaveFiles(dir), IoError);
}

TEST(SaveFiles, OverlongNamesAreCappedSoTheFileStaysReadable) {
  std::string dir = MakeTempFolder("save");
  DefaultHighscores();
  highscores[9].name = std::string(300, 'x');
  WriteSaveFiles(dir);
  ReadSaveFiles(dir);
  EXPECT_EQ(highscores[9].name, std::string(255, 'x'));
  EXPECT_EQ(highscores[8].name, "Tovarine");
}

namespace {

// Round r of the crash test: every file's content tells the round it was written in.
void FillRound(int32_t r) {
  levelReached = r & 0xFF;
  for (int i = 0; i < 10; ++i) {
    highscores[i].score = r * 10 + i;
    highscores[i].name =
        std::string(static_cast<size_t>(1 + (r * 7 + i) % 40), static_cast<char>('a' + r % 26));
  }
  for (int p = 0; p < 2; ++p) {
    tplayer& pl = playerStates[p];
    pl.upK = pl.downK = pl.leftK = pl.rightK = pl.shoot1K = pl.shoot2K = pl.changeK = r;
    pl.upD = pl.downD = pl.leftD = pl.rightD = pl.shoot1D = pl.shoot2D = pl.changeD = r + p;
  }
}

void SaveRound(const std::string& dir, int32_t r) {
  FillRound(r);
  WriteConfig(dir, false, playerSettings);
  WriteSaveFiles(dir);
}

// The round the scores table was written in; fails the test when the table is not one round's.
int32_t ScoresRound() {
  int32_t r = highscores[0].score / 10;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(highscores[i].score, r * 10 + i) << "entry " << i;
    EXPECT_EQ(highscores[i].name,
              std::string(static_cast<size_t>(1 + (r * 7 + i) % 40), static_cast<char>('a' + r % 26)));
  }
  return r;
}

int32_t ConfigRound() {
  for (int p = 0; p < 2; ++p) {
    const tplayer& pl = playerStates[p];
    for (int32_t v : {pl.downK, pl.leftK, pl.rightK, pl.shoot1K, pl.shoot2K, pl.changeK})
      EXPECT_EQ(v, pl.upK);
    for (int32_t v : {pl.upD, pl.downD, pl.leftD, pl.rightD, pl.shoot1D, pl.shoot2D, pl.changeD})
      EXPECT_EQ(v, pl.upK + p);
  }
  EXPECT_EQ(playerStates[1].upK, playerStates[0].upK);
  return playerStates[0].upK;
}

}  // namespace

// A child saves in a loop, each round with its own content, and is killed at random moments:
// every file the next start reads must be one round's whole content, never older than before.
TEST(SaveFiles, AKillAtAnyMomentLeavesTheOldOrTheNewFilesNeverATornOne) {
  std::string dir = MakeTempFolder("crash");
  configMarker = 1;
  // Kills fall within about one round of saves as long as it takes here (flushes vary a lot with
  // the machine's load); a child that got nowhere gets more time the next round.
  auto start = std::chrono::steady_clock::now();
  SaveRound(dir, 0);
  auto roundTime =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  double spread = std::max<double>(static_cast<double>(roundTime.count()), 1000.0);
  std::mt19937 rng(20240611);
  int32_t seenScores = 0, seenConfig = 0;
  std::string seenSav = ReadFile(dir + "Game.sav");
  int killedMidWrite = 0, roundsWithNews = 0;
  const pid_t parent = getpid();
  const int kRounds = 25;
  for (int k = 1; k <= kRounds; ++k) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      if (write(ready[1], "s", 1) != 1) _exit(1);
      // Rounds grow from child to child; the child also ends by itself should the parent vanish.
      for (int32_t r = k * 100000; r < k * 100000 + 50000 && getppid() == parent; ++r) SaveRound(dir, r);
      _exit(0);
    }
    close(ready[1]);
    char byte;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(static_cast<useconds_t>(std::uniform_real_distribution<double>(0, spread)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    for (const char* name : {"Game.sav", "scores.ini", "Config.ini"})
      if (std::filesystem::exists(AtomicTempPath(dir + name))) ++killedMidWrite;

    std::string sav = ReadFile(dir + "Game.sav");
    ASSERT_EQ(sav.size(), 1u) << "round " << k;
    ASSERT_NO_THROW(ReadSaveFiles(dir)) << "round " << k;
    int32_t scoresRound = ScoresRound();
    EXPECT_GE(scoresRound, seenScores) << "an older table came back";
    configMarker = 0;
    for (tplayer& p : playerStates) p = tplayer{};
    ASSERT_TRUE(ReadConfig(dir, playerSettings)) << "config.ini lost its marker in round " << k;
    int32_t configRound = ConfigRound();
    EXPECT_GE(configRound, seenConfig) << "an older configuration came back";
    if (HasFailure()) break;
    bool news = scoresRound != seenScores || configRound != seenConfig || sav != seenSav;
    roundsWithNews += news;
    if (!news) spread = std::min(spread * 1.25, 2.0e6);
    seenScores = scoresRound;
    seenConfig = configRound;
    seenSav = sav;
  }
  EXPECT_GT(roundsWithNews, 0) << "no save finished in any round";
  RecordProperty("killedWhileATemporaryFileExisted", killedMidWrite);
  RecordProperty("roundsWithNewContent", roundsWithNews);

  // A temporary file a killed run left is never read and goes with the next save.
  WriteFile(AtomicTempPath(dir + "scores.ini"), "zerrissen");
  ReadSaveFiles(dir);
  ScoresRound();
  SaveRound(dir, 7);
  for (const char* name : {"Game.sav", "scores.ini", "Config.ini"})
    EXPECT_FALSE(std::filesystem::exists(AtomicTempPath(dir + name))) << name;
}

// A score made below full speed keeps its speed in the name field behind a byte no name can hold:
// the table's layout is the same, an old table reads as made at full speed, and a mark that is not
// one leaves the speed at 100.
TEST(SaveFiles, SlowScoresKeepTheirSpeedInTheSameLayout) {
  std::string dir = MakeTempFolder("save_speed");
  levelReached = 0;
  ReadSaveFiles(dir);
  highscores[9] = {5000, "Ines", 70};
  highscores[8] = {4000, "Bo", 100};
  highscores[7] = {3000, "", 50};
  WriteSaveFiles(dir);
  const std::string bytes = ReadFile(dir + "scores.ini");
  // Seven names of 8 bytes, "Bo", "Ines" + 3, "" + 3, and four score bytes each.
  EXPECT_EQ(bytes.size(), 10u * 5 + 7 * 8 + 2 + 7 + 3);
  for (thighscore& h : highscores) h = thighscore{};
  ReadSaveFiles(dir);
  EXPECT_EQ(highscores[9].name, "Ines");
  EXPECT_EQ(highscores[9].speed, 70);
  EXPECT_EQ(highscores[9].score, 5000);
  EXPECT_EQ(highscores[8].speed, 100);
  EXPECT_EQ(highscores[7].name, "");
  EXPECT_EQ(highscores[7].speed, 50);
  EXPECT_EQ(highscores[0].speed, 100);

  // Marks written by hand: digits beyond a percent, or none, are no speed.
  for (const char* mark : {"\x1F",
                           "\x1F"
                           "abc",
                           "\x1F"
                           "100",
                           "\x1F"
                           "0",
                           "\x1F"
                           "123456789012"}) {
    std::string out;
    for (int i = 0; i < 10; ++i) {
      const std::string name = std::string("Al") + mark;
      out += static_cast<char>(name.size());
      out += ScrambleName(name, ScoreKey());
      out += std::string(4, '\0');
    }
    WriteFile(dir + "scores.ini", out);
    ReadSaveFiles(dir);
    EXPECT_EQ(highscores[3].name, "Al") << mark + 1;
    EXPECT_EQ(highscores[3].speed, 100) << mark + 1;
  }
}

// The replays behind the highscores: written beside scores.ini, read back while each entry still
// holds the score and name they were written with; a line that is bad or names a path is dropped.
TEST(SaveFiles, HighscoreReplaysStandOnlyWhileTheirEntryDoes) {
  std::string dir = MakeTempFolder("save_links");
  DefaultHighscores();
  highscores[9] = {5000, "mira"};
  highscores[8] = {4000, "ole"};
  highscoreReplays[9] = {"2025-01-31_14-05-09_L03_S5000.skvreplay", 1};
  highscoreReplays[8] = {"shared.skvreplay", 0};
  WriteSaveFiles(dir);
  const std::string scores = ReadFile(dir + "scores.ini");
  EXPECT_EQ(scores.size(), 50u + 8 * 8 + 4 + 3) << "scores.ini knows nothing of the replays";

  DefaultHighscores();
  ReadSaveFiles(dir);
  EXPECT_EQ(highscoreReplays[9].file, "2025-01-31_14-05-09_L03_S5000.skvreplay");
  EXPECT_EQ(highscoreReplays[9].player, 1);
  EXPECT_EQ(highscoreReplays[8].file, "shared.skvreplay");
  EXPECT_EQ(highscoreReplays[0].file, "");

  const std::string good = ReadFile(dir + kHighscoreReplaysFile);
  struct Case {
    const char* name;
    std::string text;
    bool entry9Stands;
  } cases[] = {
      {"as written", good, true},
      {"another name in the entry now", good, false},
      {"a path for a name", "9 5000 1 0000000000000000 ../../etc/passwd.skvreplay\n", false},
      {"a folder in the name", "9 5000 1 0000000000000000 a/b.skvreplay\n", false},
      {"a player past two", "9 5000 5 0000000000000000 x.skvreplay\n", false},
      {"an entry past ten", "10 5000 1 0000000000000000 x.skvreplay\n", false},
      {"a cut line", "9 5000\n", false},
      {"bytes that are no text", std::string("\x01\xFF\x00\x7F", 4), false},
  };
  for (const Case& c : cases) {
    highscores[9] = {5000, std::string(c.name) == "another name in the entry now" ? "anna" : "mira"};
    DecodeHighscoreReplays(c.text);
    EXPECT_EQ(!highscoreReplays[9].file.empty(), c.entry9Stands) << c.name;
    EXPECT_EQ(highscoreReplays[8].file, c.entry9Stands ? "shared.skvreplay" : highscoreReplays[8].file)
        << c.name;
  }

  // No link left: the file goes rather than standing empty, and a table without links writes none.
  for (thighscorereplay& h : highscoreReplays) h = thighscorereplay{};
  WriteSaveFiles(dir);
  EXPECT_FALSE(std::filesystem::exists(dir + kHighscoreReplaysFile));
  EXPECT_EQ(ReadFile(dir + "scores.ini"), scores);
  DefaultHighscores();
}
