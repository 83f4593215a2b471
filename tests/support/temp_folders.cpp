// Every fixture folder lives below one folder per test program and one per test, so nothing a
// test writes outlives it, whatever the test forgets to remove.
#include "support/temp_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path ProgramRoot() {
  static const fs::path root = fs::path(testing::TempDir()) / ("skorvane-tests-" + std::to_string(getpid()));
  return root;
}

std::string CurrentTestName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "outside-tests";
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

void RemoveQuietly(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}

class TempFolderCleanup : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { RemoveQuietly(ProgramRoot() / CurrentTestName()); }
  void OnTestProgramEnd(const testing::UnitTest&) override { RemoveQuietly(ProgramRoot()); }
};

// Registered before main runs the tests (the listener list takes ownership).
const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new TempFolderCleanup);
  return true;
}();

}  // namespace

std::string TestTempRoot() {
  fs::path p = ProgramRoot() / CurrentTestName();
  fs::create_directories(p);
  return p.string() + "/";
}

std::string MakeTempFolder(const std::string& name) {
  static int counter = 0;
  fs::path p = fs::path(TestTempRoot()) / (name + "_" + std::to_string(counter++));
  RemoveQuietly(p);
  fs::create_directories(p);
  return p.string() + "/";
}
