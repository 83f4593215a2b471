// One heavy frame of the effects: a rocket's nuke among 60 enemies in their final explosions, at
// the densest particle setting, drawn into the recording device. Also the cost per live record
// as the lists grow, and the heap allocations of a frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "effects/particles.h"
#include "gameplay/bonus.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "base/config.h"
#include "shell/frameloop.h"
#include "base/numeric.h"

// Counts every heap allocation of the process, so a frame's allocations can be reported.
static std::atomic<long long> allocations{0};
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

plat::RecordingDevice device;

void SetUpWorld() {
  static bool done = false;
  if (!done) {
    std::string error;
    device.Init(1024, 768, error);
    done = true;
  }
  renderDevice = &device;
  textureTable.assign(60, texture{});
  FixedTextureBase = 0;
  const std::pair<int, int> frames[] = {{10, 21}, {12, 18}, {15, 3}, {19, 20}, {20, 20},
                                        {21, 20}, {45, 21}, {47, 20}, {49, 6}};
  for (texture& t : textureTable) t.frameCount = 1;
  for (const auto& [k, n] : frames) textureTable[static_cast<size_t>(k)].frameCount = n;
  for (texture& t : textureTable) {
    t.frames.clear();
    for (int f = 0; f < t.frameCount; ++f) {
      int w = 0, h = 0;
      t.frames.push_back(device.CreateTexture(8, 8, nullptr, w, h));
    }
  }
  gameConfig = tgameconfig{};
  gameConfig.glows = gameConfig.sparks = gameConfig.swaves = 1;
  gameConfig.PartDens = 1;
  level = tlevel{};
  level.levelPos = 0;
  level.scrollSpeed = 2;
  CreateEffectLists();
  InitPlayers();
  for (tplayership& s : shipTypes) {
    s.width = 51;
    s.height = 61;
    s.colRects = {tcolrect{0, 51, 0, 61}};
  }
  ResetPlayersForLevel();
  lastPlayer = 0;
  FrameTime = 1.0;
  tickFlag = true;
  SeedRandom(7);
}

// The final destruction of one enemy as the level run spawns it: rings, explosions, hot debris,
// sparks (a typical mid-size enemy type).
void ExplodeEnemy(double x, double y) {
  const int32_t explo = FixedTexture(fixedtex::explo);
  for (int i = 0; i < 2; ++i)
    AddShockWave(RoundHalfEven(x), RoundHalfEven(y), 150, 10, ColorRGB(255, 200, 100), 100, 0, 0, -1);
  for (int i = 0; i < 4; ++i)
    AddExplosion(RoundHalfEven(x) - 20 + Random(41), RoundHalfEven(y) - 20 + Random(41), explo, 1.0,
                 ColorRGB(255, 150 + Random(100), 50), 120, 255, 1);
  for (int i = 0; i < 8; ++i)
    AddDebris(FixedTexture(fixedtex::glow), 24, ColorRGB(255, 120, 0), x, y, explo, 1.5, 1, 30);
  for (int i = 0; i < 21; ++i) AddSpark(ColorRGB(255, 200, 0), x, y, 0.9, 1.0);
}

void RunEffectFrame() {
  UpdateDecals();
  UpdateShots();
  UpdateDebris();
  UpdateExhaust();
  UpdateExplosions();
  UpdateShockWaves();
  UpdateSparks();
  UpdateParticles();
  UpdateGlows();
  UpdateBonuses();
}

// The nuke scene, a few frames in: every list is populated as in the heaviest frames.
teffectlists NukeScene() {
  SetUpWorld();
  for (int i = 0; i < 60; ++i) ExplodeEnemy(60 + (i % 10) * 95, 80 + (i / 10) * 90);
  // A rocket hitting: its hit effect makes the armed 2,000 ring and the 1,000..3,500 glows. The
  // rocket is fired at the ship here so the hit needs no enemy rectangle.
  const tplayer& p = playerStates[0];
  AddShot(20, 0, enemyShotOwner, p.posX + 20, p.posY + 30, 0, 140, 0);
  for (int f = 0; f < 8; ++f) RunEffectFrame();  // the armed ring sets off its first explosion ring
  return effectLists;
}

void BM_NukeFrame(benchmark::State& state) {
  const teffectlists scene = NukeScene();
  long long sprites = 0, records = 0, allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    effectLists = scene;  // same capacity: no allocation inside the timed frame
    playerStates[0].health = 300;
    device.ResetStats();
    const long long before = allocations.load();
    state.ResumeTiming();
    RunEffectFrame();
    state.PauseTiming();
    allocs += allocations.load() - before;
    sprites += device.Stats().quads;
    state.ResumeTiming();
  }
  const teffectlists& e = scene;
  records = static_cast<long long>(e.exhaustList.size() + e.explosionList.size() + e.shotList.size() +
                                   e.debrisList.size() + e.glowList.size() + e.sparkList.size() +
                                   e.shockWaveList.size() + e.particleList.size() + e.decalList.size());
  const double n = static_cast<double>(state.iterations());
  state.counters["sprites"] = static_cast<double>(sprites) / n;
  state.counters["records"] = static_cast<double>(records);
  state.counters["allocs"] = static_cast<double>(allocs) / n;
}
BENCHMARK(BM_NukeFrame)->Unit(benchmark::kMicrosecond);

// Cost per live record: n records spread over the visual lists, all alive for the whole frame.
void BM_RecordsPerFrame(benchmark::State& state) {
  SetUpWorld();
  tickFlag = false;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    const int x = 100 + i % 800, y = 100 + (i / 800) % 500;
    switch (i % 4) {
      case 0: AddExplosion(x, y, FixedTexture(fixedtex::explo), 0.001, 0xFFFFFFFFu, 40, 255, 0); break;
      case 1: AddGlow(x, y, 40, 0xFFFFFFFFu, 255, 0.001); break;
      case 2: AddParticle(FixedTexture(fixedtex::glow), 0xFFFFFFFFu, x, y, 0, 0, 10, 10, 255, -0.001); break;
      default: AddSpark(0xFFFFFFFFu, x, y, 1000.0, 1.0); break;
    }
  }
  const teffectlists scene = effectLists;
  long long allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    effectLists = scene;
    const long long before = allocations.load();
    state.ResumeTiming();
    UpdateExplosions();
    UpdateGlows();
    UpdateParticles();
    UpdateSparks();
    state.PauseTiming();
    allocs += allocations.load() - before;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordsPerFrame)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
