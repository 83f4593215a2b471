// Float raster images and the painting primitives every generated picture is built from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Col {
  float r = 0, g = 0, b = 0;
};
inline Col operator+(Col a, Col b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Col operator-(Col a, Col b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Col operator*(Col a, float s) {
  return {a.r * s, a.g * s, a.b * s};
}
inline Col operator*(Col a, Col b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Col Mix(Col a, Col b, float t) {
  return a * (1 - t) + b * t;
}
// 0..255 bytes to a colour of 0..1.
inline Col Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}

float Clamp01(float v);
float Smooth(float e0, float e1, float x);

// RGBA in floats; a is coverage (1 = covered), used by colour-keyed sprites.
struct Img {
  int w = 0, h = 0;
  std::vector<float> px;
  Img() = default;
  Img(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0.0f) {}
  float* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
  const float* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
  Col Get(int x, int y) const {
    const float* p = at(x, y);
    return {p[0], p[1], p[2]};
  }
  void Set(int x, int y, Col c, float a = 1) {
    float* p = at(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
  }
  void Add(int x, int y, Col c) {
    float* p = at(x, y);
    p[0] += c.r, p[1] += c.g, p[2] += c.b;
  }
  void Fill(Col c, float a = 1);
};

// Bilinear sample; wrap selects tiling in both axes, otherwise edges clamp.
Col Sample(const Img& img, float x, float y, bool wrap);
float SampleA(const Img& img, float x, float y);

// Radial glow added to the picture: intensity (1 - d / radius)^power, optionally with a Gaussian core.
void AddGlow(Img& img, float cx, float cy, float radius, Col c, float power);
void AddGauss(Img& img, float cx, float cy, float sigma, Col c);
// Anti-aliased thick segment with round caps; soft widens the edge falloff (glow strokes).
void AddLine(Img& img, float x0, float y0, float x1, float y1, float width, Col c, float soft = 1.0f);
// Paints a segment over the picture (normal blending, coverage into a).
void PaintLine(Img& img, float x0, float y0, float x1, float y1, float width, Col c);
// Supersampled polygon coverage (even-odd), painted over with colour c.
struct P2 {
  float x, y;
};
void PaintPolygon(Img& img, const std::vector<P2>& poly, Col c, float opacity = 1.0f);
float PolygonCoverage(const std::vector<P2>& poly, float px, float py);  // one pixel, 4x4 samples
void PaintDisc(Img& img, float cx, float cy, float r, Col c, float opacity = 1.0f);

// Separable box blur, three passes approximate a Gaussian; wrap keeps tileable pictures seamless.
void Blur(Img& img, float radius, bool wrap);
Img Resize(const Img& src, int w, int h);  // area/bilinear resampling (colour and coverage)
Img Crop(const Img& src, int x, int y, int w, int h);
void Blit(Img& dst, const Img& src, int x, int y);
// Soft knee for additive art: values above 1 roll off towards white instead of clipping hard.
void ToneMap(Img& img, float exposure);
void Scale(Img& img, float s);
// Multiplies the rectangle's colour by k (dark plates under labels, shadows).
void Darken(Img& img, float x0, float y0, float x1, float y1, float k);
// Horizontal strip of equally sized frames.
Img Strip(const std::vector<Img>& frames);
