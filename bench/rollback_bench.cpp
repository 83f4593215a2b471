// Rollback cost in the busiest level, side by side with the frame itself: saving the running
// game's state, and a rollback of 8 frames (load, then 8 frames run again without drawing or
// sound). The budget is a quarter of a 60 Hz frame (4.17 ms) for both together.
// The harness's pilot flies the busiest level (the most scheduled enemies) to its end; after every
// frame the bench rolls back 8 frames and runs them again, then puts the frame's own state back.
// Counters: at the busiest frame (the most enemies, shots and effects alive) the frame (drawn on
// the offscreen OpenGL device, 1024 x 768), the save, the rollback and the sum's share of the
// budget and of the frame; the same as medians over the level, and the worst sum.
//   rollback_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "base/savestate.h"
#include "base/timer.h"
#include "effects/particles.h"
#include "gameplay/game.h"
#include "gameplay/levelfiles.h"
#include "graphics/display.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "replay/rerun.h"
#include "shell/frameloop.h"
#include "shell/startup.h"
#include "sim/level_start.h"
#include "sim/pilot.h"
#include "support/busiest.h"
#include "world/frontend.h"
#include "world/level.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRollback = 8;
// The level's end, or this many frames, whichever comes first.
constexpr int kMostFrames = 20000;

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string PrepareFolder() {
  const std::string dir = CopyBenchGame("skorvane_bench_rollback");
  IniFile ini;
  ini.Load(dir + "config.ini");
  ini.WriteInteger("Graphics", "resX", 1024);
  ini.WriteInteger("Graphics", "resY", 768);
  ini.WriteInteger("Options", "music", 0);
  ini.WriteInteger("Options", "sound", 0);
  ini.WriteInteger("Options", "playercnt", 1);
  ini.Save(dir + "config.ini");
  return dir;
}

// What a frame has alive: enemies, shots and effects.
size_t Busy() {
  size_t n = effectLists.shotList.size() + effectLists.explosionList.size() + effectLists.debrisList.size() +
             effectLists.glowList.size() + effectLists.sparkList.size() + effectLists.particleList.size() +
             effectLists.shockWaveList.size() + effectLists.bonusList.size() + effectLists.exhaustList.size();
  for (const tenemy& e : level.enemies) n += e.hitPoints > 0 ? 1 : 0;
  return n;
}

void SaveAndRollback(benchmark::State& state) {
  const std::string folder = PrepareFolder();
  plat::FixedClock clock;
  plat::ScriptedInput input;
  const int level = StartBusiestLevel(state, folder, clock, input);
  if (level < 0) return;
  SetPilotSkill(PilotSkill::expert, 1);
  std::vector<double> frame, save, rollback;
  std::vector<size_t> busy;
  // The state before each of the last frames, as a match keeps them, and those frames' steps.
  std::vector<tgamestate> ring(kRollback + 1);
  std::vector<std::pair<double, uint16_t>> recent;
  tgamestate now;
  int frames = 0;
  for (auto _ : state) {
    for (int f = 0; f < kMostFrames && !menuActive; ++f) {
      std::fill(std::begin(input.keys), std::end(input.keys), 0);
      PilotPress(input.keys, input.joysticks);
      clock.Advance(1.0);
      auto s0 = std::chrono::steady_clock::now();
      ring[static_cast<size_t>(f % (kRollback + 1))].Save();
      auto s1 = std::chrono::steady_clock::now();
      GameOnIdle();
      // The software rasteriser works behind the call; a one-pixel read waits for the frame.
      std::vector<uint32_t> px;
      if (renderDevice) renderDevice->ReadPixels(0, 0, 1, 1, px);
      auto s2 = std::chrono::steady_clock::now();
      recent.push_back({rawFrameTime, BoundInputBits()});
      if (recent.size() > kRollback) recent.erase(recent.begin());
      frames = f + 1;
      if (f < kRollback || menuActive) continue;
      save.push_back(Ms(s0, s1));
      frame.push_back(Ms(s1, s2));
      busy.push_back(Busy());
      now.Save();
      auto r0 = std::chrono::steady_clock::now();
      ring[static_cast<size_t>((f - kRollback + 1) % (kRollback + 1))].Load();
      for (const auto& [t, bits] : recent) RerunFrame(t, bits);
      auto r1 = std::chrono::steady_clock::now();
      rollback.push_back(Ms(r0, r1));
      now.Load();
    }
  }
  if (frame.empty()) {
    state.SkipWithError("the level ended at once");
    return;
  }
  const double budget = 1000.0 / 60 / 4;
  // The busiest frame: its figures are the mean of the five frames around it, one frame's timing
  // alone being at the mercy of the scheduler.
  const size_t at = static_cast<size_t>(std::max_element(busy.begin(), busy.end()) - busy.begin());
  const size_t from = at >= 2 ? at - 2 : 0, to = std::min(frame.size(), from + 5);
  double busyFrame = 0, busySave = 0, busyRollback = 0;
  for (size_t i = from; i < to; ++i) busyFrame += frame[i], busySave += save[i], busyRollback += rollback[i];
  const double n = static_cast<double>(to - from);
  busyFrame /= n, busySave /= n, busyRollback /= n;
  double worst = 0;
  for (size_t i = 0; i < save.size(); ++i) worst = std::max(worst, save[i] + rollback[i]);
  state.counters["level"] = level;
  state.counters["frames"] = frames;
  state.counters["busiest_frame"] = static_cast<double>(at + kRollback + 1);
  state.counters["busiest_alive"] = static_cast<double>(busy[at]);
  state.counters["busiest_frame_ms"] = busyFrame;
  state.counters["busiest_save_ms"] = busySave;
  state.counters["busiest_rollback8_ms"] = busyRollback;
  state.counters["busiest_of_budget"] = (busySave + busyRollback) / budget;
  state.counters["busiest_of_frame"] = busyFrame > 0 ? (busySave + busyRollback) / busyFrame : 0;
  state.counters["median_frame_ms"] = Median(frame);
  state.counters["median_save_ms"] = Median(save);
  state.counters["median_rollback8_ms"] = Median(rollback);
  state.counters["worst_save_plus_rollback_ms"] = worst;
  Shutdown();
  plat::AppQuit();
  plat::SetInput(nullptr);
  plat::SetClock(nullptr);
}

}  // namespace

BENCHMARK(SaveAndRollback)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
