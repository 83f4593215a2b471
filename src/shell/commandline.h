// The game's command line: --help, --version and a replay to show (--replay FILE, or the file
// alone as the desktop entry passes it).
#pragma once
#include <cstdio>
#include <string>

// The version the build was made as.
const char* GameVersion();
// Handles the arguments before anything starts. Returns -1 when the game is to run (no
// arguments, or a replay to show, named in replayFile), else the exit status after printing: 0
// for --help and --version, 2 for anything else (with a line on err).
// A network match asked for: --host [PORT] or --join ADDRESS[:PORT].
struct tnetrequest {
  bool host = false, join = false;
  std::string address;  // the join's ADDRESS[:PORT] as given
  int port = 0;         // the host's; 0: the default port
};
int HandleCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                      std::string* replayFile = nullptr, tnetrequest* net = nullptr);
