// Backgrounds. Everything that varies with y repeats with the picture height: noise lattices use
// the height as their period and scattered features wrap around.
#include "art/backgrounds.h"

#include <algorithm>
#include <cmath>

#include "art/enemies.h"
#include "art/models.h"
#include "art/title_textures.h"
#include "art/vecfont.h"
#include "gfx/io.h"
#include "gfx/noise.h"

namespace {

const int W = 1024, H = 768;

int WrapY(int y) {
  return ((y % H) + H) % H;
}

// Planet surface: a tiling height field lit from the upper left, with craters and dry riverbeds.
Img PlanetSurface() {
  const int per = 4;
  float s = per / float(H);
  std::vector<float> height(size_t(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float u = x * s, v = y * s;
      float h = Fbm2(u, v, 7, 700, 0, per) * 0.8f +
                Ridged2(u * 0.75f + 5, v * 0.75f, 5, 710, 0, per * 3 / 4) * 0.45f;
      height[size_t(y) * W + x] = h;
    }
  // craters at wrapped positions
  Rng rng(77);
  for (int c = 0; c < 60; ++c) {
    float cx = rng.R(0, W), cy = rng.R(0, H), r = std::pow(rng.F(), 2.5f) * 55 + 6;
    for (int y = int(cy - r * 1.5f); y <= int(cy + r * 1.5f); ++y)
      for (int x = std::max(0, int(cx - r * 1.5f)); x <= std::min(W - 1, int(cx + r * 1.5f)); ++x) {
        float d = std::hypot(x - cx, y - cy) / r;
        float dh = d < 1 ? (d * d - 1) * 0.35f : (d < 1.5f ? (1.5f - d) / 0.5f * 0.12f * (1 - (d - 1)) : 0);
        height[size_t(WrapY(y)) * W + x] += dh * r / 60;
      }
  }
  Img img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float h = height[size_t(y) * W + x];
      float hx = height[size_t(y) * W + std::min(W - 1, x + 1)] - height[size_t(y) * W + std::max(0, x - 1)];
      float hy = height[size_t(WrapY(y + 1)) * W + x] - height[size_t(WrapY(y - 1)) * W + x];
      V3 n = Norm({-hx * 18, hy * 18, 1});
      float light = std::max(0.0f, Dot(n, Norm({-0.6f, 0.5f, 0.6f})));
      float t = Clamp01(h * 0.9f + 0.5f);
      Col sand = Mix(Rgb(70, 40, 30), Rgb(150, 95, 60), t);
      sand = Mix(sand, Rgb(190, 160, 120), Smooth(0.75f, 0.95f, t));
      float grain = 0.9f + 0.1f * HashF(x, y, 5);
      Col c = sand * (0.25f + 0.85f * light) * grain;
      img.Set(x, y, c * 0.8f, 1);
    }
  return img;
}

// Asteroid belt: dust backdrop with rendered rocks, wrapped vertically.
Img AsteroidBelt() {
  Img img = SpaceBackdrop(W, H, 300, 0.5f, 0.45f);
  Rng rng(303);
  for (int i = 0; i < 34; ++i) {
    int size = int(16 + std::pow(rng.F(), 2.0f) * 110);
    Model md = ModelAsteroid(900 + i, 20);
    Camera cam;
    cam.tumbleDeg = rng.R(0, 360);
    cam.spinDeg = rng.R(0, 360);
    cam.scale = size * 0.45f / 23.0f;
    cam.cx = cam.cy = size / 2.0f;
    cam.ss = 2;
    cam.outline = 0;
    cam.ambientTop = {0.06f, 0.06f, 0.08f};
    Img rock = RenderMesh(md.mesh, md.mats, cam, size, size);
    float dim = 0.35f + 0.5f * (size / 126.0f);  // small rocks are far away
    int px = int(rng.R(-20, W - size + 20)), py = int(rng.R(0, H));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int dx = px + x, dy = WrapY(py + y);
        if (dx < 0 || dx >= W) continue;
        const float* s = rock.at(x, y);
        if (s[3] <= 0) continue;
        float* d = img.at(dx, dy);
        for (int c = 0; c < 3; ++c) d[c] = d[c] * (1 - s[3]) + s[c] * dim;
      }
  }
  return img;
}

// Station hull: plates on a 64-unit grid (768 = 12 plates), trenches, pipes and lamps.
Img StationHull() {
  Img img(W, H);
  const int P = 64;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int px = x / P, py = y / P;
      float fx = float(x % P), fy = float(y % P);
      float tone = 0.75f + 0.25f * HashF(px, py, 1);
      float grime = 0.85f + 0.15f * Fbm2(x / 96.0f, y / 96.0f, 4, 811, 0, H / 96);
      float seam = std::min({fx, fy, P - 1 - fx, P - 1 - fy});
      float edge = Smooth(0.0f, 2.5f, seam);
      float bevel = (fx < 3 || fy < 3) ? 1.15f : ((fx > P - 4 || fy > P - 4) ? 0.7f : 1.0f);
      Col base = Mix(Rgb(70, 76, 86), Rgb(95, 100, 108), HashF(px, py, 2));
      Col c = base * (tone * grime * bevel) * (0.35f + 0.65f * edge);
      // rivets at the plate corners
      for (int k = 0; k < 4; ++k) {
        float rx = (k % 2) ? P - 6.0f : 6.0f, ry = (k / 2) ? P - 6.0f : 6.0f;
        float d = std::hypot(fx - rx, fy - ry);
        if (d < 2.2f) c = c * (1.3f - d * 0.2f);
      }
      img.Set(x, y, c, 1);
    }
  // trenches with pipes along them, and hazard stripes on some plates
  const int trench[] = {160, 544, 864};
  for (int tx : trench)
    for (int y = 0; y < H; ++y)
      for (int x = tx - 28; x < tx + 28; ++x) {
        float u = (x - tx) / 28.0f;
        float depth = 0.25f + 0.15f * std::fabs(u);
        Col c = Rgb(40, 44, 52) * depth * 2.2f;
        for (int p = -1; p <= 1; ++p) {
          float pu = std::fabs(u - p * 0.55f) / 0.18f;
          if (pu < 1)
            c = Rgb(120, 110, 95) * (0.35f + 0.75f * std::sqrt(1 - pu * pu) * (p == 0 ? 1.0f : 0.8f));
        }
        if (y % 128 < 6 && std::fabs(u) < 0.95f) c = Rgb(60, 62, 70);
        img.Set(x, y, c, 1);
      }
  for (int py = 0; py < H / P; ++py)
    for (int px = 0; px < W / P; ++px) {
      if (HashF(px, py, 9) > 0.08f) continue;
      for (int y = py * P + 8; y < py * P + P - 8; ++y)
        for (int x = px * P + 8; x < px * P + P - 8; ++x) {
          bool stripe = ((x + y) / 10) % 2 == 0;
          img.Set(x, y, stripe ? Rgb(170, 140, 30) * 0.75f : Rgb(30, 30, 32), 1);
        }
    }
  // lamps: small warm and cold lights with a glow
  Rng rng(909);
  for (int i = 0; i < 40; ++i) {
    // One draw per statement: the operands of + may be evaluated in either order.
    int column = rng.I(W / P);
    int inset = rng.I(2) ? 6 : P - 6;
    float x = float(column * P + inset), y = float(rng.I(H / P) * P + P / 2);
    Col c = rng.I(3) == 0 ? Col{1.0f, 0.5f, 0.2f} : Col{0.4f, 0.8f, 1.0f};
    for (int k = -1; k <= 1; ++k) {
      float yy = y + k * H;
      AddGlow(img, x, yy, 14, c * 0.5f, 2.0f);
      AddGauss(img, x, yy, 1.5f, c * 1.5f);
    }
  }
  return img;
}

// Additive layers on black.
Img DustLayer() {
  Img img(W, H);
  Rng rng(1234);
  for (int i = 0; i < 900; ++i) {
    float x = rng.R(0, W), y = rng.R(0, H), b = std::pow(rng.F(), 2.0f);
    float len = 1 + b * 6;
    for (int k = -1; k <= 1; ++k)
      AddLine(img, x, y + k * H, x, y + k * H + len, 1.2f, Col{0.55f, 0.6f, 0.75f} * (0.15f + b * 0.6f),
              1.2f);
  }
  const int per = 5;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float n = Fbm2(x * per / float(H), y * per / float(H), 5, 1300, 0, per);
      img.Add(x, y, Col{0.12f, 0.1f, 0.16f} * Smooth(0.1f, 0.7f, n));
    }
  return img;
}

Img CloudLayer(int seed, Col tint, float cover, float scale) {
  Img img(W, H);
  const int per = int(3 * scale);
  float s = per / float(H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float u = x * s, v = y * s;
      float warp = Fbm2(u + 7, v, 3, seed + 5, 0, per) * 0.8f;
      float n = Fbm2(u + warp, v + warp, 6, seed, 0, per);
      float c = Smooth(cover, cover + 0.45f, n);
      float lit = Clamp01(0.6f + (n - Fbm2(u + warp + 0.05f, v + warp + 0.05f, 6, seed, 0, per)) * 12);
      img.Set(x, y, tint * (c * (0.55f + 0.45f * lit)), 1);
    }
  return img;
}

Img Preview(const Img& bg, const Model* hero, int size) {
  Img img = Resize(bg, 160, 120);
  if (hero) {
    Img t = RenderEnemy(*hero, size, 0, 0, 1.0f);
    int ox = 80 - size / 2, oy = 60 - size / 2;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float* s = t.at(x, y);
        if (s[3] <= 0 || x + ox < 0 || y + oy < 0 || x + ox >= 160 || y + oy >= 120) continue;
        float* d = img.at(x + ox, y + oy);
        for (int c = 0; c < 3; ++c) d[c] = d[c] * (1 - s[3]) + s[c];
      }
  }
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      if (x < 2 || y < 2 || x > 157 || y > 117) img.Set(x, y, Col{0.4f, 0.8f, 1.0f}, 1);
  return img;
}

}  // namespace

Img TacticalBackdrop(const Img& area) {
  Img img = Resize(area, 640, 480);
  for (size_t i = 0; i < img.px.size(); i += 4)
    for (int c = 0; c < 3; ++c) img.px[i + c] = img.px[i + c] * 0.55f + (c == 2 ? 0.03f : 0.0f);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      float gx = std::min(x % 40, 40 - x % 40), gy = std::min(y % 40, 40 - y % 40);
      float g = std::exp(-std::min(gx, gy) * 1.2f) * 0.12f;
      float scan = (y % 3 == 0) ? 0.03f : 0.0f;
      img.Add(x, y, Col{0.2f, 0.55f, 0.8f} * g + Col{0.1f, 0.2f, 0.3f} * scan);
    }
  return img;
}

void TacticalFrame(Img& img, int number) {
  AddLine(img, 20, 20, 160, 20, 2, Col{0.4f, 0.8f, 1.0f} * 0.8f);
  AddLine(img, 20, 20, 20, 60, 2, Col{0.4f, 0.8f, 1.0f} * 0.8f);
  AddLine(img, 620, 460, 480, 460, 2, Col{0.4f, 0.8f, 1.0f} * 0.8f);
  AddLine(img, 620, 460, 620, 420, 2, Col{0.4f, 0.8f, 1.0f} * 0.8f);
  Img label = TextMask("einsatz " + std::to_string(number), 640, 480, 34, 34, 3.4f, 3.2f, 2.6f);
  for (size_t i = 0; i < label.px.size(); i += 4) {
    float a = label.px[i + 3];
    img.px[i] += a * 0.4f, img.px[i + 1] += a * 0.8f, img.px[i + 2] += a * 1.0f;
  }
}

void GenerateBackgrounds() {
  Img nebula = SpaceBackdrop(W, H, 11, 0.1f, 1.1f);
  Img planet = PlanetSurface();
  Img belt = AsteroidBelt();
  Img station = StationHull();
  SaveTexture("Gfx/bg_nebel.jpg", nebula, 1, Key::Magenta, "backgrounds");
  SaveTexture("Gfx/bg_planet.jpg", planet, 1, Key::Magenta, "backgrounds");
  SaveTexture("Gfx/bg_asteroiden.jpg", belt, 1, Key::Magenta, "backgrounds");
  SaveTexture("Gfx/bg_station.jpg", station, 1, Key::Magenta, "backgrounds");
  SaveTexture("Gfx/staub.jpg", DustLayer(), 1, Key::Magenta, "layers");
  SaveTexture("Gfx/wolken.jpg", CloudLayer(1500, {0.85f, 0.8f, 0.75f}, 0.05f, 1.0f), 1, Key::Magenta,
              "layers");
  SaveTexture("Gfx/dunst.jpg", CloudLayer(1600, {0.25f, 0.45f, 0.6f}, -0.2f, 0.67f), 1, Key::Magenta,
              "layers");

  Model fighter = ModelFighter(), gunship = ModelGunship(), cruiser = ModelCruiserBoss(),
        fortress = ModelFortressBoss();
  SaveTexture("Gfx/vorschau1.jpg", Preview(nebula, &fighter, 64), 1, Key::Magenta, "previews");
  SaveTexture("Gfx/vorschau2.jpg", Preview(planet, &gunship, 80), 1, Key::Magenta, "previews");
  SaveTexture("Gfx/vorschau3.jpg", Preview(belt, &cruiser, 100), 1, Key::Magenta, "previews");
  SaveTexture("Gfx/vorschau4.jpg", Preview(station, &fortress, 110), 1, Key::Magenta, "previews");
}
