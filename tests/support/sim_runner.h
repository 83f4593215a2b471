// Runs skorvane-sim for harness tests and gives back its exit status, stderr and files.
#pragma once
#include <string>
#include <vector>

#include "support/json.h"
#include "support/temp_folders.h"

struct SimResult {
  int exitCode = -1;
  std::string stderrText;
};

// Runs the harness binary with the arguments (each passed as one argument, no shell).
SimResult RunSim(const std::vector<std::string>& args);
// The same with the whole environment given ("NAME=value" entries).
SimResult RunSim(const std::vector<std::string>& args, const std::vector<std::string>& env);
// Another build of the harness, in this process's environment.
SimResult RunSimBinary(const std::string& binary, const std::vector<std::string>& args);

// Copies the generated program folder (config.ini, Data, Gfx, Level, Enm, Music) to dest,
// without the binaries and without log or save files.
void CopyGameFolder(const std::string& dest);
// The game copied into a fresh temporary folder (MakeTempFolder(name)) past its first run: its
// config.ini's run marker lets a key skip the intro. Empty when the config has no marker to set.
std::string CopyGamePastFirstRun(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
// Parses a state dump written with --state.
Json ReadState(const std::string& path);

// Level k of the game folder dir as the game reads its file: the position starts at -768 and
// grows by Speed a frame (frame time 1), and the end check of frame f sees the position of the
// frame before.
struct LevelTiming {
  int outcomeFrame = 0;  // the first frame whose end check sees the position past the length
  double killLimit = 0;
};
LevelTiming ReadLevelTiming(const std::string& dir, int k);
