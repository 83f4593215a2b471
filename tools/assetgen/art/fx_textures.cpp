// Effect textures, all additive art on pure black unless a colour key is named. Brightness is
// kept near-neutral where the game tints a texture with a vertex colour.
#include "art/fx_textures.h"

#include <algorithm>
#include <cmath>

#include "gfx/io.h"
#include "gfx/noise.h"

namespace {

// Paints the effect pictures from formulas and saves them under Data and Gfx. Paint turns a
// function of centred coordinates into an image; Glow, Explosion, ShockExplosion and Flash wrap
// it, and GenerateEffectTextures calls them beside its own one-off formulas. Sums of falloffs can
// pass 1, so many images go through ToneMap before SaveTexture. Animations are painted frame by
// frame, joined by Strip and saved with a matching frame count. Noise and random seeds are fixed,
// so a rerun gives the same art.
const float kPi = 3.14159265f;

// Per-pixel painter over a square frame; f gets coordinates centred on 0 and scaled to -1..1.
template <typename F>
Img Paint(int w, int h, F f) {
  Img img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sampling at pixel centres keeps the range symmetric and short of the ends: with w = 64, u
      // runs from -0.984 to 0.984. Both axes span -1..1 whatever the frame's shape, so a circle in
      // u, v becomes an ellipse when w and h differ.
      float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h * 2 - 1;
      img.Set(x, y, f(u, v), 1);
    }
  return img;
}

// Falls to exactly zero at r = 1 so the quad's edge never shows.
float EdgeFade(float r) {
  return Clamp01((1 - r) / 0.25f);
}

Col Fire(float t) {
  // temperature 0..1.3 to colour: smoky dark red, orange, yellow, white
  Col c = Mix(Col{0, 0, 0}, Col{0.55f, 0.12f, 0.04f}, Clamp01(t / 0.25f));
  // Each blend is complete before the next one starts, so only two colours mix at a time. At t =
  // 0.375 the first is full and this one is half way, giving (0.775, 0.285, 0.07). Above 1.05 the
  // colour stays near-white.
  c = Mix(c, Col{1.0f, 0.45f, 0.1f}, Clamp01((t - 0.25f) / 0.25f));
  c = Mix(c, Col{1.0f, 0.85f, 0.45f}, Clamp01((t - 0.5f) / 0.25f));
  return Mix(c, Col{1.0f, 1.0f, 0.95f}, Clamp01((t - 0.75f) / 0.3f));
}

Img Glow(int size, float power, float core) {
  return Paint(size, size, [&](float u, float v) {
    float r = std::hypot(u, v);
    float g = std::pow(Clamp01(1 - r), power) + core * std::exp(-r * r * 60);
    return Col{g, g, g} * EdgeFade(r);
  });
}

Img Explosion(int size, int frame, int frames, int seed) {
  // frames must be at least 2, as the last frame is mapped to t = 1 by dividing by frames - 1.
  float t = frame / float(frames - 1);
  float radius = 0.22f + 0.6f * (1 - std::pow(1 - t, 2.0f));
  Img img = Paint(size, size, [&](float u, float v) {
    float r = std::hypot(u, v);
    float n = Fbm3(u * 2.6f + 10, v * 2.6f, t * 1.8f, 5, seed);
    float n2 = Fbm3(u * 6 + 3, v * 6, t * 3, 3, seed + 5);
    float rr = r / radius + n * 0.45f;
    float body = Smooth(1.05f, 0.55f, rr);
    // hot core early, a shell of flame, smoke late
    float heat = body * (1.25f - rr * 0.55f) * (1.15f - t * 0.95f) + n2 * 0.12f * body;
    // Without noise, the centre starts at heat 1.25 * 1.15 = 1.44, past the white end of Fire, and
    // finishes at 1.25 * 0.2 = 0.25, dark red.
    Col c = Fire(std::max(0.0f, heat));
    float smoke = body * Smooth(0.3f, 1.0f, t) * (0.18f + 0.1f * n2);
    c = c * (1 - Smooth(0.55f, 1.0f, t) * 0.7f) + Col{smoke, smoke * 0.95f, smoke * 0.9f};
    return c * EdgeFade(r);
  });
  // a flash of sparks in the first frames
  if (t < 0.45f) {
    // Seeding without the frame number gives each frame the same 14 directions and lengths, so the
    // sparks travel outwards from frame to frame. The draws come before the skip below, which
    // keeps the sequence in step.
    Rng rng(uint64_t(seed) * 7 + 3);
    for (int i = 0; i < 14; ++i) {
      float a = rng.R(0, 2 * kPi), l0 = rng.R(0.2f, 0.45f), l1 = l0 + rng.R(0.1f, 0.3f);
      float k = (0.45f - t) / 0.45f;
      float d0 = (l0 + t * 0.6f) * size / 2, d1 = (l1 + t * 0.8f) * size / 2;
      // These lines are added after EdgeFade has been applied, so their ends are held inside the
      // frame here; for size 128 that is 58.9 of 64 pixels. A start beyond the held end leaves
      // nothing to draw.
      if (d1 > size * 0.46f) d1 = size * 0.46f;
      if (d0 >= d1) continue;
      AddLine(img, size / 2 + std::cos(a) * d0, size / 2 + std::sin(a) * d0, size / 2 + std::cos(a) * d1,
              size / 2 + std::sin(a) * d1, 1.2f, Col{1, 0.85f, 0.55f} * k, 1.5f);
    }
  }
  return img;
}

Img ShockExplosion(int size, int frame, int frames) {
  float t = frame / float(frames - 1);
  float ring = 0.15f + 0.7f * std::sqrt(t);
  Img img = Paint(size, size, [&](float u, float v) {
    float r = std::hypot(u, v), a = std::atan2(v, u);
    // Sampling the noise on a circle through cos and sin avoids a seam where the angle jumps from
    // pi to -pi.
    float n = Fbm2(std::cos(a) * 3 + 5, std::sin(a) * 3 + t * 4, 4, 71);
    float band = std::exp(-std::pow((r - ring - n * 0.06f) / (0.05f + 0.05f * t), 2.0f));
    float core = std::exp(-r * r / (0.02f + 0.1f * t)) * (1.2f - t);
    float inner = Smooth(ring, 0.0f, r) * 0.25f * (1 - t);
    float k = (1 - t * 0.8f);
    Col c = Col{0.45f, 0.75f, 1.0f} * (band * 1.1f * k + inner) + Col{0.9f, 0.97f, 1.0f} * core;
    return c * EdgeFade(r);
  });
  // crackling arcs
  Rng rng(uint64_t(frame) * 13 + 5);
  // Seeding by frame makes the arcs jump about between frames, unlike the sparks in Explosion.
  // Their number drops from 10 in the first frame to 2 in the last.
  int arcs = int(8 * (1 - t)) + 2;
  for (int i = 0; i < arcs; ++i) {
    float a = rng.R(0, 2 * kPi), len = ring * size / 2 * rng.R(0.6f, 1.0f);
    float x = size / 2.0f, y = size / 2.0f;
    int steps = 6;
    for (int s = 0; s < steps; ++s) {
      float aa = a + rng.R(-0.6f, 0.6f);
      float nx = x + std::cos(aa) * len / steps, ny = y + std::sin(aa) * len / steps;
      AddLine(img, x, y, nx, ny, 1.0f, Col{0.6f, 0.85f, 1.0f} * (1.1f - t), 1.5f);
      x = nx, y = ny;
    }
  }
  return img;
}

Img Flash(int size) {
  Img img = Paint(size, size, [&](float u, float v) {
    float r = std::hypot(u, v), a = std::atan2(v, u);
    // The high powers leave thin spikes: four strong ones along the axes and four weaker ones 22.5
    // degrees off them.
    float rays = std::pow(std::fabs(std::cos(a * 2)), 40.0f) * 0.9f +
                 std::pow(std::fabs(std::cos(a * 2 + kPi / 4)), 60.0f) * 0.4f;
    float g = std::exp(-r * r * 30) * 1.4f + std::exp(-r * 4) * 0.35f + rays * std::exp(-r * 3.2f);
    return Col{g, g, g * 1.02f} * EdgeFade(r);
  });
  ToneMap(img, 1.3f);
  return img;
}

}  // namespace

void GenerateEffectTextures() {
  const std::string g = "effects";
  // dot.bmp: the star and fade texel, plain white
  Img dot(4, 4);
  dot.Fill({1, 1, 1});
  SaveTexture("Data/dot.bmp", dot, 1, Key::None, g);

  Img glow = Glow(64, 2.4f, 0.5f);
  ToneMap(glow, 1.6f);
  SaveTexture("Data/glow.jpg", glow, 1, Key::Black, g);
  Img glow1 = Paint(128, 128, [](float u, float v) {
    float r = std::hypot(u, v);
    // Subtracting the value at r = 1, about 0.0067, brings the curve itself to zero there; past it
    // EdgeFade cancels the negative part.
    float g = std::exp(-r * r * 5.0f) - std::exp(-5.0f);
    return Col{g, g, g} * 1.05f * EdgeFade(r);
  });
  SaveTexture("Data/glow1.jpg", glow1, 1, Key::Black, g);

  // light.jpg: the intro's turning flash
  Img light = Paint(256, 256, [](float u, float v) {
    float r = std::hypot(u, v), a = std::atan2(v, u);
    float rays = 0;
    // Whole multipliers 3, 5 and 7 give 6, 10 and 14 rays and close without a seam where the angle
    // wraps. Later sets are thinner and weaker, and adding k turns them against the first.
    for (int k = 0; k < 3; ++k)
      rays += std::pow(std::fabs(std::cos(a * (3 + k * 2) + k)), 30.0f + k * 20) * (0.8f - k * 0.2f);
    float g = std::exp(-r * r * 40) * 1.5f + std::exp(-r * 5) * 0.5f + rays * std::exp(-r * 2.6f) * 0.9f;
    return Col{g * 0.95f, g * 0.98f, g} * EdgeFade(r);
  });
  ToneMap(light, 1.2f);
  SaveTexture("Data/light.jpg", light, 1, Key::None, g);

  // flares.jpg: glow, streak (an eight-point star when drawn twice), halo
  std::vector<Img> fl;
  fl.push_back(Glow(128, 3.0f, 0.8f));
  fl.push_back(Paint(128, 128, [](float u, float v) {
    float r = std::hypot(u, v);
    float sx = std::exp(-std::fabs(v) * 40) * std::pow(Clamp01(1 - std::fabs(u)), 1.5f);
    float sy = std::exp(-std::fabs(u) * 40) * std::pow(Clamp01(1 - std::fabs(v)), 1.5f);
    float g = (sx + sy) * 0.9f + std::exp(-r * r * 80) * 0.8f;
    return Col{g, g, g} * EdgeFade(r * 0.9f);
  }));
  fl.push_back(Paint(128, 128, [](float u, float v) {
    float r = std::hypot(u, v);
    float ring = std::exp(-std::pow((r - 0.72f) / 0.07f, 2.0f)) * 0.55f +
                 std::exp(-std::pow((r - 0.5f) / 0.2f, 2.0f)) * 0.12f;
    return Col{ring * 0.9f, ring * 0.95f, ring} * EdgeFade(r);
  }));
  for (auto& f : fl) ToneMap(f, 1.4f);
  SaveTexture("Data/flares.jpg", Strip(fl), 3, Key::Black, g);

  // flares1.jpg: lens elements: soft hexagonal aperture, disc with a bright rim, thin ring
  std::vector<Img> fe;
  fe.push_back(Paint(128, 128, [](float u, float v) {
    float a = std::atan2(v, u), r = std::hypot(u, v);
    float sector = kPi / 3;
    // Folding the angle into one 60 degree sector makes hex the distance towards the nearest side,
    // so the edge at 0.8 is straight. Adding a full turn keeps fmod's input positive without
    // shifting the pattern. The corners, 30 degrees off, lie at r = 0.8 / 0.866 = 0.92.
    float hex = r * std::cos(std::fmod(a + kPi * 2 + sector / 2, sector) - sector / 2);
    float g = Smooth(0.8f, 0.7f, hex) * (0.35f + 0.25f * hex);
    return Col{g, g, g} * EdgeFade(r);
  }));
  fe.push_back(Paint(128, 128, [](float u, float v) {
    float r = std::hypot(u, v);
    float g = Smooth(0.8f, 0.74f, r) * (0.18f + 0.5f * std::pow(r / 0.8f, 6.0f));
    return Col{g, g, g} * EdgeFade(r);
  }));
  fe.push_back(Paint(128, 128, [](float u, float v) {
    float r = std::hypot(u, v);
    float g = std::exp(-std::pow((r - 0.75f) / 0.04f, 2.0f)) * 0.7f;
    return Col{g, g, g} * EdgeFade(r);
  }));
  SaveTexture("Data/flares1.jpg", Strip(fe), 3, Key::Black, g);

  // spark.jpg: head near the right end, a tapering tail to the left
  Img spark = Paint(64, 22, [](float u, float v) {
    float x = (u + 1) / 2;  // 0 left .. 1 right
    float head = 0.93f;
    // Rises along the tail to 1 at the head, then drops to 0 in the last 0.07: x = 0.465, half way
    // to the head, gives 0.22.
    float along = x < head ? std::pow(x / head, 2.2f) : Clamp01(1 - (x - head) / 0.07f);
    float width = 0.12f + 0.3f * along;
    float g = along * std::exp(-v * v / (width * width)) * 1.4f;
    return Col{g, g, g};
  });
  ToneMap(spark, 1.6f);
  SaveTexture("Data/spark.jpg", spark, 1, Key::Black, g);

  // shockw.jpg: turbulent ring with a faint inner wash
  Img shock = Paint(256, 256, [](float u, float v) {
    float r = std::hypot(u, v), a = std::atan2(v, u);
    float n = Fbm2(std::cos(a) * 4 + 9, std::sin(a) * 4, 4, 33);
    float ring = std::exp(-std::pow((r - 0.86f) / (0.05f + 0.02f * n), 2.0f)) * (0.85f + 0.3f * n);
    float wash = Smooth(0.9f, 0.2f, r) * 0.12f * Smooth(0.0f, 0.8f, r);
    float g = ring + wash;
    return Col{g, g, g} * EdgeFade(r);
  });
  ToneMap(shock, 1.5f);
  SaveTexture("Data/shockw.jpg", shock, 1, Key::Black, g);

  // bullet.jpg: the tinted bolt (drawn 5 x 24): a white-hot core in a soft capsule
  Img bullet = Paint(16, 64, [](float u, float v) {
    // Zero over the middle 60 percent, then 0..1 towards each end, so d measures from a line
    // instead of a point and the glow becomes a capsule.
    float dy = std::max(0.0f, std::fabs(v) - 0.6f) / 0.4f;
    float d = std::hypot(u, dy);
    float g = std::exp(-d * d * 5) * 0.9f + std::exp(-d * d * 40) * 0.8f;
    return Col{g, g, g};
  });
  ToneMap(bullet, 1.7f);
  SaveTexture("Data/bullet.jpg", bullet, 1, Key::None, g);

  // bullet1.jpg: plasma ball with spiral arms (turned while it flies)
  Img plasma = Paint(64, 64, [](float u, float v) {
    float r = std::hypot(u, v), a = std::atan2(v, u);
    float arms = std::pow(0.5f + 0.5f * std::cos(a * 3 + r * 9), 4.0f) * Smooth(0.95f, 0.2f, r);
    float g = std::exp(-r * r * 12) * 1.3f + arms * 0.7f + std::exp(-r * r * 3) * 0.25f;
    return Col{g, g, g} * EdgeFade(r);
  });
  ToneMap(plasma, 1.4f);
  SaveTexture("Data/bullet1.jpg", plasma, 1, Key::Black, g);

  // bullet2.jpg: heavy bolt, head at the top tenth, trail downwards (drawn white)
  Img bolt = Paint(32, 128, [](float u, float v) {
    float y = (v + 1) / 2;  // 0 top .. 1 bottom
    float headD = std::hypot(u * 1.2f, (y - 0.1f) * 4.5f);
    float trail = y > 0.1f ? std::pow(1 - (y - 0.1f) / 0.9f, 1.6f) : 0.0f;
    float tw = 0.15f + 0.35f * trail;
    float g = std::exp(-headD * headD * 3) * 1.3f + trail * std::exp(-u * u / (tw * tw)) * 0.8f;
    Col c = Mix(Col{0.75f, 1.0f, 0.1f}, Col{1, 1, 0.9f}, Clamp01(g - 0.6f));
    return c * g;
  });
  ToneMap(bolt, 1.3f);
  SaveTexture("Data/bullet2.jpg", bolt, 1, Key::Black, g);

  // bullet3.jpg: weapon level 4: a golden spinning orb, 6 frames
  std::vector<Img> orb;
  for (int f = 0; f < 6; ++f)
    orb.push_back(Paint(32, 32, [&](float u, float v) {
      float r = std::hypot(u, v), a = std::atan2(v, u) + f * kPi / 9;
      float blades = std::pow(0.5f + 0.5f * std::cos(a * 4 - r * 5), 3.0f) * Smooth(0.95f, 0.3f, r);
      float g = std::exp(-r * r * 9) * 1.2f + blades * 0.8f;
      return Col{1.0f, 0.86f, 0.35f} * g * EdgeFade(r);
    }));
  for (auto& o : orb) ToneMap(o, 1.5f);
  SaveTexture("Data/bullet3.jpg", Strip(orb), 6, Key::Black, g);

  // explo.jpg: 18 frames, drawn additively: black is as good as the magenta key here
  std::vector<Img> ex;
  // The loop bound, the count given to Explosion and the one given to SaveTexture must agree: f =
  // 17 of 18 is what reaches t = 1. The one seed ties the frames into a single blast.
  for (int f = 0; f < 18; ++f) ex.push_back(Explosion(128, f, 18, 5));
  SaveTexture("Gfx/explo.jpg", Strip(ex), 18, Key::Magenta, "explosions");
  std::vector<Img> sx;
  for (int f = 0; f < 20; ++f) sx.push_back(ShockExplosion(128, f, 20));
  for (auto& s : sx) ToneMap(s, 1.3f);
  SaveTexture("Gfx/shockexplo.jpg", Strip(sx), 20, Key::Black, "explosions");

  SaveTexture("Data/flash.jpg", Flash(64), 1, Key::Black, g);

  // decal.jpg: subtracted from the ground: a ragged scorch mark
  Img decal = Paint(64, 64, [](float u, float v) {
    float r = std::hypot(u, v);
    float n = Fbm2(u * 3 + 4, v * 3, 4, 91);
    float g = Smooth(0.9f, 0.2f, r + n * 0.35f) * (0.75f + 0.25f * n);
    return Col{g, g, g} * EdgeFade(r);
  });
  SaveTexture("Data/decal.jpg", decal, 1, Key::Black, g);

  // fire.jpg: a flame tongue (drawn tinted and flipped by the setup screen)
  Img fire = Paint(64, 64, [](float u, float v) {
    float y = (v + 1) / 2;
    float n = Fbm2(u * 3, y * 3 - 1, 4, 17);
    float width = 0.55f * std::pow(y, 0.7f) + 0.05f;
    // The noise bends the flame sideways in proportion to 1 - y, so the tip at the top sways most
    // and the base stays put. The width goes from 0.05 at the top to 0.6 at the bottom.
    float body = Smooth(width, width * 0.3f, std::fabs(u + n * 0.15f * (1 - y)));
    float heat = body * y * (1.1f + 0.3f * n);
    return Fire(heat * 1.1f) * Smooth(1.0f, 0.85f, y);
  });
  SaveTexture("Data/fire.jpg", fire, 1, Key::Black, g);

  // heart.bmp: green key
  Img heart(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float cov = 0;
      Col c;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          float u = (x + (i + 0.5f) / 4 - 32) / 26, v = -(y + (j + 0.5f) / 4 - 30) / 26;
          float q = u * u + v * v - 1;
          bool in = q * q * q - u * u * v * v * v * 1.2f < 0;
          if (!in) continue;
          cov += 1 / 16.0f;
          float shade = 0.65f + 0.35f * Clamp01(v * 0.8f + 0.4f) +
                        0.5f * std::exp(-((u + 0.35f) * (u + 0.35f) + (v - 0.3f) * (v - 0.3f)) * 18);
          // Colour is summed only over samples inside the heart, so it is already weighted by
          // coverage: 8 of 16 samples inside give cov 0.5 and half the colour.
          c = c + Col{1.0f, 0.25f, 0.35f} * (shade / 16.0f);
        }
      heart.Set(x, y, c, cov);
    }
  SaveTexture("Data/heart.bmp", heart, 1, Key::Green, g, true);

  // barrow.jpg: chevron left behind by the green enemy bolts
  Img barrow = Paint(32, 16, [](float u, float v) {
    // d is zero along a V: v = 0.125 in the middle and -0.5 at the sides, so the point is towards
    // the bottom.
    float d = std::fabs(std::fabs(u) * 0.5f + v * 0.8f - 0.1f);
    float g = std::exp(-d * d * 60) * Smooth(1.0f, 0.6f, std::fabs(u));
    return Col{g, g, g};
  });
  SaveTexture("Data/barrow.jpg", barrow, 1, Key::Black, g);
}
