// What the benchmarks that fly the busiest level share: a copy of the game to run in, the level
// with the most scheduled enemies, and the game started in it on the OpenGL device.
#pragma once
#include <benchmark/benchmark.h>

#include <string>

#include "platform/clock.h"
#include "platform/input.h"

// A fresh copy of the bundled game (or of the folder SKORVANE_BENCH_GAME names) in the temporary
// folder under name, without the programs, the log and the save files; with a trailing '/'.
std::string CopyBenchGame(const std::string& name);
// The catalogue entry of the game in folder with the most scheduled enemies.
int BusiestLevel(const std::string& folder);
// Starts the game in folder on the given clock and input, on the OpenGL device in a hidden
// 1024 x 768 window, and starts the busiest level; its index, or -1 with the benchmark skipped.
int StartBusiestLevel(benchmark::State& state, const std::string& folder, plat::Clock& clock,
                      plat::ScriptedInput& input);
