// Painting primitives: glows, anti-aliased strokes, polygons, blur and resampling.
#include "gfx/raster.h"

#include <algorithm>
#include <cmath>

// Paints and reworks float pictures that hold four values per pixel, three of colour and then
// coverage. The Add functions sum light into a picture, whereas the Paint functions lay a colour
// over what is there and raise the coverage. Each limits its loop to the clipped bounds of the
// shape and measures from pixel centres, a half past the whole coordinate. Sample and SampleA read
// between pixels by the same convention and serve Resize; the remaining functions filter, copy or
// scale whole pictures and regions.
float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// An S-shaped step from 0 at e0 to 1 at e1, with 0.5 halfway. The two edges must differ; giving
// them in reverse order makes the step fall instead of rise.
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

void Img::Fill(Col c, float a) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Set(x, y, c, a);
}

// Corrects the negative remainder of %: -1 with n = 8 gives 7. n must be positive.
static int Wrap(int v, int n) {
  v %= n;
  return v < 0 ? v + n : v;
}

Col Sample(const Img& img, float x, float y, bool wrap) {
  // Moves from pixel edges to centres: x = 0.5 reads pixel 0 alone, and x = 1 mixes pixels 0 and 1
  // equally.
  x -= 0.5f, y -= 0.5f;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto px = [&](int xx, int yy) {
    if (wrap) {
      xx = Wrap(xx, img.w), yy = Wrap(yy, img.h);
    } else {
      xx = std::clamp(xx, 0, img.w - 1), yy = std::clamp(yy, 0, img.h - 1);
    }
    return img.Get(xx, yy);
  };
  Col a = Mix(px(x0, y0), px(x0 + 1, y0), fx);
  Col b = Mix(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx);
  return Mix(a, b, fy);
}

// Reads the coverage that Sample leaves out, with the same weights but always clamped at the
// border.
float SampleA(const Img& img, float x, float y) {
  x -= 0.5f, y -= 0.5f;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto pa = [&](int xx, int yy) {
    xx = std::clamp(xx, 0, img.w - 1), yy = std::clamp(yy, 0, img.h - 1);
    return img.at(xx, yy)[3];
  };
  float a = pa(x0, y0) * (1 - fx) + pa(x0 + 1, y0) * fx;
  float b = pa(x0, y0 + 1) * (1 - fx) + pa(x0 + 1, y0 + 1) * fx;
  return a * (1 - fy) + b * fy;
}

void AddGlow(Img& img, float cx, float cy, float radius, Col c, float power) {
  int x0 = std::max(0, int(cx - radius - 1)), x1 = std::min(img.w - 1, int(cx + radius + 1));
  int y0 = std::max(0, int(cy - radius - 1)), y1 = std::min(img.h - 1, int(cy + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      // Besides saving work, this keeps a negative base out of pow. At half the radius a power of
      // 2 leaves 0.25 of the colour.
      if (d >= 1) continue;
      img.Add(x, y, c * std::pow(1 - d, power));
    }
}

void AddGauss(Img& img, float cx, float cy, float sigma, Col c) {
  // At 3.5 sigma the curve is down to about 0.002, so the cut is hardly visible.
  float r = sigma * 3.5f;
  int x0 = std::max(0, int(cx - r - 1)), x1 = std::min(img.w - 1, int(cx + r + 1));
  int y0 = std::max(0, int(cy - r - 1)), y1 = std::min(img.h - 1, int(cy + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      img.Add(x, y, c * std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma)));
    }
}

static float SegDist(float px, float py, float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  float l2 = dx * dx + dy * dy;
  // Clamping t to the segment gives lines round ends. A segment of no length is treated as a
  // point, avoiding a division by zero.
  float t = l2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / l2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

void AddLine(Img& img, float x0, float y0, float x1, float y1, float width, Col c, float soft) {
  float r = width / 2 + soft + 1;
  int bx0 = std::max(0, int(std::min(x0, x1) - r)), bx1 = std::min(img.w - 1, int(std::max(x0, x1) + r));
  int by0 = std::max(0, int(std::min(y0, y1) - r)), by1 = std::min(img.h - 1, int(std::max(y0, y1) + r));
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      float d = SegDist(x + 0.5f, y + 0.5f, x0, y0, x1, y1);
      // The ramp is centred on the nominal edge: width 4 with soft 2 is full up to distance 1,
      // half at 2 and gone at 3. soft must be above zero.
      float v = Clamp01((width / 2 + soft * 0.5f - d) / soft);
      if (v > 0) img.Add(x, y, c * v);
    }
}

void PaintLine(Img& img, float x0, float y0, float x1, float y1, float width, Col c) {
  float r = width / 2 + 2;
  int bx0 = std::max(0, int(std::min(x0, x1) - r)), bx1 = std::min(img.w - 1, int(std::max(x0, x1) + r));
  int by0 = std::max(0, int(std::min(y0, y1) - r)), by1 = std::min(img.h - 1, int(std::max(y0, y1) + r));
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      float d = SegDist(x + 0.5f, y + 0.5f, x0, y0, x1, y1);
      // A ramp one pixel wide around the edge serves as anti-aliasing: width 3 is full up to
      // distance 1 and ends at 2.
      float v = Clamp01(width / 2 + 0.5f - d);
      if (v <= 0) continue;
      float* p = img.at(x, y);
      // Blending towards c by v keeps the colour premultiplied: on an empty pixel, 0.8 at v = 0.5
      // gives 0.4 with coverage 0.5.
      p[0] += (c.r - p[0]) * v, p[1] += (c.g - p[1]) * v, p[2] += (c.b - p[2]) * v;
      p[3] = p[3] + (1 - p[3]) * v;
    }
}

// Even-odd test that counts edges crossed to the right of the point, so doubly covered areas count
// as outside.
static bool Inside(const std::vector<P2>& poly, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const P2 &a = poly[i], &b = poly[j];
    // The uneven comparison counts a shared corner once and skips horizontal edges, which would
    // otherwise divide by zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Tests a 4 x 4 grid inside the pixel, so coverage moves in steps of 1/16.
float PolygonCoverage(const std::vector<P2>& poly, float px, float py) {
  int n = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) n += Inside(poly, px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4);
  return n / 16.0f;
}

void PaintPolygon(Img& img, const std::vector<P2>& poly, Col c, float opacity) {
  if (poly.size() < 3) return;
  float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
  for (auto& p : poly)
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x), miny = std::min(miny, p.y),
    maxy = std::max(maxy, p.y);
  // The extra pixel on each side makes up for int() cutting off the fraction.
  int x0 = std::max(0, int(minx) - 1), x1 = std::min(img.w - 1, int(maxx) + 1);
  int y0 = std::max(0, int(miny) - 1), y1 = std::min(img.h - 1, int(maxy) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float v = PolygonCoverage(poly, float(x), float(y)) * opacity;
      if (v <= 0) continue;
      float* p = img.at(x, y);
      p[0] += (c.r - p[0]) * v, p[1] += (c.g - p[1]) * v, p[2] += (c.b - p[2]) * v;
      p[3] = p[3] + (1 - p[3]) * v;
    }
}

void PaintDisc(Img& img, float cx, float cy, float r, Col c, float opacity) {
  int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(img.w - 1, int(cx + r + 2));
  int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(img.h - 1, int(cy + r + 2));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Full up to r - 0.5 and zero from r + 0.5, scaled by opacity afterwards.
      float v = Clamp01(r + 0.5f - std::hypot(x + 0.5f - cx, y + 0.5f - cy)) * opacity;
      if (v <= 0) continue;
      float* p = img.at(x, y);
      p[0] += (c.r - p[0]) * v, p[1] += (c.g - p[1]) * v, p[2] += (c.b - p[2]) * v;
      p[3] = p[3] + (1 - p[3]) * v;
    }
}

// Averages along count lines of n pixels. stride is the step between pixels on a line and
// offsetStride the step between lines, both in floats, so the same code handles rows and columns.
static void BoxPass(std::vector<float>& data, int n, int stride, int count, int offsetStride, int r,
                    bool wrap) {
  std::vector<float> line(size_t(n) * 4), out(size_t(n) * 4);
  float norm = 1.0f / (2 * r + 1);
  for (int k = 0; k < count; ++k) {
    size_t base = size_t(k) * offsetStride;
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 4; ++c) line[i * 4 + c] = data[base + size_t(i) * stride + c];
    for (int c = 0; c < 4; ++c) {
      float acc = 0;
      auto get = [&](int i) {
        if (wrap) return line[size_t(Wrap(i, n)) * 4 + c];
        return line[size_t(std::clamp(i, 0, n - 1)) * 4 + c];
      };
      // The sum starts as the whole window around pixel 0. After that each step adds the sample
      // entering and drops the one leaving, so the cost does not depend on r.
      for (int i = -r; i <= r; ++i) acc += get(i);
      for (int i = 0; i < n; ++i) {
        out[i * 4 + c] = acc * norm;
        acc += get(i + r + 1) - get(i - r);
      }
    }
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 4; ++c) data[base + size_t(i) * stride + c] = out[i * 4 + c];
  }
}

// Three box passes in each direction come close to a Gaussian. Radius 10 gives r = 6, a window of
// 13 pixels; r is at least 1, so even radius 0 softens the picture. All four channels are blurred
// alike, which keeps colour and coverage in step.
void Blur(Img& img, float radius, bool wrap) {
  int r = std::max(1, int(radius / 1.7f + 0.5f));
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(img.px, img.w, 4, img.h, img.w * 4, r, wrap);
    BoxPass(img.px, img.h, img.w * 4, img.w, 4, r, wrap);
  }
}

Img Resize(const Img& src, int w, int h) {
  Img out(w, h);
  float sx = float(src.w) / w, sy = float(src.h) / h;
  // Shrinking takes enough samples to cover the source: 100 to 40 pixels is a ratio of 2.5, hence
  // 3 per axis. Enlarging takes one, which is plain bilinear reading.
  int nx = std::max(1, int(std::ceil(sx))), ny = std::max(1, int(std::ceil(sy)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          float fx = (x + (i + 0.5f) / nx) * sx, fy = (y + (j + 0.5f) / ny) * sy;
          Col c = Sample(src, fx, fy, false);
          acc[0] += c.r, acc[1] += c.g, acc[2] += c.b, acc[3] += SampleA(src, fx, fy);
        }
      float* p = out.at(x, y);
      for (int c = 0; c < 4; ++c) p[c] = acc[c] / (nx * ny);
    }
  return out;
}

// Parts of the window outside the source repeat its nearest border pixel, so the result always has
// the requested size.
Img Crop(const Img& src, int x, int y, int w, int h) {
  Img out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int sx = std::clamp(x + i, 0, src.w - 1), sy = std::clamp(y + j, 0, src.h - 1);
      const float* s = src.at(sx, sy);
      float* d = out.at(i, j);
      for (int c = 0; c < 4; ++c) d[c] = s[c];
    }
  return out;
}

// Replaces all four channels without blending, so empty source pixels erase what was there. Parts
// outside dst are dropped.
void Blit(Img& dst, const Img& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      const float* s = src.at(i, j);
      float* d = dst.at(dx, dy);
      for (int c = 0; c < 4; ++c) d[c] = s[c];
    }
}

// Compresses bright sums so they approach 1 instead of clipping: at exposure 1, a value of 1
// becomes 0.632. Coverage is left alone.
void ToneMap(Img& img, float exposure) {
  for (size_t i = 0; i < img.px.size(); i += 4)
    for (int c = 0; c < 3; ++c) img.px[i + c] = 1.0f - std::exp(-img.px[i + c] * exposure);
}

void Scale(Img& img, float s) {
  for (size_t i = 0; i < img.px.size(); i += 4)
    for (int c = 0; c < 3; ++c) img.px[i + c] *= s;
}

// Needs at least one frame, and the first sets the cell size. A wider frame would be partly
// overwritten by its neighbour. The width is a multiple of the frame count, as SaveTexture
// expects.
Img Strip(const std::vector<Img>& frames) {
  int fw = frames[0].w, fh = frames[0].h;
  Img out(fw * int(frames.size()), fh);
  for (size_t i = 0; i < frames.size(); ++i) Blit(out, frames[i], int(i) * fw, 0);
  return out;
}

// The right and bottom limits are excluded and fractions cut off: x from 2.7 to 5.2 covers columns
// 2 to 4. Only colour is multiplied by k.
void Darken(Img& img, float x0, float y0, float x1, float y1, float k) {
  for (int y = std::max(0, int(y0)); y < std::min(img.h, int(y1)); ++y)
    for (int x = std::max(0, int(x0)); x < std::min(img.w, int(x1)); ++x) {
      float* p = img.at(x, y);
      for (int c = 0; c < 3; ++c) p[c] *= k;
    }
}
