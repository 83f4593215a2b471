// Texture loading: decoding, cutting frames, and the whole bundled data as the start-up loads it.
#include <benchmark/benchmark.h>

#include "graphics/display.h"
#include "graphics/textures.h"
#include "platform/image.h"
#include "platform/render.h"
#include "base/config.h"
#include "base/paths.h"

namespace {

plat::Image Picture(int w, int h) {
  plat::Image img;
  img.width = w, img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h);
  // The multiplication scatters neighbouring indices into unlike colours, the same on each run,
  // and alpha is forced to full. Pixel 1 gives 0x9E3779B1 shifted right by 8, so 0xFF9E3779.
  for (size_t i = 0; i < img.pixels.size(); ++i)
    img.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return img;
}

void BM_CutSameSize(benchmark::State& state) {
  plat::Image img = Picture(1024, 768);
  // Kept outside the loop so that its storage can be reused between iterations.
  std::vector<uint32_t> out;
  for (auto _ : state) {
    plat::CopyScaled(img, 0, 0, 1024, 768, 0xFF000000u, 1024, 768, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_CutSameSize);

void BM_CutHalfSize(benchmark::State& state) {
  plat::Image img = Picture(1024, 768);
  std::vector<uint32_t> out;
  for (auto _ : state) {
    plat::CopyScaled(img, 0, 0, 1024, 768, 0xFF000000u, 512, 384, out);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts pixels written, 196,608 an iteration, not the 786,432 of the source, so the rate
  // compares with the same-size cut per output pixel.
  state.SetItemsProcessed(state.iterations() * 512 * 384);
}
BENCHMARK(BM_CutHalfSize);

// The generated program folder next to the bench folder (build/game).
void BM_LoadAllBundledTextures(benchmark::State& state) {
  dataFolder = ExecutableFolder() + "../game/";
  plat::RecordingDevice device;
  renderDevice = &device;
  for (auto _ : state) {
    // Decoding and cutting are real work here, while the textures go to the recording device
    // instead of a GPU.
    if (!LoadAllTextures()) {
      state.SkipWithError("bundled data missing or broken (see skorvane.log)");
      break;
    }
  }
  // The device is a local, so the global pointer must be cleared before it goes out of scope. The
  // table is emptied for the same reason, after its size has been read.
  renderDevice = nullptr;
  state.counters["textures"] = static_cast<double>(textureTable.size());
  textureTable.clear();
}
BENCHMARK(BM_LoadAllBundledTextures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
