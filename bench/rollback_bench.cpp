// Rollback cost in the busiest level's fight, side by side with the frame itself: saving the
// running game's state, and a rollback of 8 frames (load, then 8 frames run again without
// drawing or sound). The budget is a quarter of a 60 Hz frame (4.17 ms) for both together.
// Counters: the median frame (drawn on the offscreen OpenGL device, 1024 x 768), the median save,
// the median rollback, their sum, and the sum over the budget and over the frame.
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
#include "gameplay/levelfiles.h"
#include "graphics/display.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "replay/rerun.h"
#include "shell/frameloop.h"
#include "shell/startup.h"
#include "sim/level_start.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWarmUp = 900;
constexpr int kMeasured = 200;
constexpr int kRollback = 8;

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string PrepareFolder() {
  fs::path src(SKORVANE_BENCH_GAME_DIR);
  fs::path dst = fs::temp_directory_path() / "skorvane_bench_rollback";
  fs::remove_all(dst);
  fs::create_directories(dst);
  for (const auto& e : fs::directory_iterator(src)) {
    std::string name = e.path().filename().string();
    if (name == "skorvane" || name == "skorvane-sim" || name == "skorvane.log" || name == "scores.ini" ||
        name == "Game.sav")
      continue;
    fs::copy(e.path(), dst / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  IniFile ini;
  ini.Load((dst / "config.ini").string());
  ini.WriteInteger("Graphics", "resX", 1024);
  ini.WriteInteger("Graphics", "resY", 768);
  ini.WriteInteger("Options", "music", 0);
  ini.WriteInteger("Options", "sound", 0);
  ini.WriteInteger("Options", "playercnt", 1);
  ini.Save((dst / "config.ini").string());
  return dst.string() + "/";
}

int BusiestLevel(const std::string& folder) {
  int best = 0, bestCount = -1;
  for (size_t i = 0; i < levelFiles.size(); ++i) {
    IniFile ini;
    ini.Load(ResolvePath(folder + "Level/" + levelFiles[i]));
    int n = 0;
    while (ini.ReadInteger("Enemies", std::to_string(n) + "t", -1) != -1) ++n;
    if (n > bestCount) bestCount = n, best = static_cast<int>(i);
  }
  return best;
}

void SaveAndRollback(benchmark::State& state) {
  const std::string folder = PrepareFolder();
  IniFile config;
  config.Load(folder + "config.ini");
  const int fire = config.ReadInteger("players", "0shoot1K", 57);
  const int left = config.ReadInteger("players", "0leftK", 203);
  const int right = config.ReadInteger("players", "0rightK", 205);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  plat::FixedClock clock;
  plat::ScriptedInput input;
  plat::SetClock(&clock);
  plat::SetInput(&input);
  SeedRandom(1);
  fixedRandomSeed = true;
  programFolderOverride = folder;
  mouseSource = MouseSource::Fixed;
  displayKind = DisplayKind::OpenGL;
  std::string error;
  if (!plat::AppInit(error) || !plat::CreateMainWindow("bench", 1024, 768, true, error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  startupPending = true;
  GameOnIdle();
  const int level = BusiestLevel(folder);
  if (startupEnd != StartupEnd::Normal || !SimStartLevel(level, error)) {
    state.SkipWithError("no level");
    return;
  }
  std::vector<double> frame, save, rollback;
  // The state before each of the last frames, as a match keeps them.
  std::vector<tgamestate> ring(kRollback + 1);
  std::vector<std::pair<double, uint16_t>> recent;
  tgamestate now;
  for (auto _ : state) {
    for (int f = 0; f < kWarmUp + kMeasured; ++f) {
      input.keys[fire] = 0x80;
      input.keys[left] = (f / 40) % 2 == 0 ? 0x80 : 0;
      input.keys[right] = (f / 40) % 2 == 1 ? 0x80 : 0;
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
      if (f < kWarmUp) continue;
      save.push_back(Ms(s0, s1));
      frame.push_back(Ms(s1, s2));
      now.Save();
      auto r0 = std::chrono::steady_clock::now();
      ring[static_cast<size_t>((f - kRollback + 1) % (kRollback + 1))].Load();
      for (const auto& [t, bits] : recent) RerunFrame(t, bits);
      auto r1 = std::chrono::steady_clock::now();
      rollback.push_back(Ms(r0, r1));
      now.Load();
    }
  }
  const double budget = 1000.0 / 60 / 4;
  state.counters["level"] = level;
  state.counters["frame_ms"] = Median(frame);
  state.counters["save_ms"] = Median(save);
  state.counters["rollback8_ms"] = Median(rollback);
  state.counters["save_plus_rollback_ms"] = Median(save) + Median(rollback);
  state.counters["of_budget"] = (Median(save) + Median(rollback)) / budget;
  state.counters["of_frame"] = Median(frame) > 0 ? (Median(save) + Median(rollback)) / Median(frame) : 0;
  Shutdown();
  plat::AppQuit();
  plat::SetInput(nullptr);
  plat::SetClock(nullptr);
}

}  // namespace

BENCHMARK(SaveAndRollback)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
