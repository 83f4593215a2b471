// Images through our loader: the decoder on any bytes, then the texture loader cutting the
// picture into frames on a recording device, as the start-up does for every bitmap.
#include "platform/image.h"

#include <algorithm>
#include <memory>

#include "base/config.h"
#include "base/paths.h"
#include "fuzz/fuzz_target.h"
#include "graphics/display.h"
#include "graphics/textures.h"

FUZZ_TARGET(image) {
  plat::Image image;
  std::string error;
  if (plat::DecodeImage(data, size, image, error)) {
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    std::vector<uint32_t> out;
    int w = std::min(image.width, 64), h = std::min(image.height, 64);
    FUZZ_CHECK(plat::CopyScaled(image, 0, 0, image.width, image.height, image.pixels[0], w, h, out));
    FUZZ_CHECK(out.size() == static_cast<size_t>(w) * static_cast<size_t>(h));
  } else {
    FUZZ_CHECK(!error.empty() && image.pixels.empty());
  }

  // The loader: frames from the size, scale and animation option from the last byte.
  const std::string folder = FuzzScratch() + "image/";
  FuzzWriteFile(folder + "Gfx/bild.bmp", std::string(reinterpret_cast<const char*>(data), size));
  const uint8_t knobs = size ? data[size - 1] : 0;
  gameConfig = tgameconfig{};
  gameConfig.textureScale = (knobs & 1) ? 0.5 : 1.0;
  gameConfig.noanim = (knobs >> 1) & 1;
  auto device = std::make_unique<plat::RecordingDevice>(256);
  std::string ignored;
  device->Init(1024, 768, ignored);
  renderDevice = device.get();
  textureTable.clear();
  int32_t frames = 1 + (knobs >> 2) % 8;
  if (LoadTexture(folder + "Gfx\\BILD.bmp", 0xFF000000u, 1, frames, (knobs >> 5) & 1)) {
    const texture& t = textureTable[1];
    FUZZ_CHECK(static_cast<int32_t>(t.frames.size()) == frames);
    FUZZ_CHECK(t.imageWidth >= 1 && t.imageWidth <= 256 && t.imageHeight >= 1 && t.imageHeight <= 256);
  }
  textureTable.clear();
  renderDevice = nullptr;
  return 0;
}
