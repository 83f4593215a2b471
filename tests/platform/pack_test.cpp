#include "platform/pack.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "support/sim_runner.h"

namespace fs = std::filesystem;

namespace {
void AddFile(zip_t* za, const std::string& name, const std::string& text, const char* password) {
  zip_source_t* src = zip_source_buffer(za, strdup(text.c_str()), text.size(), 1);
  ASSERT_NE(src, nullptr);
  zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
  ASSERT_GE(idx, 0) << zip_strerror(za);
  if (password) {
    ASSERT_EQ(zip_file_set_encryption(za, static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256, password), 0);
  }
}
}  // namespace

TEST(Pack, ExtractsWithPasswordAndKeepsEverythingInsideTheFolder) {
  std::string dir = MakeTempFolder("pack");
  std::string zipPath = dir + "data.pak";
  int err = 0;
  zip_t* za = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  AddFile(za, "Data/cred.crd", "Dank", "geheim12");
  AddFile(za, "Level/levels.txt", "l1.txt\r\n0\r\n", "geheim12");
  AddFile(za, "../escape.txt", "bad", "geheim12");
  AddFile(za, "Data/../../escape2.txt", "bad", "geheim12");
  AddFile(za, "/abs.txt", "bad", "geheim12");
  ASSERT_EQ(zip_close(za), 0);

  std::string out = dir + "tmp12345/";
  fs::create_directories(out);
  std::string error;
  ASSERT_TRUE(plat::ExtractPack(zipPath, out, "geheim12", error)) << error;
  EXPECT_EQ(ReadFile(out + "Data/cred.crd"), "Dank");
  EXPECT_EQ(ReadFile(out + "Level/levels.txt"), "l1.txt\r\n0\r\n");
  EXPECT_FALSE(fs::exists(dir + "escape.txt"));
  EXPECT_FALSE(fs::exists(fs::path(dir).parent_path().parent_path() / "escape2.txt"));
  EXPECT_FALSE(fs::exists(dir + "escape2.txt"));
  EXPECT_FALSE(fs::exists(out + "abs.txt"));

  std::string wrong = dir + "wrong/";
  fs::create_directories(wrong);
  plat::ExtractPack(zipPath, wrong, "falsch!!", error);
  EXPECT_FALSE(fs::exists(wrong + "Data/cred.crd") && ReadFile(wrong + "Data/cred.crd") == "Dank");

  EXPECT_FALSE(plat::ExtractPack(dir + "none.pak", out, "x", error));
  EXPECT_FALSE(error.empty());
}

TEST(Pack, DeletingTheFolderNeverFollowsLinksOut) {
  std::string dir = MakeTempFolder("del");
  WriteFile(dir + "outside/keep.txt", "keep");
  WriteFile(dir + "tmp1/Data/a.txt", "a");
  WriteFile(dir + "tmp1/.hidden", "h");
  fs::create_directory_symlink(dir + "outside", dir + "tmp1/Data/link");
  std::string error;
  plat::DeleteFolderTree(dir + "tmp1", error);
  EXPECT_EQ(ReadFile(dir + "outside/keep.txt"), "keep");
  EXPECT_FALSE(fs::exists(dir + "tmp1/Data/a.txt"));
  EXPECT_FALSE(fs::exists(dir + "tmp1/Data/link"));
}
