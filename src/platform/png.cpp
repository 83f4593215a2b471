// PNG writing through stb_image_write.
#include "platform/png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace plat {

// Packs ARGB words into R, G, B bytes for stb, dropping alpha: 0xFF102030 becomes 10 20 30 in hex.
// Sizes below 1 or too few pixels return false before anything is written; the size_t casts keep w
// * h from overflowing int.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels) {
  if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
    uint32_t p = pixels[i];
    rgb[i * 3 + 0] = static_cast<uint8_t>(p >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(p);
  }
  return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

}  // namespace plat
