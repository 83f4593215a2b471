// Frame cost of a running fight on the real OpenGL device (offscreen, 1024 x 768): the busiest
// level of the generated catalogue, a pilot holding fire and weaving, 300 measured frames after a
// warm-up. Counters: median and worst frame time, the median CPU time of the thread that runs the
// frame (the game and the driver's set-up on that thread; the rest is the rasteriser's threads),
// sprites and draw calls per frame, and the screens of texels a frame fills (the quads' area on
// the screen over the screen's: the figure to set beside the fill floor's full-screen quads).
//
// SKORVANE_BENCH_GAME names another program folder than the generated one.
// Each variant runs its own start-up and shutdown, so all three can run in one process:
//   level_frame_bench --benchmark_filter='Fight/0'   every effect on, PartDens 1
//   level_frame_bench --benchmark_filter='Fight/1'   the same without lens flare chains
//   level_frame_bench --benchmark_filter='Fight/2'   every effect on, PartDens 3
//   level_frame_bench --benchmark_filter='Fight/3'   as 0, every quad drawn as given (no skipping,
//                                                    opaque layers blended): what drawing less saves
//   level_frame_bench --benchmark_filter='Pacing'    the busiest level flown by the harness's pilot
//                                                    on the real clock from its first frame, no
//                                                    warm-up: median, 99th percentile and worst
//                                                    frame (a first use of a shader or texture shows)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "gameplay/levelfiles.h"
#include "graphics/display.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "shell/frameloop.h"
#include "shell/startup.h"
#include "sim/level_start.h"
#include "sim/pilot.h"
#include "support/busiest.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWarmUp = 900;
constexpr int kMeasured = 300;

std::string PrepareFolder(int variant) {
  const std::string dir = CopyBenchGame("skorvane_bench_" + std::to_string(variant));
  IniFile ini;
  ini.Load(dir + "config.ini");
  ini.WriteInteger("Graphics", "resX", 1024);
  ini.WriteInteger("Graphics", "resY", 768);
  ini.WriteInteger("Graphics", "windowed", 1);
  for (const char* k : {"alphastars", "lflares", "sflares", "sparks", "swaves", "glows"}) {
    ini.WriteInteger("Options", k, 1);
  }
  if (variant == 1) ini.WriteInteger("Options", "lflares", 0);
  ini.WriteInteger("Options", "PartDens", variant == 2 ? 3 : 1);
  ini.WriteInteger("Options", "music", 0);
  ini.WriteInteger("Options", "sound", 0);
  ini.WriteInteger("Options", "playercnt", 0);
  ini.Save(dir + "config.ini");
  return dir;
}

// CPU time of the calling thread: the game's frame and the driver's work on that thread (vertex
// set-up and binning), without the rasteriser's threads.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Fight(benchmark::State& state) {
  const int variant = static_cast<int>(state.range(0));
  const std::string folder = PrepareFolder(variant);
  IniFile config;
  config.Load(folder + "config.ini");
  const int fire = config.ReadInteger("players", "0shoot1K", 57);
  const int left = config.ReadInteger("players", "0leftK", 203);
  const int right = config.ReadInteger("players", "0rightK", 205);
  const int rocket = config.ReadInteger("players", "0shoot2K", 56);

  plat::FixedClock clock;
  plat::ScriptedInput input;
  drawLess = variant != 3;
  const int level = StartBusiestLevel(state, folder, clock, input);
  if (level < 0) return;

  std::vector<double> ms, mainMs;
  std::vector<uint32_t> pixel;
  double sprites = 0, calls = 0, fill = 0;
  for (auto _ : state) {
    for (int f = 0; f < kWarmUp + kMeasured; ++f) {
      // Fire all the time, weave left and right every 40 frames, a rocket now and then.
      input.keys[fire] = 0x80;
      input.keys[left] = (f / 40) % 2 == 0 ? 0x80 : 0;
      input.keys[right] = (f / 40) % 2 == 1 ? 0x80 : 0;
      input.keys[rocket] = f % 60 == 0 ? 0x80 : 0;
      clock.Advance(1.0);
      if (renderDevice) renderDevice->ResetStats();
      auto t0 = std::chrono::steady_clock::now();
      const double c0 = ThreadCpuMs();
      GameOnIdle();
      const double c1 = ThreadCpuMs();
      // The software rasteriser works behind the call; a one-pixel read waits for the frame.
      if (renderDevice) renderDevice->ReadPixels(0, 0, 1, 1, pixel);
      auto t1 = std::chrono::steady_clock::now();
      if (f < kWarmUp) continue;
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      mainMs.push_back(c1 - c0);
      if (renderDevice) {
        plat::QuadStats s = renderDevice->Stats();
        sprites += static_cast<double>(s.quads);
        calls += static_cast<double>(s.drawCalls);
        fill += s.pixels / (1024.0 * 768.0);
      }
    }
  }
  std::sort(ms.begin(), ms.end());
  std::sort(mainMs.begin(), mainMs.end());
  state.counters["level"] = level;
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["main_thread_ms"] = mainMs.empty() ? 0 : mainMs[mainMs.size() / 2];
  state.counters["worst_ms"] = ms.empty() ? 0 : ms.back();
  state.counters["sprites_per_frame"] = ms.empty() ? 0 : sprites / static_cast<double>(ms.size());
  state.counters["drawcalls_per_frame"] = ms.empty() ? 0 : calls / static_cast<double>(ms.size());
  state.counters["screens_per_frame"] = ms.empty() ? 0 : fill / static_cast<double>(ms.size());
  Shutdown();
  drawLess = true;
  plat::AppQuit();
  plat::SetInput(nullptr);
  plat::SetClock(nullptr);
}

// The busiest level from its first frame on the real clock, the pilot at the controls: every
// frame's wall time, first uses included.
void Pacing(benchmark::State& state) {
  constexpr int kFrames = 1500;
  const std::string folder = PrepareFolder(10);
  plat::ScriptedInput input;
  SetPilotSkill(PilotSkill::expert, 1);
  drawLess = true;
  const int level = StartBusiestLevel(state, folder, plat::RealClock(), input);
  if (level < 0) return;
  std::vector<double> ms;
  std::vector<uint32_t> pixel;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      std::fill(std::begin(input.keys), std::end(input.keys), uint8_t{0});
      input.joysticks.clear();
      PilotPress(input.keys, input.joysticks);
      auto t0 = std::chrono::steady_clock::now();
      GameOnIdle();
      if (renderDevice) renderDevice->ReadPixels(0, 0, 1, 1, pixel);
      auto t1 = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  const double p99 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  state.counters["level"] = level;
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["worst_ms"] = sorted.empty() ? 0 : sorted.back();
  state.counters["worst_frame"] =
      ms.empty() ? 0 : static_cast<double>(std::max_element(ms.begin(), ms.end()) - ms.begin() + 1);
  state.counters["p99_over_median"] = median > 0 ? p99 / median : 0;
  Shutdown();
  plat::AppQuit();
  plat::SetInput(nullptr);
  plat::SetClock(nullptr);
}

}  // namespace

BENCHMARK(Fight)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Pacing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
