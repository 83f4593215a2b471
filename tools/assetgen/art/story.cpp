// Story pictures: the studio's name and mark, the four briefing pictures and the end picture.
#include "art/story.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "art/enemies.h"
#include "art/models.h"
#include "art/title_textures.h"
#include "art/vecfont.h"
#include "gfx/io.h"
#include "gfx/noise.h"

namespace {

const float kPi = 3.14159265f;
const Col kHud = {0.4f, 0.8f, 1.0f};

// A picture written earlier in this run, as the game will decode it.
Img Written(const std::string& path) {
  for (const WrittenTexture& t : output.textures) {
    if (t.path != path) continue;
    Img img(t.w, t.h);
    for (size_t i = 0; i < size_t(t.w) * t.h; ++i)
      img.Set(int(i % size_t(t.w)), int(i / size_t(t.w)),
              Col{t.rgb[i * 3] / 255.0f, t.rgb[i * 3 + 1] / 255.0f, t.rgb[i * 3 + 2] / 255.0f}, 1);
    return img;
  }
  std::fprintf(stderr, "assetgen: %s must be written before the story pictures\n", path.c_str());
  std::abort();
}

// Premultiplied sprite (rgb already times coverage) over the picture, centred at (cx, cy).
void Over(Img& dst, const Img& src, float cx, float cy, float opacity = 1.0f) {
  int ox = int(std::lround(cx - src.w / 2.0f)), oy = int(std::lround(cy - src.h / 2.0f));
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      int dx = x + ox, dy = y + oy;
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      const float* s = src.at(x, y);
      float a = s[3] * opacity;
      if (a <= 0) continue;
      float* d = dst.at(dx, dy);
      for (int c = 0; c < 3; ++c) d[c] = d[c] * (1 - a) + s[c] * opacity;
    }
}

// A ship or enemy model seen from above, nose along the heading (degrees, 0 = up the screen).
Img RenderFlying(const Model& md, int size, float headingDeg, float emit, float bank = 0) {
  std::vector<Material> mats = md.mats;
  for (auto& m : mats) m.emit = m.emit * emit;
  Camera cam;
  cam.yawDeg = headingDeg;
  cam.rollDeg = bank;
  float extent = 1;
  for (const Tri& t : md.mesh.tris)
    for (const V3& p : t.p) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
  cam.scale = size * 0.47f / extent;
  cam.cx = cam.cy = size / 2.0f;
  cam.dist = size * 4.0f;
  cam.ss = 4;
  cam.outline = 0.25f;
  return RenderMesh(md.mesh, mats, cam, size, size);
}

// ---------------------------------------------------------------------------------------------
// Studio name and mark

// Bevelled letters: a chrome face with a horizon line, a bright rim and a wide blue bloom.
void ChromeText(Img& img, const std::string& text, float x0, float y0, float sx, float sy, float stroke) {
  Img mask = TextMask(text, img.w, img.h, x0, y0, sx, sy, stroke);
  Img inner = TextMask(text, img.w, img.h, x0, y0, sx, sy, stroke * 0.45f);
  Img halo = TextMask(text, img.w, img.h, x0, y0, sx, sy, stroke * 2.2f);
  Blur(halo, stroke * 2.0f, false);
  const float top = y0, bottom = y0 + 6 * sy;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      float m = mask.at(x, y)[3], in = inner.at(x, y)[3], h = halo.at(x, y)[3];
      float v = Clamp01((y - top) / (bottom - top));
      Col sky = Mix(Col{0.95f, 0.98f, 1.0f}, Col{0.45f, 0.62f, 0.85f}, v * 2);
      Col ground = Mix(Col{0.16f, 0.2f, 0.3f}, Col{0.75f, 0.85f, 1.0f}, (v - 0.5f) * 2);
      Col face = v < 0.5f ? sky : ground;
      face = face * (1 - 0.6f * std::exp(-std::pow((v - 0.5f) / 0.025f, 2.0f)));
      Col edge = Col{0.55f, 0.8f, 1.0f} * ((m - in) * 0.7f);
      img.Add(x, y, face * in + edge + Col{0.12f, 0.35f, 0.9f} * (h * 0.5f));
    }
}

Img StudioName() {
  // composed at the 4:1 of the intro's layer, stretched to the 800 x 600 the layer draws it at
  Img design(800, 200);
  ChromeText(design, "kalvenwerk", 46, 34, 13.4f, 18, 11);
  // a rule under the name with a flare at its centre
  for (int x = 60; x < 740; ++x) {
    float u = (x - 400) / 340.0f;
    float k = (1 - u * u) * 0.7f;
    for (int dy = -3; dy <= 3; ++dy) design.Add(x, 156 + dy, kHud * (k * std::exp(-dy * dy / 1.5f)));
  }
  AddGauss(design, 400, 156, 6, Col{1, 1, 1} * 1.2f);
  for (int x = 250; x < 550; ++x) {
    float u = (x - 400) / 150.0f;
    design.Add(x, 156, Col{0.8f, 0.9f, 1.0f} * std::exp(-u * u * 3) * 0.8f);
  }
  Img sub = TextMask("interaktiv", 800, 200, 290, 168, 4.0f, 3.4f, 2.6f, 2.6f);
  for (size_t i = 0; i < sub.px.size(); i += 4) {
    float a = sub.px[i + 3];
    design.px[i] += a * 0.55f, design.px[i + 1] += a * 0.75f, design.px[i + 2] += a * 0.95f;
  }
  ToneMap(design, 1.3f);
  return Resize(design, 800, 600);
}

// The mark: a faceted hexagonal crystal with a k cut into it, lit from the upper left.
Img StudioMark(int w, int h) {
  const int ss = 3;
  Img big(w * ss, h * ss);
  const float cx = big.w / 2.0f, cy = big.h / 2.0f, r = big.w * 0.44f;
  std::vector<P2> outer, inner;
  for (int k = 0; k < 6; ++k) {
    float a = kPi / 6 + k * kPi / 3;
    outer.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    inner.push_back({cx + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.62f});
  }
  // six bevel facets, each shaded by how it faces the light
  const V3 light = Norm({-0.5f, -0.7f, 0.6f});
  for (int k = 0; k < 6; ++k) {
    int n = (k + 1) % 6;
    float a = kPi / 6 + (k + 0.5f) * kPi / 3;
    V3 normal = Norm({std::cos(a) * 0.8f, std::sin(a) * 0.8f, 0.6f});
    float l = std::max(0.0f, Dot(normal, light));
    Col c = Mix(Col{0.08f, 0.2f, 0.4f}, Col{0.6f, 0.85f, 1.0f}, l);
    PaintPolygon(big, {outer[size_t(k)], outer[size_t(n)], inner[size_t(n)], inner[size_t(k)]}, c);
  }
  PaintPolygon(big, inner, Col{0.04f, 0.07f, 0.14f});
  // the k: an upright bar and two arms, engraved bright
  const float s = r * 0.62f;
  PaintLine(big, cx - s * 0.32f, cy - s * 0.62f, cx - s * 0.32f, cy + s * 0.62f, s * 0.2f,
            Col{1, 0.97f, 0.9f});
  PaintLine(big, cx - s * 0.22f, cy + s * 0.05f, cx + s * 0.42f, cy - s * 0.6f, s * 0.18f,
            Col{1, 0.97f, 0.9f});
  PaintLine(big, cx - s * 0.05f, cy - s * 0.08f, cx + s * 0.45f, cy + s * 0.6f, s * 0.18f,
            Col{0.95f, 0.75f, 0.45f});
  for (int k = 0; k < 6; ++k) {
    P2 a = outer[size_t(k)], b = outer[size_t((k + 1) % 6)];
    AddLine(big, a.x, a.y, b.x, b.y, big.w * 0.012f, Col{0.7f, 0.9f, 1.0f} * 0.8f);
  }
  Img img = Resize(big, w, h);
  Img bloom = img;
  Blur(bloom, w * 0.06f, false);
  for (size_t i = 0; i < img.px.size(); i += 4)
    for (int c = 0; c < 3; ++c) img.px[i + size_t(c)] += bloom.px[i + size_t(c)] * 0.7f;
  AddGauss(img, w * 0.3f, h * 0.2f, w * 0.03f, Col{1, 1, 1} * 0.9f);
  ToneMap(img, 1.2f);
  return img;
}

// ---------------------------------------------------------------------------------------------
// Briefing pictures

struct Target {
  float x, y, r;  // reticle around the feature
};

// The tactical base: the area darkened and tinted, a fine grid and scan lines, a vignette.
Img TacticalBase(const Img& area) {
  Img img = Resize(area, 640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      float u = (x - 320) / 320.0f, v = (y - 240) / 240.0f;
      float vignette = 1 - 0.45f * Clamp01((u * u + v * v) * 0.6f);
      Col c = img.Get(x, y) * (0.6f * vignette);
      float gx = std::min(x % 40, 40 - x % 40), gy = std::min(y % 40, 40 - y % 40);
      float grid = std::exp(-std::min(gx, gy) * 1.3f) * 0.1f;
      float scan = (y % 3 == 0) ? 0.025f : 0.0f;
      img.Set(x, y,
              c + Col{0.2f, 0.5f, 0.75f} * grid + Col{0.08f, 0.16f, 0.24f} * scan + Col{0, 0.01f, 0.03f});
    }
  return img;
}

void Reticle(Img& img, const Target& t) {
  const float r = t.r, len = r * 0.35f;
  const Col c = kHud * 0.8f;
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) {
      float x = t.x + sx * r, y = t.y + sy * r;
      AddLine(img, x, y, x - sx * len, y, 1.4f, c);
      AddLine(img, x, y, x, y - sy * len, 1.4f, c);
    }
  // a faint dashed ring
  for (int k = 0; k < 48; ++k) {
    if (k % 2) continue;
    float a0 = k * 2 * kPi / 48, a1 = (k + 1) * 2 * kPi / 48;
    AddLine(img, t.x + std::cos(a0) * r * 0.8f, t.y + std::sin(a0) * r * 0.8f, t.x + std::cos(a1) * r * 0.8f,
            t.y + std::sin(a1) * r * 0.8f, 1.0f, kHud * 0.35f);
  }
}

// The plate the game's label text sits on, and the leader line from it to the feature.
void Callout(Img& img, const BriefLabel& m, const Target& t) {
  const float x0 = m.x - 9, x1 = m.x + 6 + 10.0f * float(m.text.size()) + 6, y0 = m.y - 9, y1 = m.y + 9;
  Darken(img, x0, y0, x1, y1, 0.3f);
  AddLine(img, x0, y1, x1, y1, 1.2f, kHud * 0.7f);
  AddLine(img, x0, y0, x0 + 12, y0, 1.2f, kHud * 0.7f);
  AddLine(img, x0, y0, x0, y1, 1.2f, kHud * 0.7f);
  // leader: from the plate to the reticle corner nearest to it
  const float pcx = (x0 + x1) / 2, pcy = (y0 + y1) / 2;
  float cx = 0, cy = 0, best = 1e9f;
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) {
      float x = t.x + sx * t.r, y = t.y + sy * t.r, d = std::hypot(x - pcx, y - pcy);
      if (d < best) best = d, cx = x, cy = y;
    }
  AddLine(img, std::clamp(cx, x0, x1), std::clamp(cy, y0, y1), cx, cy, 1.0f, kHud * 0.55f);
  AddGauss(img, cx, cy, 1.5f, kHud * 0.8f);
}

// Dashed flight path through the points.
void Route(Img& img, const std::vector<P2>& pts) {
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    P2 a = pts[i], b = pts[i + 1];
    float len = std::hypot(b.x - a.x, b.y - a.y);
    for (float s = 0; s < len; s += 14) {
      float e = std::min(len, s + 7);
      AddLine(img, a.x + (b.x - a.x) * s / len, a.y + (b.y - a.y) * s / len, a.x + (b.x - a.x) * e / len,
              a.y + (b.y - a.y) * e / len, 1.3f, Col{1.0f, 0.75f, 0.35f} * 0.6f);
    }
  }
}

void Header(Img& img, int number) {
  AddLine(img, 20, 20, 160, 20, 2, kHud * 0.8f);
  AddLine(img, 20, 20, 20, 60, 2, kHud * 0.8f);
  AddLine(img, 620, 460, 480, 460, 2, kHud * 0.8f);
  AddLine(img, 620, 460, 620, 420, 2, kHud * 0.8f);
  Img label = TextMask("einsatz " + std::to_string(number), 640, 480, 34, 30, 3.4f, 3.2f, 2.6f);
  for (size_t i = 0; i < label.px.size(); i += 4) {
    float a = label.px[i + 3];
    img.px[i] += a * 0.4f, img.px[i + 1] += a * 0.8f, img.px[i + 2] += a * 1.0f;
  }
}

void Finish(Img& img, int number, const std::vector<Target>& targets) {
  const std::vector<BriefLabel>& marks = FirstBriefLabels(number);
  for (const Target& t : targets) Reticle(img, t);
  for (size_t i = 0; i < marks.size() && i < targets.size(); ++i) Callout(img, marks[i], targets[i]);
  Header(img, number);
  ToneMap(img, 1.05f);
}

Img Briefing1() {
  Img img = TacticalBase(Written("Gfx/bg_nebel.jpg"));
  Route(img, {{300, 480}, {330, 400}, {450, 200}, {570, 420}});
  Model fighter = ModelFighter();
  Img f = RenderEnemy(fighter, 44, 0, 0, 1.2f, 0.47f);
  for (int i = 0; i < 5; ++i) {
    int side = (i % 2) ? 1 : -1, rank = (i + 1) / 2;
    Over(img, f, 450.0f + side * rank * 34, 150.0f - rank * 22);
  }
  Rng rng(101);
  for (int k = 0; k < 7; ++k) {
    // Spin before size and y before x keep the field as it was; one draw per statement, since
    // argument order is the compiler's choice.
    float spin = rng.R(0, 360);
    int size = 28 + int(rng.R(0, 26));
    Img a = RenderEnemy(ModelAsteroid(40 + k, 20), size, 0, spin, 1.0f, 0.45f);
    float y = 385 + rng.R(-45, 45);
    float x = 120 + rng.R(-60, 60);
    Over(img, a, x, y);
  }
  // rally point: a beacon with rings
  AddGauss(img, 565, 425, 3, Col{1.0f, 0.8f, 0.4f} * 1.2f);
  AddGlow(img, 565, 425, 26, Col{1.0f, 0.7f, 0.3f} * 0.4f, 2.0f);
  for (float rr : {10.0f, 18.0f}) {
    for (int k = 0; k < 40; ++k) {
      float a0 = k * 2 * kPi / 40, a1 = (k + 1) * 2 * kPi / 40;
      AddLine(img, 565 + std::cos(a0) * rr, 425 + std::sin(a0) * rr, 565 + std::cos(a1) * rr,
              425 + std::sin(a1) * rr, 1.0f, Col{1.0f, 0.75f, 0.35f} * 0.5f);
    }
  }
  Finish(img, 1, {{450, 130, 95}, {120, 385, 70}, {565, 425, 30}});
  return img;
}

Img Briefing2() {
  Img img = TacticalBase(Written("Gfx/bg_planet.jpg"));
  Route(img, {{320, 480}, {300, 330}, {210, 420}});
  Model turret = ModelTurret();
  Img t = RenderEnemy(turret, 46, 0, 0, 1.0f, 0.47f);
  for (P2 p : std::vector<P2>{{95, 150}, {165, 185}, {110, 215}}) {
    AddGlow(img, p.x, p.y, 26, Col{0, 0, 0}, 1);
    Darken(img, p.x - 20, p.y - 20, p.x + 20, p.y + 20, 0.85f);
    Over(img, t, p.x, p.y);
  }
  Img g = RenderEnemy(ModelGunship(), 170, 0, 0, 1.0f, 0.47f);
  Over(img, g, 470, 205);
  // landing zone: a lit pad with hazard edges
  const float px = 210, py = 420;
  Darken(img, px - 34, py - 24, px + 34, py + 24, 0.45f);
  for (int y = int(py - 24); y < int(py + 24); ++y)
    for (int x = int(px - 34); x < int(px + 34); ++x) {
      bool edge = x < px - 29 || x > px + 29 || y < py - 19 || y > py + 19;
      if (edge && ((x + y) / 5) % 2 == 0) img.Add(x, y, Col{0.5f, 0.4f, 0.05f});
    }
  for (int k = 0; k < 4; ++k)
    AddGauss(img, px + (k % 2 ? 30 : -30), py + (k / 2 ? 20 : -20), 2.2f, Col{0.3f, 1, 0.4f});
  Img h = TextMask("h", 640, 480, px - 7, py - 11, 3.6f, 3.6f, 3.0f);
  for (size_t i = 0; i < h.px.size(); i += 4)
    img.px[i] += h.px[i + 3] * 0.6f, img.px[i + 1] += h.px[i + 3] * 0.6f;
  Finish(img, 2, {{130, 182, 62}, {470, 205, 92}, {210, 420, 42}});
  return img;
}

Img Briefing3() {
  Img img = TacticalBase(Written("Gfx/bg_asteroiden.jpg"));
  Route(img, {{320, 480}, {250, 330}, {440, 240}});
  Rng rng(303);
  Img mine = RenderEnemy(ModelMine(), 26, 0, 0, 1.3f, 0.47f);
  for (int k = 0; k < 6; ++k) {
    float x = 120 + rng.R(-50, 50), y = 190 + rng.R(-40, 40);
    AddGlow(img, x, y, 14, Col{1.0f, 0.2f, 0.1f} * 0.35f, 2);
    Over(img, mine, x, y);
  }
  Img cruiser = RenderEnemy(ModelCruiserBoss(), 270, 0, 0, 1.0f, 0.47f);
  Over(img, cruiser, 450, 235);
  for (int k = 0; k < 6; ++k) {
    float spin = rng.R(0, 360);  // same draw order as the field above
    int size = 30 + int(rng.R(0, 30));
    Img a = RenderEnemy(ModelAsteroid(60 + k, 22), size, 0, spin, 1.0f, 0.45f);
    float y = 415 + rng.R(-30, 30);
    float x = 125 + rng.R(-55, 55);
    Over(img, a, x, y);
  }
  Finish(img, 3, {{120, 190, 62}, {450, 235, 140}, {125, 415, 55}});
  return img;
}

Img Briefing4() {
  Img img = TacticalBase(Written("Gfx/bg_station.jpg"));
  Route(img, {{320, 480}, {300, 330}, {460, 250}});
  Img fortress = RenderEnemy(ModelFortressBoss(), 300, 0, 0, 1.2f, 0.47f);
  Over(img, fortress, 460, 250);
  AddGlow(img, 460, 250, 40, Col{0.4f, 0.9f, 1.0f} * 0.5f, 2);
  Img turret = RenderEnemy(ModelTurret(), 40, 0, 0, 1.0f, 0.47f);
  for (P2 p : std::vector<P2>{{80, 150}, {140, 170}, {100, 210}, {160, 120}}) Over(img, turret, p.x, p.y);
  // hangar: a lit bay in the hull, its doors open
  const float hx = 150, hy = 410;
  Darken(img, hx - 45, hy - 26, hx + 45, hy + 26, 0.25f);
  for (int y = int(hy - 20); y < int(hy + 20); ++y)
    for (int x = int(hx - 40); x < int(hx + 40); ++x) {
      float d = Clamp01(1 - std::fabs(y - hy) / 20);
      img.Add(x, y, Col{1.0f, 0.8f, 0.45f} * (0.18f * d));
    }
  for (int k = 0; k < 5; ++k) AddGauss(img, hx - 36 + k * 18, hy + 22, 1.6f, Col{1.0f, 0.7f, 0.3f});
  for (int y = int(hy - 26); y < int(hy + 26); ++y)
    for (int x : {int(hx - 45), int(hx + 44)})
      if (((y / 4) % 2) == 0) img.Add(x, y, Col{0.5f, 0.4f, 0.05f});
  Finish(img, 4, {{120, 165, 65}, {460, 250, 45}, {150, 410, 52}});
  return img;
}

// ---------------------------------------------------------------------------------------------
// End picture: the home world at sunrise, the fortress burning out above, two ships going home.

Img EndPicture() {
  const int W = 1024, H = 768;
  Img img = SpaceBackdrop(W, H, 57, 0.35f, 0.5f);
  // the fortress's last light: a spent shock ring and a drifting plasma cloud, upper right
  const float fx = 820, fy = 150;
  for (int y = 0; y < 360; ++y)
    for (int x = 560; x < W; ++x) {
      float dx = (x - fx) / 190.0f, dy = (y - fy) / 120.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      float n = Fbm2(x * 0.012f, y * 0.012f, 5, 910);
      float fine = Fbm2(x * 0.05f, y * 0.05f, 3, 915);
      float cloud = Clamp01(1 - d) * Clamp01(0.45f + n);
      // the shock front: broken into arcs, torn by the cloud
      float front =
          std::exp(-std::pow((d - 0.8f - n * 0.15f) / 0.07f, 2.0f)) * Smooth(-0.1f, 0.35f, fine + n);
      img.Add(x, y,
              Col{0.85f, 0.35f, 0.2f} * (cloud * cloud * 0.55f) + Col{0.4f, 0.2f, 0.6f} * (cloud * 0.15f) +
                  Col{1.0f, 0.7f, 0.45f} * (front * 0.3f));
    }
  AddGauss(img, fx, fy, 10, Col{1.0f, 0.9f, 0.8f} * 0.6f);
  Rng rng(911);
  for (int k = 0; k < 70; ++k) {
    float a = rng.R(0, 2 * kPi), d = rng.R(0.2f, 1.1f);
    float x = fx + std::cos(a) * d * 200, y = fy + std::sin(a) * d * 125;
    float len = rng.R(3, 12);
    float bright = rng.R(0.2f, 0.8f);  // drawn before the tint; the operands of * have no set order
    Col c = Mix(Col{1.0f, 0.6f, 0.25f}, Col{1, 1, 0.9f}, rng.F()) * bright;
    AddLine(img, x, y, x - std::cos(a) * len, y - std::sin(a) * len * 0.63f, 1.1f, c);
  }

  // the sun, about to rise over the limb, left of centre
  const float pcx = 560, pcy = 1560, R = 1020;
  const float sunX = 300, sunY = pcy - std::sqrt(R * R - (sunX - pcx) * (sunX - pcx)) - 4;
  AddGlow(img, sunX, sunY, 420, Col{1.0f, 0.55f, 0.25f} * 0.45f, 2.5f);
  AddGauss(img, sunX, sunY, 22, Col{1.0f, 0.9f, 0.7f} * 1.6f);

  // the planet: oceans, continents, clouds; a thin lit crescent towards the sun, city lights on
  // the night side, a blue atmosphere along the limb
  const V3 L = Norm({-0.3f, -0.5f, -0.8f});  // the sun is behind the limb: a crescent
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float dx = (x - pcx) / R, dy = (y - pcy) / R;
      float rr = dx * dx + dy * dy;
      float rim = std::sqrt(rr);
      if (rim > 1.05f) continue;
      float limbDist = (rim - 1) * R;  // pixels outside the limb (negative inside)
      V3 dirToSun = Norm({sunX - x, sunY - y, 0});
      float sunSide = std::max(0.0f, Dot(Norm({dx, dy, 0}), Norm({sunX - pcx, sunY - pcy, 0})));
      if (rim <= 1) {
        float nz = std::sqrt(1 - rr);
        V3 n = {dx, dy, nz};
        float lon = std::atan2(dx, nz), lat = std::asin(std::clamp(dy, -1.0f, 1.0f));
        float land = Fbm2(lon * 3.2f + 10, lat * 4.0f, 7, 920);
        float detail = Fbm2(lon * 14 + 4, lat * 18, 4, 925);
        float cloud = Smooth(0.15f, 0.6f, Fbm2(lon * 5 + 3, lat * 14, 5, 930)) * 0.7f;
        bool isLand = land > 0.05f;
        Col ground = isLand ? Mix(Mix(Rgb(55, 75, 40), Rgb(150, 115, 75), Clamp01(land * 2.5f + detail)),
                                  Rgb(200, 190, 170), Smooth(0.45f, 0.7f, land + detail * 0.3f))
                            : Mix(Rgb(8, 25, 60), Rgb(20, 60, 110), Clamp01(0.5f + land * 3));
        float lit = Smooth(-0.1f, 0.3f, Dot(n, L));
        Col day = Mix(ground, Col{0.9f, 0.92f, 0.95f}, cloud) * lit;
        // the night side shows faintly in the light of the sky, and the colonies' cities glow
        Col dark = ground * 0.05f + Col{0.01f, 0.015f, 0.03f};
        float city = 0;
        if (isLand && cloud < 0.35f) {
          float cells = HashF(int(lon * 700), int(lat * 700), 7);
          city = cells > 0.965f ? (cells - 0.965f) * 22 * Smooth(0.05f, 0.3f, land) : 0;
        }
        Col night = dark * (1 - lit) + Col{1.0f, 0.62f, 0.28f} * (city * (1 - lit));
        float fresnel = std::pow(1 - nz, 3.0f);
        Col atmo = Col{0.25f, 0.55f, 1.0f} * (fresnel * (0.15f + 0.9f * sunSide * sunSide));
        Col c = day + night + atmo + Col{0.005f, 0.01f, 0.025f};
        // the limb: a soft edge against space
        float edge = Clamp01(-limbDist / 1.5f);
        float* p = img.at(x, y);
        for (int k = 0; k < 3; ++k) p[k] = p[k] * (1 - edge) + (&c.r)[k] * edge;
      }
      // atmosphere glow outside the limb, strongest towards the sun
      float glow = std::exp(-std::max(0.0f, limbDist) / 9.0f) * (limbDist > -2 ? 1.0f : 0.0f);
      float warm = std::pow(sunSide, 12.0f);
      img.Add(x, y,
              (Col{0.3f, 0.6f, 1.0f} * (0.25f + 0.9f * sunSide * sunSide) + Col{1.0f, 0.6f, 0.3f} * warm) *
                  (glow * 0.8f));
      (void)dirToSun;
    }
  // sunrise flare along the horizon
  for (int x = 0; x < W; ++x) {
    float u = (x - sunX) / 380.0f;
    float k = std::exp(-u * u * 2.0f);
    for (int dy = -4; dy <= 4; ++dy) {
      int y = int(sunY) + dy;
      if (y >= 0 && y < H) img.Add(x, y, Col{1.0f, 0.8f, 0.55f} * (k * std::exp(-dy * dy / 3.0f) * 0.55f));
    }
  }
  AddGauss(img, sunX, sunY, 7, Col{1, 1, 1} * 2.0f);

  // two ships heading home, lower left, their engines trailing
  Img a = RenderFlying(ModelAllrounder(), 74, 35, 1.0f, 12);
  Img b = RenderFlying(ModelBomber(), 64, 35, 1.0f, 12);
  struct Flight {
    float x, y;
    const Img* ship;
  };
  for (const Flight& f : {Flight{150, 600, &a}, Flight{80, 655, &b}}) {
    const float sx = f.x, sy = f.y;
    const float hx = std::sin(35 * kPi / 180), hy = -std::cos(35 * kPi / 180);  // heading on screen
    for (int k = 0; k < 60; ++k) {
      float t = k / 60.0f;
      AddGauss(img, sx - hx * (26 + k * 3.0f), sy - hy * (26 + k * 3.0f), 2.5f + t * 3,
               Col{0.35f, 0.65f, 1.0f} * (0.22f * (1 - t)));
    }
    Over(img, *f.ship, sx, sy);
  }

  // the text block in the middle stays calm and dark enough to read
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float u = (x - 512) / 470.0f, v = (y - 384) / 150.0f;
      float k = Clamp01(1 - (u * u + v * v));
      float* p = img.at(x, y);
      for (int c = 0; c < 3; ++c) p[c] *= 1 - 0.5f * k * k;
    }
  ToneMap(img, 1.15f);
  return img;
}

}  // namespace

const std::vector<BriefLabel>& FirstBriefLabels(int level) {
  static const std::vector<BriefLabel> marks[4] = {
      {{"Jaegerverband", 200, 90}, {"Driftende Asteroiden", 40, 290}, {"Sammelpunkt", 420, 370}},
      {{"Geschuetzstellungen", 30, 90}, {"Kanonenboot", 400, 70}, {"Landezone", 260, 360}},
      {{"Minenfeld", 40, 100}, {"Kreuzer Vargas Hammer", 300, 60}, {"Felsbrocken", 250, 440}},
      {{"Rumpfgeschuetze", 40, 70}, {"Festungskern", 500, 150}, {"Hangar", 250, 440}},
  };
  if (level < 1 || level > 4) {
    static const std::vector<BriefLabel> none;
    return none;
  }
  return marks[level - 1];
}

void GenerateStoryArt() {
  SaveTexture("Data/tovatext.jpg", StudioName(), 1, Key::None, "intro");
  SaveTexture("Data/tovalogo.jpg", StudioMark(140, 152), 1, Key::None, "intro");
  SaveTexture("Gfx/einsatz1.jpg", Briefing1(), 1, Key::Magenta, "briefings");
  SaveTexture("Gfx/einsatz2.jpg", Briefing2(), 1, Key::Magenta, "briefings");
  SaveTexture("Gfx/einsatz3.jpg", Briefing3(), 1, Key::Magenta, "briefings");
  SaveTexture("Gfx/einsatz4.jpg", Briefing4(), 1, Key::Magenta, "briefings");
  SaveTexture("Data/end.jpg", EndPicture(), 1, Key::Black, "title");
}
