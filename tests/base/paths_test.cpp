/*
 * Checks how a path with backslashes or other letter case finds its file, and how the program's
 * folder and the player's folder are settled. FindProgramFolder looks beside the binary and then
 * in the share folder of an installed tree; UserDataFolder and ChooseUserFolder decide where the
 * player's files go, and PrepareUserFolder makes that folder and seeds its configuration.
 * SetUpFolders stores its results in the globals programFolder and userFolder. The tests work on
 * temporary trees built with MakeTempFolder and WriteFile, apart from the two that only compute
 * strings.
 */
#include "base/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/sim_runner.h"

TEST(Paths, BackslashPathsResolveWithoutRegardToCase) {
  std::string dir = MakeTempFolder("paths");
  WriteFile(dir + "Data/Font.bmp", "x");
  WriteFile(dir + "Level/levels.txt", "y");
  // dir already ends in a slash, so a leading backslash also tests that doubled separators shrink
  // to one. The result carries the spelling on disk, not the asked one.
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
  // Only the part that exists takes its spelling from disk: data becomes Data, and new.txt stays
  // as asked.
  EXPECT_EQ(ResolvePath(dir + "data\\new.txt"), dir + "Data/new.txt")
      << "a new file lands in the existing folder";
  EXPECT_TRUE(FolderExists(dir + "LEVEL"));
}

TEST(Paths, ProgramFolderIsBesideTheBinaryOrInstalledRelativeToIt) {
  std::string root = MakeTempFolder("layout");
  WriteFile(root + "build/game/config.ini", "[Gen]\r\nConfig=1\r\n");
  WriteFile(root + "packed/game/DATA.PAK", "z");
  WriteFile(root + "loose/game/level/levels.txt", "l");
  WriteFile(root + "usr/share/skorvane/config.ini", "[Gen]\r\nConfig=1\r\n");
  std::filesystem::create_directories(root + "usr/bin");
  std::filesystem::create_directories(root + "nothing/bin");
  // The build layout wins even where an installed tree sits above it.
  WriteFile(root + "usr/games/config.ini", "[Gen]\r\nConfig=1\r\n");
  // config.ini, DATA.PAK or level/levels.txt beside the binary each mark a build layout. With none
  // of those and no share/skorvane tree, the binary's own folder comes back and installed is
  // false. The result ends in a slash even where the asked folder does not, as for packed/game.
  struct Case {
    std::string exe, program;
    bool installed;
  } cases[] = {
      {root + "build/game/", root + "build/game/", false},
      {root + "packed/game", root + "packed/game/", false},
      {root + "loose/game/", root + "loose/game/", false},
      {root + "usr/bin/", root + "usr/share/skorvane/", true},
      {root + "usr/games/", root + "usr/games/", false},
      {root + "nothing/bin/", root + "nothing/bin/", false},
  };
  for (const Case& c : cases) {
    // Starts at the wrong value, so the check fails if FindProgramFolder leaves installed unset.
    bool installed = !c.installed;
    EXPECT_EQ(FindProgramFolder(c.exe, installed), c.program) << c.exe;
    EXPECT_EQ(installed, c.installed) << c.exe;
  }
  std::filesystem::remove_all(root);
}

TEST(Paths, UserDataFolderFollowsTheXdgRules) {
  // An empty or relative XDG value is passed over for .local/share under the home folder; with no
  // absolute folder in either, the result is empty.
  struct Case {
    const char* xdg;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/data/me", "/home/me", "/data/me/skorvane/"},
      {"/data/me/", "/home/me", "/data/me/skorvane/"},
      {"", "/home/me", "/home/me/.local/share/skorvane/"},
      {nullptr, "/home/me/", "/home/me/.local/share/skorvane/"},
      {"relative/data", "/home/me", "/home/me/.local/share/skorvane/"},
      {nullptr, "relative-home", ""},
      {nullptr, nullptr, ""},
      {"/data/me", nullptr, "/data/me/skorvane/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserDataFolder(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(Paths, OnlyAWritableBuildLayoutKeepsThePlayersFilesBesideTheGame) {
  const std::string program = "/opt/game/", data = "/home/me/.local/share/skorvane/";
  EXPECT_EQ(ChooseUserFolder(program, false, true, data), program);
  EXPECT_EQ(ChooseUserFolder(program, false, false, data), data);
  EXPECT_EQ(ChooseUserFolder(program, true, true, data), data) << "root running an installed game";
  EXPECT_EQ(ChooseUserFolder(program, true, false, data), data);
}

TEST(Paths, UserFolderIsMadePrivateAndSeededOnceFromTheShippedConfiguration) {
  std::string root = MakeTempFolder("userfolder");
  std::string program = root + "share/skorvane/", user = root + "home/.local/share/skorvane/";
  WriteFile(program + "Config.INI", "[Gen]\r\nConfig=1\r\n");
  std::string error;
  ASSERT_TRUE(PrepareUserFolder(program, user, error)) << error;
  EXPECT_EQ(ReadFile(user + "config.ini"), "[Gen]\r\nConfig=1\r\n");
  // Both the topmost new folder and the innermost must be open to the owner alone, so the mode has
  // to be given to folders made on the way.
  for (const std::string& made : {root + "home", user}) {
    EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all) << made;
  }
  EXPECT_FALSE(std::filesystem::exists(user + "config.ini.seed"));

  // The player's own settings survive later starts, whatever the letter case of their file.
  std::filesystem::remove(user + "config.ini");
  WriteFile(user + "Config.ini", "[Gen]\r\nConfig=1\r\n[Options]\r\nmusic=0\r\n");
  ASSERT_TRUE(PrepareUserFolder(program, user, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(user + "config.ini"));
  EXPECT_EQ(ReadFile(user + "Config.ini"), "[Gen]\r\nConfig=1\r\n[Options]\r\nmusic=0\r\n");

  // No shipped configuration: nothing to seed, the start-up then reports the missing marker.
  std::string bare = root + "bare/";
  ASSERT_TRUE(PrepareUserFolder(root + "nowhere/", bare, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(bare));
  EXPECT_FALSE(FileExists(bare + "config.ini"));

  // A file where the folder should be: a reason, no crash.
  WriteFile(root + "blocked", "x");
  // Cleared so that the reason found below can only come from this call.
  error.clear();
  EXPECT_FALSE(PrepareUserFolder(program, root + "blocked/skorvane/", error));
  EXPECT_NE(error.find(root + "blocked"), std::string::npos) << error;
  std::filesystem::remove_all(root);
}

TEST(Paths, WritableFolderIsOneTheProcessMayCreateFilesIn) {
  std::string root = MakeTempFolder("writable");
  EXPECT_TRUE(FolderWritable(root));
  EXPECT_FALSE(FolderWritable(root + "missing/"));
  // Permission bits bind everyone but root (root is caught by the installed-layout rule).
  if (geteuid() != 0) {
    // 0500 lets the owner list and enter the folder but not create files; the write bit returns
    // before remove_all.
    chmod(root.c_str(), 0500);
    EXPECT_FALSE(FolderWritable(root));
    chmod(root.c_str(), 0700);
  }
  std::filesystem::remove_all(root);
}

TEST(Paths, HarnessFolderThatCanBeWrittenTakesThePlayersFiles) {
  std::string root = MakeTempFolder("override");
  std::string error;
  ASSERT_TRUE(SetUpFolders(root, error)) << error;
  EXPECT_EQ(programFolder, root);
  EXPECT_EQ(userFolder, root);
  std::filesystem::remove_all(root);
}
