// Art of the later campaign levels: the new enemy sprites, four backgrounds with their upper
// layers, and each level's preview and briefing picture. Backgrounds repeat with the picture
// height: noise uses it as its period and scattered features wrap around.
#include "art/campaign_art.h"

#include <algorithm>
#include <cmath>

#include "art/backgrounds.h"
#include "art/campaign_models.h"
#include "art/enemies.h"
#include "art/title_textures.h"
#include "data/briefings.h"
#include "gfx/io.h"
#include "gfx/noise.h"

namespace {

const int W = 1024, H = 768;
const float kPi = 3.14159265f;
const Col kBlue = {0.4f, 0.8f, 1.0f};

int WrapY(int y) {
  return ((y % H) + H) % H;
}

void SaveSprite(const char* file, const std::vector<Img>& frames) {
  SaveTexture(std::string("Gfx/") + file, Strip(frames), int(frames.size()), Key::Magenta, "campaign_enemies",
              true);
}

// Lays a rendered sprite (premultiplied, coverage in a) over the picture, dimmed by k.
void Over(Img& dst, const Img& src, int ox, int oy, float k = 1.0f, bool wrapY = false) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      int dx = x + ox, dy = y + oy;
      if (wrapY) dy = WrapY(dy);
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      const float* s = src.at(x, y);
      if (s[3] <= 0) continue;
      float* d = dst.at(dx, dy);
      for (int c = 0; c < 3; ++c) d[c] = d[c] * (1 - s[3]) + s[c] * k;
    }
}

// A straight girder of two lit rails with diagonal braces, painted along y (wraps vertically).
void Girder(Img& img, float x, float width, Col c) {
  for (int k = -1; k <= 1; ++k) {
    float y0 = float(k * H);
    for (float side : {-0.5f, 0.5f}) {
      PaintLine(img, x + side * width, y0, x + side * width, y0 + H, 5.0f, c * 0.6f);
      PaintLine(img, x + side * width - 1, y0, x + side * width - 1, y0 + H, 1.6f, c * 1.3f);
    }
    for (int y = 0; y < H; y += 48) {
      PaintLine(img, x - width / 2, y0 + y, x + width / 2, y0 + y + 24, 2.4f, c * 0.85f);
      PaintLine(img, x + width / 2, y0 + y + 24, x - width / 2, y0 + y + 48, 2.4f, c * 0.85f);
    }
  }
}

// Shipyard of Orsk: two slipways of riveted plates, each carrying a hull in its ribs, between
// lattice cranes, over a dim orange nebula; work lamps and welding flashes.
Img Shipyard() {
  Img img = SpaceBackdrop(W, H, 520, 0.55f, 0.45f);
  const float slip[2] = {270, 740};
  for (float cx : slip) {
    for (int y = 0; y < H; ++y)
      for (int x = int(cx) - 150; x < int(cx) + 150; ++x) {
        float fx = float(x - cx + 150), fy = float(y % 96);
        float seam = std::min({fx, 300 - fx, fy, 96 - fy});
        float edge = Smooth(0.0f, 3.0f, seam);
        float tone = 0.7f + 0.3f * HashF(int(fx) / 100, y / 96, 31) + 0.1f * HashF(x, y, 32);
        float rail = std::fabs(fx - 150) > 138 ? 1.4f : 1.0f;
        img.Set(x, y, Rgb(62, 60, 58) * tone * (0.4f + 0.6f * edge) * rail, 1);
      }
    // the hull on the slipway: a keel and ribs whose width follows a long wave, so it repeats
    for (int r = 0; r < H / 16; ++r) {
      float y = r * 16.0f, half = 95 + 25 * std::sin(y * 2 * kPi / H + cx);
      for (int k = -1; k <= 1; ++k) {
        float yy = y + k * H;
        PaintLine(img, cx - half, yy, cx + half, yy, 4.0f, Rgb(120, 100, 80) * 0.75f);
        PaintLine(img, cx - half, yy - 1.5f, cx + half, yy - 1.5f, 1.2f, Rgb(210, 170, 110) * 0.7f);
      }
    }
    for (int k = -1; k <= 1; ++k) {
      PaintLine(img, cx, float(k * H), cx, float(k * H + H), 14, Rgb(70, 62, 56));
      PaintLine(img, cx - 4, float(k * H), cx - 4, float(k * H + H), 2, Rgb(160, 130, 90));
    }
  }
  for (float x : {70.0f, 505.0f, 975.0f}) Girder(img, x, 46, Rgb(90, 84, 74));
  for (int y = 48; y < H; y += 192) {  // crane bridges across the yard
    PaintLine(img, 0, float(y), W, float(y), 10, Rgb(52, 50, 48));
    PaintLine(img, 0, float(y) - 4, W, float(y) - 4, 2, Rgb(150, 125, 90));
    PaintLine(img, 0, float(y) + 4, W, float(y) + 4, 1.5f, Rgb(30, 28, 28));
  }
  Rng rng(5151);
  for (int i = 0; i < 70; ++i) {
    float x = rng.R(0, W), y = rng.R(0, H);
    bool weld = rng.I(5) == 0;
    Col c = weld ? Col{0.6f, 0.9f, 1.0f} : Col{1.0f, 0.62f, 0.25f};
    for (int k = -1; k <= 1; ++k) {
      AddGlow(img, x, y + k * H, weld ? 30.0f : 16.0f, c * (weld ? 0.5f : 0.3f), 2.0f);
      AddGauss(img, x, y + k * H, weld ? 2.2f : 1.3f, c * 1.8f);
    }
  }
  ToneMap(img, 1.05f);
  return img;
}

// The gas giant Hadrun from low orbit: cloud bands sheared by wind, fine streaks along them, and
// storm eyes that wind the bands around themselves.
Img GasGiant() {
  Img img(W, H);
  const int per = 4;
  float s = per / float(H);
  const Col palette[] = {Rgb(226, 208, 170), Rgb(198, 150, 96), Rgb(150, 92, 58), Rgb(206, 176, 130),
                         Rgb(120, 110, 118)};
  struct Eye {
    float x, y, r;
  };
  const Eye eyes[] = {{300, 200, 80}, {780, 520, 55}, {160, 620, 34}};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float u = x * s, v = y * s;
      float ex = 0, ey = 0, eyeCore = 0;
      for (const Eye& e : eyes)
        for (int k = -1; k <= 1; ++k) {
          float dx = x - e.x, dy = y - (e.y + k * H);
          float d = std::hypot(dx, dy) / e.r;
          if (d > 2.2f) continue;
          float a = (2.2f - d) * (2.2f - d) * 0.9f;
          ex += (dx * std::cos(a) - dy * std::sin(a) - dx) * s;
          ey += (dx * std::sin(a) + dy * std::cos(a) - dy) * s;
          eyeCore += std::exp(-d * d * 6);
        }
      float warp = Fbm2(u * 0.8f + 3, v * 0.8f, 4, 6100, 0, per) * 0.35f;
      float lat = (v + ey) + warp + Fbm2((u + ex) * 0.5f, v * 0.5f, 3, 6104, 0, per / 2) * 0.2f;
      float streak = Fbm2((u + ex) * 1.5f, (v + ey) * 12, 5, 6102, 0, per * 12);
      float t = lat * 2.5f + streak * 0.18f;
      t -= std::floor(t);
      float f = t * 5;
      int i0 = int(f) % 5;
      Col c = Mix(palette[i0], palette[(i0 + 1) % 5], Smooth(0.0f, 1.0f, f - std::floor(f)));
      c = c * (0.82f + 0.3f * streak);
      c = Mix(c, Rgb(240, 200, 160), Clamp01(eyeCore) * 0.5f);
      img.Set(x, y, c * 0.6f, 1);
    }
  return img;
}

// The ice moon Velkar: frosted plains of blue ice and snowfields, crevasses with bright lips, and
// a few old craters.
Img IceMoon() {
  Img img(W, H);
  const int per = 4;
  float s = per / float(H);
  std::vector<float> height(size_t(W) * H), crackMap(size_t(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float u = x * s, v = y * s;
      float warp = Fbm2(u + 5, v, 3, 7103, 0, per) * 0.4f;
      // crevasses: zero lines of a stretched noise, broken up where a second noise is low
      float r1 = 1 - std::fabs(Noise2(u * 2 + warp, v * 0.8f, 7100, per * 2, per * 4 / 5));
      float open = Smooth(0.1f, 0.4f, Fbm2(u * 1.2f + 2, v * 1.2f, 3, 7104, 0, per));
      float crack = Smooth(0.985f, 0.998f, r1) * open * 0.85f;
      // the great gorge, winding down the whole picture (the briefing names it)
      float gorge = std::fabs(x - (330 + 60 * std::sin(y * 2 * kPi / H)) + warp * 20);
      crack = std::max(crack, 1 - Smooth(5.0f, 13.0f, gorge));
      float h = Fbm2(u, v, 6, 7101, 0, per) * 0.6f + Ridged2(u * 2, v * 2, 4, 7102, 0, per * 2) * 0.2f;
      height[size_t(y) * W + x] = h - crack * 0.35f;
      crackMap[size_t(y) * W + x] = crack;
    }
  Rng rng(7105);
  for (int c = 0; c < 14; ++c) {
    float cx = rng.R(0, W), cy = rng.R(0, H), r = rng.R(14, 60);
    for (int y = int(cy - r * 1.5f); y <= int(cy + r * 1.5f); ++y)
      for (int x = std::max(0, int(cx - r * 1.5f)); x <= std::min(W - 1, int(cx + r * 1.5f)); ++x) {
        float d = std::hypot(x - cx, y - cy) / r;
        float dh = d < 1 ? (d * d - 1) * 0.3f : (d < 1.5f ? (1.5f - d) * 0.16f : 0);
        height[size_t(WrapY(y)) * W + x] += dh * r / 60;
      }
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      size_t i = size_t(y) * W + x;
      float h = height[i];
      float hx = height[size_t(y) * W + std::min(W - 1, x + 1)] - height[size_t(y) * W + std::max(0, x - 1)];
      float hy = height[size_t(WrapY(y + 1)) * W + x] - height[size_t(WrapY(y - 1)) * W + x];
      float nx = -hx * 14, ny = hy * 14, nz = 1;
      float light =
          std::max(0.0f, (-0.5f * nx + 0.55f * ny + 0.67f * nz) / std::sqrt(nx * nx + ny * ny + nz * nz));
      float snow = Smooth(0.05f, 0.35f, Fbm2(x * s * 0.7f + 11, y * s * 0.7f, 4, 7106, 0, per));
      Col ice = Mix(Rgb(70, 110, 150), Rgb(170, 205, 230), Clamp01(h * 0.8f + 0.5f));
      ice = Mix(ice, Rgb(232, 240, 248), snow * 0.8f);
      ice = Mix(ice, Rgb(12, 28, 52), crackMap[i]);
      float glint = HashF(x, y, 71) > 0.9985f ? 0.5f : 0.0f;
      img.Set(x, y, ice * (0.35f + 0.65f * light) * 0.8f + Col{glint, glint, glint}, 1);
    }
  return img;
}

// Deep space beyond Skorvane: a red emission nebula with the drifting wrecks of the home fleet.
Img DeepSpace() {
  Img img = SpaceBackdrop(W, H, 840, 0.9f, 0.9f);
  for (size_t i = 0; i < img.px.size(); i += 4) {  // pull the colours towards crimson
    float r = img.px[i], g = img.px[i + 1], b = img.px[i + 2];
    img.px[i] = r * 0.9f + g * 0.5f + b * 0.3f;
    img.px[i + 1] = g * 0.45f;
    img.px[i + 2] = b * 0.55f + r * 0.1f;
  }
  Rng rng(8484);
  Model wreck = ModelFreighter(), hull = ModelRaider();
  for (int i = 0; i < 5; ++i) {
    int size = 110 + int(rng.R(0, 60));
    Camera cam;
    cam.spinDeg = rng.R(0, 360);
    cam.tumbleDeg = rng.R(-40, 40);
    cam.scale = size * 0.45f / 60.0f;
    cam.cx = cam.cy = size / 2.0f;
    cam.ss = 2;
    cam.outline = 0;
    cam.lightCol = {0.9f, 0.35f, 0.25f};
    cam.ambientTop = {0.05f, 0.03f, 0.04f};
    Img w = RenderMesh(i % 2 ? hull.mesh : wreck.mesh, i % 2 ? hull.mats : wreck.mats, cam, size, size);
    // y before x keeps the wrecks where they were; one draw per statement, since argument
    // order is the compiler's choice.
    int oy = int(rng.R(0, H));
    int ox = int(rng.R(0, W - size));
    Over(img, w, ox, oy, 0.35f, true);
  }
  return img;
}

// Additive layers on black.
Img DriftLayer(int seed, Col tint, float cover, int per, float stretchY) {
  Img img(W, H);
  float s = per / float(H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float u = x * s, v = y * s;
      float n = Fbm2(u, v * stretchY, 6, seed, 0, int(per * stretchY));
      img.Set(x, y, tint * Smooth(cover, cover + 0.5f, n), 1);
    }
  return img;
}

Img SnowLayer() {
  Img img = DriftLayer(7300, {0.25f, 0.3f, 0.36f}, 0.15f, 3, 1.0f);
  Rng rng(7301);
  for (int i = 0; i < 700; ++i) {
    float x = rng.R(0, W), y = rng.R(0, H), b = std::pow(rng.F(), 1.5f);
    for (int k = -1; k <= 1; ++k) AddGauss(img, x, y + k * H, 0.8f + b * 1.4f, Col{0.7f, 0.8f, 0.9f} * b);
  }
  return img;
}

Img EmberLayer() {
  Img img(W, H);
  Rng rng(8401);
  for (int i = 0; i < 420; ++i) {
    float x = rng.R(0, W), y = rng.R(0, H), b = std::pow(rng.F(), 2.0f);
    Col c = Mix(Col{1.0f, 0.3f, 0.1f}, Col{1.0f, 0.8f, 0.4f}, rng.F()) * (0.2f + b);
    for (int k = -1; k <= 1; ++k) {
      AddLine(img, x, y + k * H, x + 1, y + k * H + 4 + b * 10, 1.3f, c, 1.3f);
      AddGauss(img, x, y + k * H, 2 + b * 3, c * 0.2f);
    }
  }
  return img;
}

// Preview for the level selection: the level's ground with its main threat in front.
Img LevelPreview(const Img& bg, const Model& hero, int size) {
  Img img = Resize(bg, 160, 120);
  Over(img, RenderEnemy(hero, size, 0, 0, 1.0f), 80 - size / 2, 60 - size / 2);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      if (x < 2 || y < 2 || x > 157 || y > 117) img.Set(x, y, kBlue, 1);
  return img;
}

// A tactical screen for the briefing: the area, a grid and scan lines, the targets rendered in
// place, and a reticle at every label's marker so that each label names what it sits on.
struct Target {
  const Model* model;
  int size, x, y;  // centre on the 640 x 480 picture
  float fill;
};

Img BriefingScreen(const Img& area, const std::vector<Target>& targets, int level) {
  Img img = TacticalBackdrop(area);
  for (const Target& t : targets)
    Over(img, RenderEnemy(*t.model, t.size, 0, 0, 1.0f, t.fill), t.x - t.size / 2, t.y - t.size / 2);
  for (const BriefLabel& l : CampaignBriefLabels(level)) {
    for (int k = 0; k < 64; ++k) {
      if ((k / 4) % 2) continue;
      float a = k * 2 * kPi / 64;
      img.Add(int(l.x + std::cos(a) * 16), int(l.y + std::sin(a) * 16), kBlue * 0.8f);
    }
    AddLine(img, l.x - 24, l.y, l.x - 10, l.y, 1.2f, kBlue * 0.7f);
    AddLine(img, l.x, l.y + 10, l.x, l.y + 24, 1.2f, kBlue * 0.7f);
    // a dark plate under the text the game writes right of the marker, so it reads over any hull
    const float x0 = l.x + 4, x1 = l.x + 6 + 10.0f * float(l.text.size()) + 6;
    Darken(img, x0, l.y - 8, x1, l.y + 8, 0.2f);
    AddLine(img, x0, l.y + 8, x1, l.y + 8, 1.2f, kBlue * 0.6f);
  }
  TacticalFrame(img, level);
  return img;
}

void Sprites() {
  {
    Model md = ModelRaider();
    std::vector<Img> f;
    for (int i = 0; i < 4; ++i)
      f.push_back(RenderEnemy(md, 64, std::sin(i * kPi / 2) * 9, 0, i % 2 ? 0.5f : 1.3f));
    SaveSprite("raeuber.bmp", f);
  }
  {
    Model md = ModelFreighter();
    std::vector<Img> f;
    for (int i = 0; i < 4; ++i)
      f.push_back(RenderEnemy(md, 128, std::sin(i * kPi / 2) * 3, 0, 0.6f + 0.25f * (i % 2)));
    SaveSprite("frachter.bmp", f);
  }
  {
    Model md = ModelBunker();
    std::vector<Img> f;
    for (int i = 0; i < 4; ++i) f.push_back(RenderEnemy(md, 72, 0, 0, i < 2 ? 1.3f : 0.3f));
    SaveSprite("bunker.bmp", f);
  }
  {
    Model md = ModelCarrierBoss();
    SaveSprite("traeger.bmp",
               {RenderEnemy(md, 240, 0, 0, 1.3f, 0.48f), RenderEnemy(md, 240, 0, 0, 0.6f, 0.48f)});
  }
  {
    Model md = ModelFlagshipBoss();
    std::vector<Img> f;
    for (int i = 0; i < 4; ++i)
      f.push_back(RenderEnemy(md, 288, 0, 0, 0.5f + 0.35f * (1 + std::cos(i * kPi / 2)), 0.48f));
    SaveSprite("flaggschiff.bmp", f);
  }
}

}  // namespace

void GenerateCampaignArt() {
  Sprites();
  Img yard = Shipyard(), giant = GasGiant(), ice = IceMoon(), deep = DeepSpace();
  SaveTexture("Gfx/bg_werft.jpg", yard, 1, Key::Magenta, "campaign_backgrounds");
  SaveTexture("Gfx/bg_gasriese.jpg", giant, 1, Key::Magenta, "campaign_backgrounds");
  SaveTexture("Gfx/bg_eismond.jpg", ice, 1, Key::Magenta, "campaign_backgrounds");
  SaveTexture("Gfx/bg_tiefraum.jpg", deep, 1, Key::Magenta, "campaign_backgrounds");
  SaveTexture("Gfx/schwaden.jpg", DriftLayer(6200, {0.35f, 0.25f, 0.15f}, 0.0f, 2, 2.0f), 1, Key::Magenta,
              "campaign_layers");
  SaveTexture("Gfx/schnee.jpg", SnowLayer(), 1, Key::Magenta, "campaign_layers");
  SaveTexture("Gfx/glut.jpg", EmberLayer(), 1, Key::Magenta, "campaign_layers");

  Model carrier = ModelCarrierBoss(), freighter = ModelFreighter(), bunker = ModelBunker(),
        flagship = ModelFlagshipBoss(), raider = ModelRaider(), drone = ModelDrone();
  SaveTexture("Gfx/vorschau5.jpg", LevelPreview(giant, freighter, 96), 1, Key::Magenta, "campaign_previews");
  SaveTexture("Gfx/vorschau6.jpg", LevelPreview(yard, carrier, 104), 1, Key::Magenta, "campaign_previews");
  SaveTexture("Gfx/vorschau7.jpg", LevelPreview(ice, bunker, 80), 1, Key::Magenta, "campaign_previews");
  SaveTexture("Gfx/vorschau8.jpg", LevelPreview(deep, flagship, 116), 1, Key::Magenta, "campaign_previews");

  SaveTexture("Gfx/einsatz5.jpg",
              BriefingScreen(giant,
                             {{&freighter, 130, 250, 150, 0.45f},
                              {&freighter, 130, 400, 230, 0.45f},
                              {&freighter, 130, 550, 310, 0.45f},
                              {&raider, 70, 150, 330, 0.45f}},
                             5),
              1, Key::Magenta, "campaign_briefings");
  SaveTexture("Gfx/einsatz6.jpg", BriefingScreen(yard, {{&carrier, 300, 450, 270, 0.47f}}, 6), 1,
              Key::Magenta, "campaign_briefings");
  SaveTexture("Gfx/einsatz7.jpg",
              BriefingScreen(ice,
                             {{&bunker, 110, 150, 170, 0.45f},
                              {&bunker, 110, 330, 120, 0.45f},
                              {&bunker, 110, 500, 190, 0.45f},
                              {&drone, 60, 480, 400, 0.45f}},
                             7),
              1, Key::Magenta, "campaign_briefings");
  SaveTexture("Gfx/einsatz8.jpg",
              BriefingScreen(deep, {{&flagship, 340, 430, 270, 0.47f}, {&raider, 70, 110, 360, 0.45f}}, 8), 1,
              Key::Magenta, "campaign_briefings");
}
