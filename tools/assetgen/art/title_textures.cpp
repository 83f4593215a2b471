// Font, embers, title logo and menu background.
#include "art/title_textures.h"

#include <algorithm>
#include <cmath>

#include "art/vecfont.h"
#include "gfx/io.h"
#include "gfx/noise.h"

namespace {

// Paints the font, the ember frames, the logo and a nebula backdrop pixel by pixel and saves them
// as textures. GenerateTitleTextures drives the work: painters return finished images, strips are
// joined from equal-sized frames, and SaveTexture gets the frame count and key colour. Random
// draws come from fixed or passed-in seeds, so their order is part of the result. SpaceBackdrop is
// also open to other art code, which chooses seed, hue and brightness.
Img FontStrip(int cell) {
  std::vector<Img> frames;
  float sx = cell * 0.18f, sy = cell * 0.123f, stroke = cell * 0.13f;
  // A glyph spans 4 by 6 units. For a cell of 48 that is about 34.6 by 35.4 pixels, leaving
  // margins of 6.7 and 6.3, wider than half the 6.2 stroke.
  float x0 = (cell - 4 * sx) / 2, y0 = (cell - 6 * sy) / 2;
  // Frames follow the order of kGlyphMap up to its terminating zero; their number has to match the
  // 49 passed to SaveTexture.
  for (int i = 0; kGlyphMap[i]; ++i) {
    Img mask = TextMask(std::string(1, kGlyphMap[i]), cell, cell, x0, y0, sx, sy, stroke);
    Img g(cell, cell);
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        float c = mask.at(x, y)[3];
        if (c < 0.2f) continue;  // the rest is the black key
        // bright face, a little darker towards the foot of the glyph
        float v = 1.0f - 0.2f * Clamp01((y - y0) / (6 * sy));
        g.Set(x, y, Col{v, v, v} * c, 1);
      }
    frames.push_back(g);
  }
  return Strip(frames);
}

Img Ember(int size, int k) {
  Img img(size, size);
  Rng rng(uint64_t(k) * 31 + 7);
  float ox = rng.R(0, 50), oy = rng.R(0, 50);
  float stretch = rng.R(0.7f, 1.4f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      float r = std::hypot(u * stretch, v / stretch);
      float n = Fbm2(u * 2.5f + ox, v * 2.5f + oy, 4, 300 + k);
      float body = Smooth(0.75f, 0.35f, r + n * 0.5f);
      float core = std::exp(-r * r * 8) * 0.8f;
      float g = body * (0.6f + 0.4f * n) + core * body;
      // Noise can push the body outwards, so a last fade takes it from full at r 0.8 to nothing at
      // r 1.
      img.Set(x, y, Col{1.0f, 0.85f, 0.6f} * g * Clamp01((1 - r) / 0.2f), 1);
    }
  ToneMap(img, 1.6f);
  return img;
}

// A glowing text block for additive title art: metal face, hot rim, blue bloom.
void GlowText(Img& img, const std::string& text, float x0, float y0, float sx, float sy, float stroke,
              float slant, Col face, Col bloom) {
  Img mask = TextMask(text, img.w, img.h, x0, y0, sx, sy, stroke, 1.4f, slant);
  Img wide = TextMask(text, img.w, img.h, x0, y0, sx, sy, stroke * 1.9f, 1.4f, slant);
  Img halo = wide;
  Blur(halo, stroke * 1.6f, false);
  float top = y0, bottom = y0 + 6 * sy;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      float m = mask.at(x, y)[3], wd = wide.at(x, y)[3], h = halo.at(x, y)[3];
      float v = Clamp01((y - top) / (bottom - top));
      // chrome: bright top, a dark horizon line, warm lower half
      Col metal = v < 0.5f ? Mix(Col{1, 1, 1}, face, v * 2)
                           : Mix(face * 0.55f, face * 1.1f + Col{0.3f, 0.15f, 0}, (v - 0.5f) * 2);
      float horizon = std::exp(-std::pow((v - 0.5f) / 0.03f, 2.0f));
      metal = metal * (1 - horizon * 0.5f);
      Col rim = bloom * ((wd - m) * 0.9f);
      img.Add(x, y, metal * m + rim + bloom * (h * 0.55f));
    }
}

Img Logo() {
  Img img(800, 600);
  GlowText(img, "skorvane:", 40, 170, 15.2f, 22, 13, 0.12f, Col{0.55f, 0.8f, 1.0f}, Col{0.15f, 0.45f, 1.0f});
  GlowText(img, "kalvendrith", 150, 340, 9.2f, 11, 7, 0.12f, Col{1.0f, 0.75f, 0.4f}, Col{0.9f, 0.35f, 0.05f});
  // a light streak between the lines
  for (int x = 0; x < 800; ++x) {
    float u = (x - 400) / 380.0f;
    float k = std::exp(-u * u * 2.5f);
    for (int dy = -6; dy <= 6; ++dy)
      img.Add(x, 318 + dy, Col{0.5f, 0.75f, 1.0f} * (k * std::exp(-dy * dy / 3.0f) * 0.9f));
  }
  AddGauss(img, 400, 318, 14, Col{1, 1, 1} * 0.9f);
  ToneMap(img, 1.25f);
  // Runs after ToneMap because it tests the final colours: a pixel whose channels sum to 0.012 or
  // less gets alpha 0, the rest become opaque.
  for (size_t i = 0; i < img.px.size(); i += 4)
    img.px[i + 3] = (img.px[i] + img.px[i + 1] + img.px[i + 2]) > 0.012f ? 1.0f : 0.0f;
  return img;
}

}  // namespace

Img SpaceBackdrop(int w, int h, int seed, float hue, float brightness) {
  Img img(w, h);
  const int per = 4;  // lattice cells per picture height: every noise repeats with the picture
  float s = per / float(h);
  // emission colours drift across the picture: teal, violet-magenta, warm orange
  Col teal = {0.10f, 0.55f, 0.75f}, violet = {0.55f, 0.16f, 0.62f}, warm = {0.95f, 0.45f, 0.18f};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = x * s, v = y * s;
      float wx = Fbm2(u + 3.1f, v, 4, seed + 1, 0, per);
      float wy = Fbm2(u + 8.7f, v, 4, seed + 2, 0, per);
      // wx and wy bend the lookup into swirls; they repeat vertically themselves, so the bent
      // noise still does.
      float d = Fbm2(u + wx * 1.6f, v + wy * 1.6f, 6, seed, 0, per);
      float density = Smooth(-0.15f, 0.55f, d);
      // The period argument has to scale with the factor on v: doubled coordinates span 8 cells,
      // 1.5 times 6, half 2. per must stay even, since per * 3 / 2 and per / 2 are integer
      // divisions.
      float fil = Ridged2(u * 2 + wx, v * 2 + wy, 5, seed + 3, 0, per * 2);
      float lanes = Smooth(0.55f, 0.85f, Ridged2(u * 1.5f + 4, v * 1.5f, 4, seed + 4, 0, per * 3 / 2));
      float hueN = Fbm2(u * 0.5f + 20, v * 0.5f, 3, seed + 5, 0, per / 2) + hue;
      Col c1 = Mix(teal, violet, Smooth(-0.35f, 0.25f, hueN));
      Col c = Mix(c1, warm, Smooth(0.15f, 0.6f, hueN) * 0.8f);
      float glow = density * density * 0.9f + density * std::pow(fil, 3.0f) * 0.9f;
      Col col = c * glow;
      col = col + Mix(c, Col{1, 0.95f, 0.9f}, 0.5f) * (std::pow(density, 4.0f) * std::pow(fil, 6.0f) * 0.8f);
      // Dust lanes take away at most 75 percent, scaled by density; the floor colour is added
      // afterwards so that they do not darken it.
      col = col * (1 - lanes * 0.75f * density);
      col = col + Col{0.012f, 0.016f, 0.035f};
      img.Set(x, y, col * brightness, 1);
    }
  // stars: many faint ones, a few bright ones with a soft glint; wrapped vertically
  Rng rng(uint64_t(seed) * 977 + 1);
  int count = w * h / 600;
  for (int i = 0; i < count; ++i) {
    float x = rng.R(0, float(w)), y = rng.R(0, float(h));
    // The fourth power keeps the bulk of the stars faint: b passes 0.85, the limit for a glint,
    // only for draws above about 0.96.
    float b = std::pow(rng.F(), 4.0f);
    Col c = Mix(Col{0.65f, 0.78f, 1.0f}, Col{1.0f, 0.85f, 0.65f}, rng.F()) * (0.08f + b * 1.1f);
    for (int k = -1; k <= 1; ++k) {
      float yy = y + k * h;
      // With h 768, a star at y 5 is drawn at 5 and 773, while its copy at -763 is skipped.
      if (yy < -12 || yy > h + 12) continue;
      AddGauss(img, x, yy, 0.55f + b * 0.6f, c * 1.6f);
      if (b > 0.85f) {
        AddGauss(img, x, yy, 4.0f + b * 4, c * 0.08f);
        AddLine(img, x - 6 - b * 8, yy, x + 6 + b * 8, yy, 0.6f, c * 0.35f, 1.2f);
        AddLine(img, x, yy - 6 - b * 8, x, yy + 6 + b * 8, 0.6f, c * 0.35f, 1.2f);
      }
    }
  }
  ToneMap(img, 1.15f);
  return img;
}

void GenerateTitleTextures() {
  SaveTexture("Data/font.bmp", FontStrip(48), 49, Key::Black, "font", true);
  std::vector<Img> embers;
  // k seeds the shape, so the frames differ; the count of ten is repeated in the SaveTexture call.
  for (int k = 0; k < 10; ++k) embers.push_back(Ember(32, k));
  SaveTexture("Data/font1.bmp", Strip(embers), 10, Key::Black, "font");
  SaveTexture("Data/logo.bmp", Logo(), 1, Key::Magenta, "title", true);
  SaveTexture("Data/menubg.jpg", SpaceBackdrop(1024, 768, 40, -0.3f, 0.7f), 1, Key::None, "title");
}
