/*
 * Loads PNG screenshots into packed pixels and measures them, either against another picture or by
 * counting lit pixels in a rectangle. PictureExactlyIn rests on those counts to tell where on the
 * screen a picture lies.
 */
#include "support/picture.h"

#include <algorithm>
#include <cstdlib>

#define STBI_ONLY_PNG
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

bool LoadPng(const std::string& path, Picture& out) {
  int w = 0, h = 0, n = 0;
  // Asks for four channels whatever the file holds, so each pixel is 4 bytes; a file without alpha
  // reads as opaque.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const unsigned char* p = data + i * 4;
    // The bytes arrive as R, G, B, A and are packed with alpha on top: FF 80 00 FF becomes
    // 0xFFFF8000.
    out.pixels[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                    static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  stbi_image_free(data);
  return true;
}

PictureDiff Compare(const Picture& a, const Picture& b) {
  PictureDiff d;
  if (a.width != b.width || a.height != b.height) {
    d.maxChannel = 255;
    d.pixelsDiffering = std::max(a.pixels.size(), b.pixels.size());
    return d;
  }
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.pixels[i] == b.pixels[i]) continue;
    ++d.pixelsDiffering;
    // Covers blue, green and red. A pixel that differs in alpha alone is counted but leaves
    // maxChannel unchanged.
    for (int shift = 0; shift < 24; shift += 8) {
      const int ca = static_cast<int>(a.pixels[i] >> shift & 0xFF),
                cb = static_cast<int>(b.pixels[i] >> shift & 0xFF);
      d.maxChannel = std::max(d.maxChannel, std::abs(ca - cb));
    }
  }
  return d;
}

size_t CountLit(const Picture& p, int x0, int y0, int x1, int y1, int above) {
  size_t lit = 0;
  // The rectangle is clamped to the picture, and its right and bottom ends are exclusive; an empty
  // one counts 0.
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      const uint32_t c = p.At(x, y);
      if (static_cast<int>(c >> 16 & 0xFF) > above || static_cast<int>(c >> 8 & 0xFF) > above ||
          static_cast<int>(c & 0xFF) > above)
        ++lit;
    }
  }
  return lit;
}

bool PictureExactlyIn(const Picture& p, int x0, int y0, int x1, int y1) {
  const int band = 24;
  const size_t minLit = 40;
  // Four strips surround the rectangle: full-width ones above and below, which include the
  // corners, then left and right between them. Black means no channel above CountLit's default of
  // 16.
  const bool outsideBlack = CountLit(p, 0, 0, p.width, y0) == 0 &&
                            CountLit(p, 0, y1, p.width, p.height) == 0 && CountLit(p, 0, y0, x0, y1) == 0 &&
                            CountLit(p, x1, y0, p.width, y1) == 0;
  return outsideBlack && CountLit(p, x0, y0, x1, y0 + band) >= minLit &&
         CountLit(p, x0, y1 - band, x1, y1) >= minLit && CountLit(p, x0, y0, x0 + band, y1) >= minLit &&
         CountLit(p, x1 - band, y0, x1, y1) >= minLit;
}
