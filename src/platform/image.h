// Image decoding (BMP, JPEG) into 32-bit ARGB pixels, and the linear-filtered scaled copy of a
// source rectangle that cuts texture frames out of a strip.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row-major, top row first; alpha always 255
};

// Decodes a whole file held in memory, into out's pixel buffer (its capacity is reused). A file
// that is not a BMP or JPEG, is truncated, or claims an absurd size fails with a short reason; out
// is left empty then.
bool DecodeImage(const uint8_t* data, size_t size, Image& out, std::string& error);

// Sets every pixel that equals colorKey in the bits of keyBits to transparent black, in place, as
// CopyScaled does before it filters; colorKey 0 means no key.
void ApplyColorKey(Image& image, uint32_t colorKey, uint32_t keyBits = 0xFFFFFFFFu);

// Copies the source rectangle [x0, x1) x [y0, y1) of src into a dstW x dstH picture with
// bilinear filtering (each destination texel samples the four nearest source texels, never
// reaching outside the rectangle). Source texels that equal colorKey in the bits of keyBits
// (the bits the texture format keeps; all 32 by default) count as transparent black before
// filtering; colorKey 0 means no key. A same-size copy is exact.
// False when the rectangle is empty or outside the image, or a size is below 1.
bool CopyScaled(const Image& src, int x0, int y0, int x1, int y1, uint32_t colorKey, int dstW, int dstH,
                std::vector<uint32_t>& out, uint32_t keyBits = 0xFFFFFFFFu);

}  // namespace plat
