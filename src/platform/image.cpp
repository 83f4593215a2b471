// JPEG decoding through libjpeg-turbo, BMP through stb_image, and the bilinear frame copy.
#include "platform/image.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// stb_image reads the BMPs only; JPEG goes to libjpeg-turbo, several times faster on our pictures.
// Only the two formats the game ships; a larger image than this is a broken or hostile header,
// not a texture.
#define STBI_MAX_DIMENSIONS 16384
#define STBI_ONLY_BMP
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

namespace plat {

namespace {
constexpr uint64_t kMaxPixels = uint64_t{1} << 25;

uint32_t Le16(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
uint32_t Le32(const uint8_t* p) {
  return Le16(p) | Le16(p + 2) << 16;
}

// stb_image reads past the end of a short BMP as zero bytes; the header says how much pixel data
// there has to be.
bool BmpComplete(const uint8_t* d, size_t size) {
  if (size < 26) return false;
  uint64_t offset = Le32(d + 10);
  uint32_t headerSize = Le32(d + 14);
  int64_t width, height;
  uint32_t bpp, compression = 0;
  if (headerSize == 12) {
    width = static_cast<int16_t>(Le16(d + 18));
    height = static_cast<int16_t>(Le16(d + 20));
    bpp = Le16(d + 24);
  } else {
    if (size < 34) return false;
    width = static_cast<int32_t>(Le32(d + 18));
    height = static_cast<int32_t>(Le32(d + 22));
    bpp = Le16(d + 28);
    compression = Le32(d + 30);
  }
  if (width <= 0 || height == 0 || bpp == 0) return false;
  // Run-length data has no fixed size (and stb_image rejects it anyway).
  if (compression != 0 && compression != 3 && compression != 6) return true;
  uint64_t rowBytes = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  return offset + rowBytes * rows <= size;
}

// stb_image fills a JPEG that stops early with zeros and reports success; a complete file
// reaches its end-of-image marker through the marker segments and entropy-coded scans.
bool JpegComplete(const uint8_t* d, size_t size) {
  size_t pos = 2;
  while (pos < size) {
    if (d[pos] != 0xFF) return false;
    while (pos < size && d[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= size) return false;
    uint8_t marker = d[pos++];
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (pos + 2 > size) return false;
    size_t length = (static_cast<size_t>(d[pos]) << 8) | d[pos + 1];
    if (length < 2 || pos + length > size) return false;
    pos += length;
    if (marker != 0xDA) continue;
    // Entropy-coded data: 0xFF is followed by a stuffed 0, a restart marker or the next marker.
    for (;;) {
      if (pos + 1 >= size) return false;
      if (d[pos] != 0xFF) {
        ++pos;
        continue;
      }
      uint8_t next = d[pos + 1];
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        pos += 2;
      } else if (next == 0xFF) {
        ++pos;
      } else {
        break;
      }
    }
  }
  return false;
}

uint32_t Channel(uint32_t p, int shift) {
  return (p >> shift) & 0xFFu;
}
}  // namespace

namespace {

// ARGB words straight from the decoder: on a little-endian machine their bytes are B, G, R, A.
constexpr TJPF kArgbWords = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;

bool DecodeJpeg(const uint8_t* data, size_t size, Image& out, std::string& error) {
  tjhandle tj = tjInitDecompress();
  if (!tj) {
    error = "JPEG decoder unavailable";
    return false;
  }
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  bool ok = false;
  const auto length = static_cast<unsigned long>(size);
  if (tjDecompressHeader3(tj, data, length, &w, &h, &subsampling, &colorspace) != 0) {
    error = tjGetErrorStr2(tj);
  } else if (w <= 0 || h <= 0 || static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxPixels) {
    error = "image size out of range";
  } else if (!JpegComplete(data, size)) {
    error = "truncated file";
  } else {
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The decoder writes 0xFF into the alpha byte; a warning (a damaged but readable scan) still
    // gives a whole picture, as it would in any viewer.
    const int r = tjDecompress2(tj, data, length, reinterpret_cast<unsigned char*>(out.pixels.data()), w,
                                w * 4, h, kArgbWords, 0);
    ok = r == 0 || tjGetErrorCode(tj) == TJERR_WARNING;
    if (!ok) error = tjGetErrorStr2(tj);
  }
  tjDestroy(tj);
  if (!ok) {
    out.pixels.clear();
    return false;
  }
  out.width = w;
  out.height = h;
  return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, Image& out, std::string& error) {
  int len = static_cast<int>(size);
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable header";
    return false;
  }
  if (w <= 0 || h <= 0 || static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxPixels) {
    error = "image size out of range";
    return false;
  }
  if (!BmpComplete(data, size)) {
    error = "truncated file";
    return false;
  }
  stbi_uc* rgb = stbi_load_from_memory(data, len, &w, &h, &comp, 3);
  if (!rgb) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "decoding failed";
    return false;
  }
  // The game's pictures carry no alpha; transparency comes from the colour key alone.
  size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  out.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* p = rgb + i * 3;
    out.pixels[i] = 0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgb);
  out.width = w;
  out.height = h;
  return true;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, Image& out, std::string& error) {
  // The pixel buffer keeps its capacity: a caller that decodes one picture after another into
  // the same Image touches no fresh memory for it.
  out.width = out.height = 0;
  out.pixels.clear();
  if (!data || size < 4 || size > static_cast<size_t>(INT32_MAX)) {
    error = "not an image";
    return false;
  }
  if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out, error);
  if (data[0] == 0xFF && data[1] == 0xD8) return DecodeJpeg(data, size, out, error);
  error = "not a BMP or JPEG file";
  return false;
}

namespace {
// A texel the colour key takes out: equal to the key in the bits the texture format keeps.
bool KeyedOut(uint32_t p, uint32_t colorKey, uint32_t keyBits) {
  return colorKey != 0 && (p & keyBits) == (colorKey & keyBits);
}
}  // namespace

void ApplyColorKey(Image& image, uint32_t colorKey, uint32_t keyBits) {
  if (colorKey == 0) return;
  for (uint32_t& p : image.pixels) {
    if (KeyedOut(p, colorKey, keyBits)) p = 0;
  }
}

bool CopyScaled(const Image& src, int x0, int y0, int x1, int y1, uint32_t colorKey, int dstW, int dstH,
                std::vector<uint32_t>& out, uint32_t keyBits) {
  if (x0 < 0 || y0 < 0 || x1 > src.width || y1 > src.height || x1 <= x0 || y1 <= y0 || dstW < 1 || dstH < 1) {
    return false;
  }
  if (src.pixels.size() < static_cast<size_t>(src.width) * static_cast<size_t>(src.height)) return false;
  out.assign(static_cast<size_t>(dstW) * static_cast<size_t>(dstH), 0);
  auto at = [&](int x, int y) {
    uint32_t p = src.pixels[static_cast<size_t>(y) * static_cast<size_t>(src.width) + static_cast<size_t>(x)];
    return KeyedOut(p, colorKey, keyBits) ? 0u : p;
  };
  const int sw = x1 - x0, sh = y1 - y0;
  if (sw == dstW && sh == dstH) {
    for (int y = 0; y < dstH; ++y)
      for (int x = 0; x < dstW; ++x) out[static_cast<size_t>(y) * dstW + x] = at(x0 + x, y0 + y);
    return true;
  }
  // Sample positions per column and row: texel centres mapped back, clamped to the rectangle.
  struct Tap {
    int a, b;
    double f;
  };
  auto taps = [](int dst, int start, int length) {
    std::vector<Tap> t(static_cast<size_t>(dst));
    double scale = static_cast<double>(length) / dst;
    for (int i = 0; i < dst; ++i) {
      double s = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(length - 1));
      int a = static_cast<int>(std::floor(s));
      int b = std::min(a + 1, length - 1);
      t[static_cast<size_t>(i)] = {start + a, start + b, s - a};
    }
    return t;
  };
  std::vector<Tap> tx = taps(dstW, x0, sw), ty = taps(dstH, y0, sh);
  for (int y = 0; y < dstH; ++y) {
    const Tap& vy = ty[static_cast<size_t>(y)];
    for (int x = 0; x < dstW; ++x) {
      const Tap& vx = tx[static_cast<size_t>(x)];
      uint32_t p00 = at(vx.a, vy.a), p10 = at(vx.b, vy.a), p01 = at(vx.a, vy.b), p11 = at(vx.b, vy.b);
      double w00 = (1 - vx.f) * (1 - vy.f), w10 = vx.f * (1 - vy.f), w01 = (1 - vx.f) * vy.f,
             w11 = vx.f * vy.f;
      uint32_t result = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        double c = Channel(p00, shift) * w00 + Channel(p10, shift) * w10 + Channel(p01, shift) * w01 +
                   Channel(p11, shift) * w11;
        uint32_t v = static_cast<uint32_t>(std::min(255.0, std::floor(c + 0.5)));
        result |= v << shift;
      }
      out[static_cast<size_t>(y) * dstW + x] = result;
    }
  }
  return true;
}

}  // namespace plat
