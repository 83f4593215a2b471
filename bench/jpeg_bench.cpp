// The JPEG decoders side by side on the bundled pictures: stb_image (what the game used first)
// against libjpeg-turbo as plat::DecodeImage calls it, both into 0xAARRGGBB words.
//   jpeg_bench --benchmark_filter='All'
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image.h"

#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fs = std::filesystem;

namespace {

// Each element is one picture's still-compressed file contents, held in a string as raw bytes, so
// the decoders work from memory.
std::vector<std::string> BundledJpegs() {
  std::vector<std::string> files;
  for (const char* sub : {"Data", "Gfx"}) {
    std::error_code ec;
    // With the error_code overload, a folder that can't be opened gives an empty range instead of
    // throwing, so it adds no pictures.
    for (const auto& e : fs::directory_iterator(fs::path(SKORVANE_BENCH_GAME_DIR) / sub, ec)) {
      // The match is exact and case-sensitive: names ending in .JPG or .jpeg are left out.
      if (e.path().extension() != ".jpg") continue;
      std::ifstream in(e.path(), std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return files;
}

// The folders are read once, on the first call; both benchmarks then decode the same bytes in the
// same order.
const std::vector<std::string>& Files() {
  static const std::vector<std::string> files = BundledJpegs();
  return files;
}

bool StbDecode(const std::string& file, plat::Image& out) {
  int w = 0, h = 0, comp = 0;
  // The final 3 forces RGB output even for a greyscale picture, so the three-byte step below holds
  // whatever comp reports.
  stbi_uc* rgb = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                       static_cast<int>(file.size()), &w, &h, &comp, 3);
  if (!rgb) return false;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const stbi_uc* p = rgb + i * 3;
    // JPEG has no alpha, so it is set opaque: bytes 0x12, 0x34, 0x56 become 0xFF123456.
    out.pixels[i] = 0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgb);
  return true;
}

// One iteration decodes the whole set into the same image, whose pixel buffer can be reused
// between pictures.
void All_Stb(benchmark::State& state) {
  plat::Image img;
  int64_t pixels = 0;
  for (auto _ : state) {
    for (const std::string& f : Files()) {
      if (!StbDecode(f, img)) state.SkipWithError("stb_image failed");
      pixels += static_cast<int64_t>(img.pixels.size());
    }
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(All_Stb)->Unit(benchmark::kMillisecond);

void All_Turbo(benchmark::State& state) {
  plat::Image img;
  std::string error;
  int64_t pixels = 0;
  for (auto _ : state) {
    for (const std::string& f : Files()) {
      if (!plat::DecodeImage(reinterpret_cast<const uint8_t*>(f.data()), f.size(), img, error))
        state.SkipWithError(error.c_str());
      pixels += static_cast<int64_t>(img.pixels.size());
    }
  }
  // The total covers all iterations, so the reported rate is pixels per second, comparable with
  // All_Stb.
  state.SetItemsProcessed(pixels);
}
BENCHMARK(All_Turbo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
