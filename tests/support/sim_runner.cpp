/*
 * Runs a harness binary to its end and hands back its exit code and stderr, and prepares and reads
 * the files such runs work on. The public run functions differ only in the binary and the
 * environment they pass; they meet in RunSimAt, which spawns the child, waits for it without a
 * deadline and then reads its stderr file. The folder helpers make a private copy of the game for
 * a test to change, and ReadLevelTiming works out from a game folder when a level ends.
 */
#include "support/sim_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/ini.h"
#include "base/text.h"

extern char** environ;

namespace fs = std::filesystem;

SimResult RunSim(const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  return RunSim(args, env);
}

namespace {
SimResult RunSimAt(const std::string& binary, const std::vector<std::string>& args,
                   const std::vector<std::string>& env) {
  SimResult result;
  std::string errPath = MakeTempFolder("simerr") + "stderr.txt";
  std::vector<std::string> all = {binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // posix_spawn takes pointers to mutable chars, so the const entries are copied first.
  std::vector<std::string> envCopy = env;
  std::vector<char*> envp;
  for (std::string& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  // When the spawn fails, exitCode keeps its initial -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  // Read after the wait, when the child can write no more; a file that was never created reads as
  // empty.
  result.stderrText = ReadFile(errPath);
  return result;
}
}  // namespace

SimResult RunSim(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return RunSimAt(SKORVANE_SIM, args, env);
}

SimResult RunSimBinary(const std::string& binary, const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  return RunSimAt(binary, args, env);
}

std::string CopyGamePastFirstRun(const std::string& name) {
  const std::string dir = MakeTempFolder(name);
  CopyGameFolder(dir);
  std::string cfg = ReadFile(dir + "config.ini");
  const size_t at = cfg.find("Run=0");
  if (at == std::string::npos) return "";
  cfg.replace(at, 5, "Run=1");
  WriteFile(dir + "config.ini", cfg);
  return dir;
}

void CopyGameFolder(const std::string& dest) {
  fs::path src(SKORVANE_GAME_DIR);
  fs::create_directories(dest);
  for (const auto& entry : fs::directory_iterator(src)) {
    std::string name = entry.path().filename().string();
    // rfind from position 0 matches only a prefix: "tmp1" is left out, "mytmp" is copied.
    if (name == "skorvane" || name == "skorvane-sim" || name == "skorvane.log" || name == "scores.ini" ||
        name == "Game.sav" || name == "data.pak" || name.rfind("tmp", 0) == 0)
      continue;
    fs::copy(entry.path(), fs::path(dest) / name,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

Json ReadState(const std::string& path) {
  return ParseJson(ReadFile(path));
}

LevelTiming ReadLevelTiming(const std::string& dir, int k) {
  std::vector<std::string> lines = SplitLines(ReadFile(dir + "Level/levels.txt"));
  IniFile level;
  EXPECT_TRUE(level.Load(dir + "Level/" + lines.at(size_t(2 * k))));
  const double speed = level.ReadFloat("General", "Speed", 3);
  const double length = level.ReadInteger("General", "Length", 0);
  // With Speed 3 and Length 0, frame 257 sees exactly 0, which is not yet past the length, so the
  // result is 258. Speed must be positive for the loop to end.
  int f = 1;
  while (-768 + (f - 1) * speed <= length) ++f;
  return {f, level.ReadFloat("General", "killlimit", 0)};
}
