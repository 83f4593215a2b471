// One frame of a running level (RunLevel) with 2,000 scheduled enemies of which 0, 50, 200 or
// 800 are on screen, drawn into the recording device. The waiting enemies show what an enemy
// off the screen costs: its boss test and its on-screen test.
#include <benchmark/benchmark.h>

#include "base/config.h"
#include "base/numeric.h"
#include "effects/particles.h"
#include "gameplay/game.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "shell/frameloop.h"

namespace {

plat::RecordingDevice device;

void SetUpTextures() {
  static bool done = false;
  if (done) return;
  std::string error;
  device.Init(1024, 768, error);
  textureTable.assign(60, texture{});
  FixedTextureBase = 4;  // four level bitmaps: the enemy sprites
  for (texture& t : textureTable) {
    t.frameCount = 4;
    for (int f = 0; f < t.frameCount; ++f) {
      int w = 0, h = 0;
      t.frames.push_back(device.CreateTexture(8, 8, nullptr, w, h));
    }
  }
  done = true;
}

// Four enemy types: a plain flyer, a weaver, a spinning animated one with an overlay and a holder.
void SetUpLevel(int onScreen) {
  SetUpTextures();
  renderDevice = &device;
  gameConfig = tgameconfig{};
  level = tlevel{};
  level.scrollSpeed = 0;  // the on-screen count stays what the benchmark asks for
  level.levelPos = -768;
  level.levelLength = 1000000;
  for (int k = 0; k < 4; ++k) {
    tenemytype T;
    T.str = 1000;
    T.gfx = k;
    T.overlay = k == 2 ? 1 : -1;
    T.animRate = k == 2 ? 0.5 : 0;
    T.width = 40;
    T.height = 40;
    T.colour = ColorRGB(255, 255, 255);
    T.colRects = {tcolrect{0, 40, 0, 40}};
    T.exploCount = 1;
    T.patt = static_cast<uint8_t>(k == 3 ? 7 : k);
    T.mx1 = 0;
    T.my1 = 0;
    level.enemyTypes.push_back(T);
  }
  SeedRandom(3);
  for (int i = 0; i < 2000; ++i) {
    tenemy e;
    e.enemyType = i % 4;
    e.hitPoints = 1000;
    e.x = 40 + Random(944);
    // On screen between y 40 and 440 (clear of the ships), or waiting above the screen.
    e.y = i < onScreen ? -40.0 - Random(400) : 100.0 + i;
    e.startX = RoundHalfEven(e.x);
    e.startY = RoundHalfEven(e.y);
    e.moveX = e.enemyType == 0 ? 0 : 60;
    e.moveY = e.enemyType == 0 ? 0 : 20;
    e.spin = e.enemyType == 2 ? 1.5 : 0;
    level.enemies.push_back(e);
  }
  level.enemyTotal = 2000;
  CreateEffectLists();
  ClearEffectLists();
  InitPlayers();
  for (tplayership& s : shipTypes) {
    s.width = 51;
    s.height = 61;
    s.colRects = {tcolrect{0, 51, 0, 61}};
  }
  ResetPlayersForLevel();
  lastPlayer = 0;
  FrameTime = 1.0;
  tickFlag = false;
}

void BM_RunLevel(benchmark::State& state) {
  const int onScreen = static_cast<int>(state.range(0));
  SetUpLevel(onScreen);
  RunLevel({FinishLevel, GameOver});  // first frame: the lists reach their size
  device.ResetStats();
  for (auto _ : state) {
    RunLevel({FinishLevel, GameOver});
    benchmark::DoNotOptimize(level.visibleEnemies.data());
  }
  if (static_cast<int>(level.visibleEnemies.size()) != onScreen)
    state.SkipWithError("on-screen count drifted");
  state.counters["onScreen"] = static_cast<double>(level.visibleEnemies.size());
  state.counters["enemies"] = static_cast<double>(level.enemies.size());
  state.counters["quadsPerFrame"] =
      benchmark::Counter(static_cast<double>(device.Stats().quads), benchmark::Counter::kAvgIterations);
  renderDevice = nullptr;
}
BENCHMARK(BM_RunLevel)->Arg(0)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
