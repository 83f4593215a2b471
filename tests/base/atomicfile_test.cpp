/*
 * Checks that WriteFileAtomic replaces a file through a temporary one at AtomicTempPath and a
 * rename, so that a failed write leaves the old content alone and no temporary file stays behind.
 */
#include "base/atomicfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/sim_runner.h"

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  std::string dir = MakeTempFolder("atomic");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(dir + "a.ini", "erst", error)) << error;
  ASSERT_TRUE(WriteFileAtomic(dir + "a.ini", "zweite Fassung", error)) << error;
  EXPECT_EQ(ReadFile(dir + "a.ini"), "zweite Fassung");
  EXPECT_FALSE(fs::exists(AtomicTempPath(dir + "a.ini")));
  // Empty data is valid content: the file shrinks to 0 bytes and is not removed.
  ASSERT_TRUE(WriteFileAtomic(dir + "a.ini", "", error)) << error;
  EXPECT_TRUE(fs::exists(dir + "a.ini"));
  EXPECT_EQ(fs::file_size(dir + "a.ini"), 0u);
}

TEST(AtomicFile, AStaleTemporaryFileOrALinkUnderItsNameIsReplacedNeverWrittenThrough) {
  std::string dir = MakeTempFolder("atomic");
  WriteFile(dir + "outside.txt", "bleibt");
  // The link sits where the temporary file will go. Writing through it would overwrite
  // outside.txt, and renaming it would turn Game.sav into a link.
  fs::create_symlink(dir + "outside.txt", AtomicTempPath(dir + "Game.sav"));
  WriteFile(AtomicTempPath(dir + "scores.ini"), "halb geschrieben");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(dir + "Game.sav", "\x05", error)) << error;
  ASSERT_TRUE(WriteFileAtomic(dir + "scores.ini", "neu", error)) << error;
  EXPECT_EQ(ReadFile(dir + "outside.txt"), "bleibt");
  EXPECT_EQ(ReadFile(dir + "Game.sav"), "\x05");
  EXPECT_FALSE(fs::is_symlink(dir + "Game.sav"));
  EXPECT_EQ(ReadFile(dir + "scores.ini"), "neu");
  EXPECT_FALSE(fs::exists(AtomicTempPath(dir + "Game.sav")));
  EXPECT_FALSE(fs::exists(AtomicTempPath(dir + "scores.ini")));
}

TEST(AtomicFile, AFailedReplaceKeepsTheOldFileAndRemovesTheTemporaryOne) {
  std::string dir = MakeTempFolder("atomic");
  std::string error;
  // The parent folder doesn't exist and is not created, so the write fails at its start.
  EXPECT_FALSE(WriteFileAtomic(dir + "missing/a.ini", "x", error));
  EXPECT_FALSE(error.empty());
  // A folder in the file's place: the rename fails after the data was written.
  fs::create_directories(dir + "taken/inner");
  // Cleared so that the next check can't pass on the first failure's message.
  error.clear();
  EXPECT_FALSE(WriteFileAtomic(dir + "taken", "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir + "taken/inner"));
  EXPECT_FALSE(fs::exists(AtomicTempPath(dir + "taken")));
}
