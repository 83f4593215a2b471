// Every input that once made a fuzz target crash or hang, replayed through that target. Each
// target runs in a child process: a crash fails the test rather than the test program, and a
// target's global state (the level target starts the whole game) stays out of the other tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/fuzz_target.h"
#include "support/sim_runner.h"

namespace fs = std::filesystem;

namespace {

class FuzzRegressions : public testing::TestWithParam<const char*> {};

std::vector<std::string> Inputs(const std::string& target) {
  std::vector<std::string> files;
  fs::path dir = fs::path(SKORVANE_FUZZ_REGRESSIONS) / target;
  if (fs::is_directory(dir))
    for (auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST_P(FuzzRegressions, ReplayWithoutCrashOrHang) {
  const std::string target = GetParam();
  FuzzFunction fn = FindFuzzTarget(target);
  ASSERT_NE(fn, nullptr) << "no fuzz target " << target;
  // The smallest inputs first, as every target must take them too.
  std::vector<std::string> inputs = {"", std::string(1, '\0'), std::string(1, '\xFF')};
  for (const std::string& file : Inputs(target)) inputs.push_back(ReadFile(file));
  const std::string scratch = MakeTempFolder("fuzz_" + target);
  std::fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A guard against a hang coming back, not a measure: the whole replay takes seconds.
    alarm(300);
    SetFuzzScratch(scratch);
    for (const std::string& input : inputs) fn(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << target << ": "
      << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                              : "exit status " + std::to_string(WEXITSTATUS(status)))
      << " on one of " << inputs.size() << " inputs (its report is above)";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions,
                         testing::Values("ini", "config", "scores", "scorereplays", "lights", "level", "pack",
                                         "image", "replay", "netpacket"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });
