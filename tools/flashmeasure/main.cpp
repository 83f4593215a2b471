// skorvane-flashmeasure: the flash meter over screenshots named on the command line, in order.
//   skorvane-flashmeasure [--fps N] [--block N] [--stride N] FRAME.png...
// Exit status 0 when within WCAG 2.3.1's general flash threshold (at most three flashes a
// second), 1 when not, 2 on bad arguments or an unreadable picture.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flashmeter.h"

int main(int argc, char** argv) {
  double fps = 60;
  int block = 148, stride = 74;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](double& out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      out = std::strtod(argv[++i], &end);
      return end && *end == '\0' && out > 0;
    };
    double v = 0;
    if (a == "--fps") {
      if (!value(fps)) return std::fprintf(stderr, "flashmeasure: --fps needs a positive number\n"), 2;
    } else if (a == "--block" || a == "--stride") {
      if (!value(v)) return std::fprintf(stderr, "flashmeasure: %s needs a positive number\n", a.c_str()), 2;
      (a == "--block" ? block : stride) = static_cast<int>(v);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() < 2) {
    std::fprintf(stderr, "usage: skorvane-flashmeasure [--fps N] [--block N] [--stride N] FRAME.png...\n");
    return 2;
  }
  FlashMeter meter(block, stride, fps);
  for (const std::string& f : files) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(f.c_str(), &w, &h, &n, 4);
    if (!data) {
      std::fprintf(stderr, "flashmeasure: %s: %s\n", f.c_str(), stbi_failure_reason());
      return 2;
    }
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i) {
      const unsigned char* p = data + 4 * i;
      px[i] = 0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    stbi_image_free(data);
    if (!meter.AddFrame(px.data(), w, h)) {
      std::fprintf(stderr, "flashmeasure: %s: not the size of the first picture\n", f.c_str());
      return 2;
    }
  }
  const tflashreport r = meter.Report();
  std::fputs(FormatFlashReport(r, fps).c_str(), stdout);
  return r.flashesPerSecond > 3 ? 1 : 0;
}
