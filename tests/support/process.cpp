/*
 * Starts a program with its output sent to files in a temporary folder, and polls it without
 * blocking until it ends or a time limit passes. Running does the reaping and stores the exit
 * code; Wait and Stop are built on it. Helpers prepare the environment and find programs.
 */
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "support/sim_runner.h"

extern char** environ;

ChildProcess::~ChildProcess() {
  // The child must be stopped before the folder holding its output files goes.
  Stop();
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  if (folder_.empty()) folder_ = MakeTempFolder("child");
  outPath_ = folder_ + "stdout.txt";
  errPath_ = folder_ + "stderr.txt";
  // posix_spawn wants pointers to mutable characters, so the strings are copied; the copies must
  // live until the call returns. Both pointer lists end with a null.
  std::vector<std::string> args = argv, vars = env;
  std::vector<char*> a, e;
  for (std::string& s : args) a.push_back(s.data());
  a.push_back(nullptr);
  for (std::string& s : vars) e.push_back(s.data());
  e.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The first argument must be a path, as PATH is not searched, and env is the child's whole
  // environment.
  const bool ok = posix_spawn(&pid_, a[0], &actions, nullptr, a.data(), e.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!ok) pid_ = -1;
  exitCode_ = -1;
  return ok;
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  // A death by signal is reported the way shells do it: SIGKILL, 9, gives 137.
  if (r == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The child is reaped by now and its number may be reused, so it must not be waited for or
  // signalled again.
  pid_ = -1;
  return false;
}

bool ChildProcess::Wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Asks first with SIGTERM and allows 5 seconds, then kills; the last Wait reaps the child.
void ChildProcess::Stop() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  if (Wait(5)) return;
  kill(pid_, SIGKILL);
  Wait(5);
}

std::string ChildProcess::StdoutText() const {
  return ReadFile(outPath_);
}
std::string ChildProcess::StderrText() const {
  return ReadFile(errPath_);
}

std::vector<std::string> EnvironmentWith(std::initializer_list<const char*> drop,
                                         const std::vector<std::string>& add) {
  std::vector<std::string> env;
  for (char** p = environ; *p; ++p) {
    const std::string entry = *p;
    const std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const char* d : drop) dropped = dropped || name == d;
    // A variable being added is dropped from the inherited list first, so its name does not appear
    // twice.
    for (const std::string& a : add) dropped = dropped || name == a.substr(0, a.find('='));
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), add.begin(), add.end());
  return env;
}

std::string FindProgram(const std::string& name) {
  // The first folder with an executable of that name wins; an empty result means none has it.
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    const std::string path = dir + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}
