#include "base/paths.h"

#include <gtest/gtest.h>

#include "support/sim_runner.h"

TEST(Paths, BackslashPathsResolveWithoutRegardToCase) {
  std::string dir = MakeTempFolder("paths");
  WriteFile(dir + "Data/Font.bmp", "x");
  WriteFile(dir + "Level/levels.txt", "y");
  struct Case {
    std::string asked, found;
  } cases[] = {
      {dir + "\\data\\font.BMP", dir + "Data/Font.bmp"},
      {dir + "DATA/FONT.bmp", dir + "Data/Font.bmp"},
      {dir + "\\Level\\Levels.TXT", dir + "Level/levels.txt"},
      {dir + "Level//levels.txt", dir + "Level/levels.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePath(c.asked), c.found) << c.asked;
    EXPECT_TRUE(FileExists(c.asked)) << c.asked;
  }
  EXPECT_FALSE(FileExists(dir + "Data/missing.bmp"));
  EXPECT_EQ(ResolvePath(dir + "data\\new.txt"), dir + "Data/new.txt") << "a new file lands in the existing folder";
  EXPECT_TRUE(FolderExists(dir + "LEVEL"));
}
