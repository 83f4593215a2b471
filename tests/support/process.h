// Starts a program of the build as a child process with an environment of the test's choosing,
// waits for it with a deadline and stops it; for tests of the real binaries on a display.
#pragma once
#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <vector>

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Stops the child if it still runs; removes the output files.
  ~ChildProcess();

  // argv[0] is the program's path; env is the whole environment ("NAME=value"). stdout and
  // stderr go to files in a temporary folder. False when it could not be started.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  // Waits up to `seconds` for the child to end; false when it still runs.
  bool Wait(double seconds);
  bool Running();
  // SIGTERM, and SIGKILL when it has not ended after a few seconds.
  void Stop();
  pid_t Pid() const { return pid_; }
  // Exit status, 128 + signal for a child ended by a signal, -1 while running.
  int ExitCode() const { return exitCode_; }
  std::string StdoutText() const;
  std::string StderrText() const;

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
  std::string folder_, outPath_, errPath_;
};

// The path of an installed program (in /usr/bin, /usr/local/bin or /bin), empty when none is.
std::string FindProgram(const std::string& name);

// The test process's environment without the named variables, plus the extra "NAME=value" ones.
std::vector<std::string> EnvironmentWith(std::initializer_list<const char*> drop,
                                         const std::vector<std::string>& add);
