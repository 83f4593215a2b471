#include "shell/savefiles.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "support/sim_runner.h"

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
  EXPECT_EQ(scores.substr(0, 5), std::string("\0\0\0\0\0", 5)) << "an empty name is a zero length then the score";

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
