/*
 * Starts a program in the background with its stderr going to a file, polls a text file for a sign
 * of progress, and ends the program with a signal. The constructor spawns it, and pid_ carries the
 * state from there: positive while the child still has to be reaped, -1 otherwise. WaitForText and
 * Stop both reap the child and record its exit code, so a later Stop only returns what was
 * recorded.
 */
#include "support/running_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/sim_runner.h"

extern char** environ;

RunningProgram::RunningProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
    : errPath_(MakeTempFolder("programerr") + "stderr.txt") {
  std::vector<std::string> args = argv, env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argp, envp;
  // Pointers are taken only once args and env are full, since a growing vector would move the
  // strings.
  for (std::string& a : args) argp.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argp.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) Stop(SIGKILL);
}

bool RunningProgram::WaitForText(const std::string& file, const std::string& text) {
  // A guard against a hung program, not a measure: start-ups take a few seconds, but extracting
  // a pack under the sanitizers on a busy machine has taken over a minute.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (ReadFile(file).find(text) != std::string::npos) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A child ended by SIGKILL (9) gives 128 + 9 = 137.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // The text may have been written between the read above and the end, so the file is read
      // once more.
      return ReadFile(file).find(text) != std::string::npos;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int RunningProgram::Stop(int signal) {
  if (pid_ <= 0) return exitCode_;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exitCode_;
}

std::string RunningProgram::stderrText() const {
  return ReadFile(errPath_);
}
