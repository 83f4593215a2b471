// Picture and file writers. JPEG and PNG go through stb_image_write; BMP is written here so the
// bytes of a colour key are exact.
#include "gfx/io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

// Turns finished pictures and raw bytes into files under output.root and logs each texture in
// output.textures. SaveTexture is the main path: ToRgb quantises the float picture and applies the
// colour key, the extension picks BmpBytes or the JPEG encoder, and WriteBytes puts the result on
// disk. The shared output needs its root set before anything is saved, and a failed write clears
// ok, which nothing here sets back. The PNG writers stand apart: they take a complete path and
// report only through their return value.
OutputSet output;

// Creates missing parent folders first. SaveTexture ignores the result, so clearing output.ok is
// what carries its failures to the end of the run.
static bool WriteBytes(const std::string& full, const void* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  FILE* f = std::fopen(full.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", full.c_str());
    output.ok = false;
    return false;
  }
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the expression so the file is closed even after a short write; buffered
  // data can also fail only at this point.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "assetgen: write failed: %s\n", full.c_str());
    output.ok = false;
  }
  return ok;
}

static uint8_t ToByte(float v) {
  return uint8_t(std::lround(Clamp01(v) * 255.0f));
}

static void KeyBytes(Key key, uint8_t out[3]) {
  out[0] = out[1] = out[2] = 0;
  if (key == Key::Magenta) out[0] = 255, out[2] = 255;
  if (key == Key::Green) out[1] = 255;
}

static std::vector<uint8_t> ToRgb(const Img& img, Key key, bool coverage) {
  std::vector<uint8_t> rgb(size_t(img.w) * img.h * 3);
  uint8_t k[3];
  KeyBytes(key, k);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float* p = img.at(x, y);
      uint8_t* d = &rgb[(size_t(y) * img.w + x) * 3];
      if (coverage && key != Key::None) {
        // The cut is hard because a colour key has no partial transparency: a texel is either
        // exactly the key or fully visible.
        if (p[3] < 0.5f) {
          d[0] = k[0], d[1] = k[1], d[2] = k[2];
          continue;
        }
        // The picture is premultiplied, so edge texels are divided by their coverage to get their
        // own colour back: 0.6 at coverage 0.75 becomes 0.8, stored as 204.
        float inv = 1.0f / std::max(p[3], 0.5f);
        d[0] = ToByte(p[0] * inv), d[1] = ToByte(p[1] * inv), d[2] = ToByte(p[2] * inv);
        if (d[0] == k[0] && d[1] == k[1] && d[2] == k[2]) {
          // a wanted texel that happens to hit the key: one step off keeps it visible
          if (key == Key::Black)
            d[0] = d[1] = d[2] = 1;
          else
            d[1] = uint8_t(d[1] + 1);
        }
        continue;
      }
      d[0] = ToByte(p[0]), d[1] = ToByte(p[1]), d[2] = ToByte(p[2]);
    }
  return rgb;
}

static std::vector<uint8_t> BmpBytes(int w, int h, const std::vector<uint8_t>& rgb) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and gets 16.
  int row = (w * 3 + 3) & ~3;
  uint32_t dataSize = uint32_t(row) * h, fileSize = 54 + dataSize;
  std::vector<uint8_t> b(fileSize, 0);
  auto u16 = [&](size_t o, uint32_t v) { b[o] = uint8_t(v), b[o + 1] = uint8_t(v >> 8); };
  auto u32 = [&](size_t o, uint32_t v) { u16(o, v & 0xffff), u16(o + 2, v >> 16); };
  b[0] = 'B', b[1] = 'M';
  u32(2, fileSize);
  u32(10, 54);
  u32(14, 40);
  u32(18, uint32_t(w));
  u32(22, uint32_t(h));
  u16(26, 1);
  u16(28, 24);
  u32(34, dataSize);
  u32(38, 2835);
  u32(42, 2835);
  for (int y = 0; y < h; ++y) {
    uint8_t* dst = &b[54 + size_t(h - 1 - y) * row];  // bottom-up rows
    for (int x = 0; x < w; ++x) {
      const uint8_t* s = &rgb[(size_t(y) * w + x) * 3];
      // BMP stores blue, green, red, so the channels swap places here.
      dst[x * 3] = s[2], dst[x * 3 + 1] = s[1], dst[x * 3 + 2] = s[0];
    }
  }
  return b;
}

// Callback for stb_image_write, which may deliver a file in several pieces; each is appended to
// the vector passed as ctx.
static void AppendBytes(void* ctx, void* data, int size) {
  auto* v = static_cast<std::vector<uint8_t>*>(ctx);
  v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

void SaveTexture(const std::string& relPath, const Img& img, int frames, Key key, const std::string& group,
                 bool coverage) {
  // A bad frame count is only reported and the texture is still written. Testing frames < 1 first
  // keeps the modulo from dividing by zero.
  if (frames < 1 || img.w % frames != 0)
    std::fprintf(stderr, "assetgen: %s: width %d does not split into %d frames\n", relPath.c_str(), img.w,
                 frames);
  std::vector<uint8_t> rgb = ToRgb(img, key, coverage);
  WrittenTexture t;
  t.path = relPath, t.group = group, t.frames = frames, t.key = key, t.w = img.w, t.h = img.h;
  // Needs a path of at least four characters. Anything other than a lower-case .bmp ending is
  // encoded as JPEG.
  std::string ext = relPath.substr(relPath.size() - 4);
  if (ext == ".bmp") {
    std::vector<uint8_t> bytes = BmpBytes(img.w, img.h, rgb);
    WriteBytes(output.root + relPath, bytes.data(), bytes.size());
    t.rgb = std::move(rgb);
  } else {
    std::vector<uint8_t> bytes;
    stbi_write_jpg_to_func(AppendBytes, &bytes, img.w, img.h, 3, rgb.data(), 95);
    WriteBytes(output.root + relPath, bytes.data(), bytes.size());
    int w = 0, h = 0, n = 0;
    // Decoding the bytes just encoded gives t.rgb the real compression losses; if decoding fails
    // it stays empty but the texture is still listed.
    uint8_t* dec = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 3);
    if (dec) {
      t.rgb.assign(dec, dec + size_t(w) * h * 3);
      stbi_image_free(dec);
    }
  }
  output.textures.push_back(std::move(t));
}

bool WriteTextFile(const std::string& relPath, const std::string& bytes) {
  return WriteBytes(output.root + relPath, bytes.data(), bytes.size());
}

bool WriteBinaryFile(const std::string& relPath, const std::vector<uint8_t>& bytes) {
  return WriteBytes(output.root + relPath, bytes.data(), bytes.size());
}

static bool WritePngBytes(const std::string& path, int w, int h, int comps, const uint8_t* px, int level) {
  std::vector<uint8_t> bytes;
  // This is a global of stb_image_write, so it is set before every encode rather than left over
  // from the last caller.
  stbi_write_png_compression_level = level;
  stbi_write_png_to_func(AppendBytes, &bytes, w, h, comps, px, w * comps);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  return WritePngBytes(path, w, h, 3, rgb.data(), 2);  // review sheets: speed over size
}

bool WritePngRgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  return WritePngBytes(path, w, h, 4, rgba.data(), 9);
}
