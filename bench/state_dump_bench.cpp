// Cost of one harness state dump (--state) in the thick of the busiest level of the generated
// catalogue: the built-in pilot flies it on the recording device for a warm-up, then the game
// stands still and StateJson is timed over and over. Counter: bytes of one dump.
//
// SKORVANE_BENCH_GAME names another program folder than the generated one; SKORVANE_BENCH_FRAMES
// another warm-up (default 1200 frames).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "gameplay/levelfiles.h"
#include "graphics/display.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "shell/frameloop.h"
#include "shell/startup.h"
#include "sim/level_start.h"
#include "sim/pilot.h"
#include "sim/state.h"
#include "support/busiest.h"

namespace fs = std::filesystem;

namespace {

std::string PrepareFolder() {
  const std::string dir = CopyBenchGame("skorvane_bench_state");
  IniFile ini;
  ini.Load(dir + "config.ini");
  // Every effect on and the densest particles: the lists a dump walks are as long as they get.
  for (const char* k : {"alphastars", "lflares", "sflares", "sparks", "swaves", "glows"})
    ini.WriteInteger("Options", k, 1);
  ini.WriteInteger("Options", "PartDens", 1);
  ini.WriteInteger("Options", "music", 0);
  ini.WriteInteger("Options", "sound", 0);
  ini.Save(dir + "config.ini");
  return dir;
}

void StateDump(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string dump = StateJson();
    bytes = dump.size();
    benchmark::DoNotOptimize(dump);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["level"] = levelIndex;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(StateDump)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string folder = PrepareFolder();
  const char* framesText = std::getenv("SKORVANE_BENCH_FRAMES");
  const int frames = framesText && *framesText ? std::atoi(framesText) : 1200;

  plat::FixedClock clock;
  plat::SetClock(&clock);
  plat::ScriptedInput input;
  plat::SetInput(&input);
  SeedRandom(1);
  fixedRandomSeed = true;
  programFolderOverride = folder;
  mouseSource = MouseSource::Fixed;
  displayKind = DisplayKind::Recording;
  GameOnIdle();  // the start-up
  std::string error;
  if (startupEnd != StartupEnd::Normal) {
    std::fprintf(stderr, "state_dump_bench: start-up stopped: %s\n", startupError.c_str());
    return 1;
  }
  if (!SimStartLevel(BusiestLevel(folder), error)) {
    std::fprintf(stderr, "state_dump_bench: %s\n", error.c_str());
    return 1;
  }
  for (int f = 0; f < frames; ++f) {
    std::fill(input.keys, input.keys + 256, 0);
    PilotPress(input.keys, input.joysticks);
    clock.Advance(1.0);
    GameOnIdle();
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Shutdown();
  plat::SetInput(nullptr);
  plat::SetClock(nullptr);
  fs::remove_all(fs::path(folder));
  return 0;
}
