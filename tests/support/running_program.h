// A program the test starts in the background (the harness, the game) and ends with a signal.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class RunningProgram {
 public:
  // argv[0] is the binary; extraEnv entries ("NAME=value") are added to the environment.
  explicit RunningProgram(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extraEnv = {});
  // Kills a program still running (a failed test must not leave it behind).
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return pid_ > 0; }
  // Waits until file holds text; false when the program ended first or a minute went by.
  bool WaitForText(const std::string& file, const std::string& text);
  // Sends the signal and waits for the end: the exit status, or 128 + the signal that ended it
  // (for a program that had ended already, how it ended).
  int Stop(int signal);
  std::string stderrText() const;

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
  std::string errPath_;
};
