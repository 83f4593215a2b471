// Hash-based gradient noise with optional periods, fractal sums and a seeded generator.
#include "gfx/noise.h"

#include <cmath>

// Produces repeatable noise by hashing integer lattice coordinates together with a seed. Hash
// scrambles one value and Hash3 combines three; Grad2 and Grad3 turn the result into a gradient
// per lattice corner, which Noise2 and Noise3 blend. The fractal sums add octaves of these, while
// Cells2 uses HashF to scatter points. Rng is independent of the lattice and carries its own
// state, so its results depend on the order of the draws.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The casts to unsigned make negative coordinates wrap in a defined way. z is hashed beforehand,
// so it does not simply add to x and y.
uint32_t Hash3(int x, int y, int z) {
  return Hash(uint32_t(x) * 0x8da6b343U + uint32_t(y) * 0xd8163841U + Hash(uint32_t(z) * 0xcb1ab31fU));
}

// Uses 24 bits, which a float holds exactly, so the result stays below 1; 0x800000 gives 0.5.
float HashF(int x, int y, int z) {
  return (Hash3(x, y, z) & 0xffffff) / float(0x1000000);
}

uint32_t Rng::Next() {
  uint64_t old = state;
  state = old * 6364136223846793005ULL + 1442695040888963407ULL;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  // The mask covers rot = 0, where shifting a 32-bit value by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

float Rng::F() {
  return (Next() >> 8) / float(1 << 24);
}

// A period of 0 or less switches wrapping off. Negative values wrap upwards: -1 with period 8
// gives 7.
static int Mod(int v, int p) {
  if (p <= 0) return v;
  v %= p;
  return v < 0 ? v + p : v;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
static float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

// 256 unit gradients around the circle, picked by hash: no trigonometry per lattice point
struct GradTable {
  float x[256], y[256];
  GradTable() {
    for (int i = 0; i < 256; ++i)
      x[i] = std::cos(i * 6.2831853f / 256), y[i] = std::sin(i * 6.2831853f / 256);
  }
};
// Filled during static initialisation, so Noise2 must not be called from static initialisers of
// other source files.
static const GradTable kGrad;

static float Grad2(int ix, int iy, int seed, float dx, float dy) {
  uint32_t h = Hash3(ix, iy, seed) & 255;
  return kGrad.x[h] * dx + kGrad.y[h] * dy;
}

float Noise2(float x, float y, int seed, int px, int py) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Only the hashed corners wrap: with period 4, x = 3.5 lies between corners 3 and 0. The offsets
  // fx and fy stay relative to the true cell.
  int ax = Mod(x0, px), bx = Mod(x0 + 1, px), ay = Mod(y0, py), by = Mod(y0 + 1, py);
  float n00 = Grad2(ax, ay, seed, fx, fy), n10 = Grad2(bx, ay, seed, fx - 1, fy);
  float n01 = Grad2(ax, by, seed, fx, fy - 1), n11 = Grad2(bx, by, seed, fx - 1, fy - 1);
  float u = Fade(fx), v = Fade(fy);
  float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
  // Unit gradients in 2-D reach about 0.707, so this factor stretches the range to roughly -1..1.
  return (a + (b - a) * v) * 1.41f;
}

static float Grad3(int ix, int iy, int iz, int seed, float dx, float dy, float dz) {
  // Hash3 has three inputs, so the seed is folded into x.
  uint32_t h = Hash3(ix * 31 + seed, iy, iz);
  float u = ((h & 0xff) / 127.5f) - 1, v = (((h >> 8) & 0xff) / 127.5f) - 1,
        w = (((h >> 16) & 0xff) / 127.5f) - 1;
  float l = std::sqrt(u * u + v * v + w * w) + 1e-6f;
  return (u * dx + v * dy + w * dz) / l;
}

float Noise3(float x, float y, float z, int seed) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y)), z0 = int(std::floor(z));
  float fx = x - x0, fy = y - y0, fz = z - z0;
  float u = Fade(fx), v = Fade(fy), w = Fade(fz);
  float c[2][2][2];
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) c[k][j][i] = Grad3(x0 + i, y0 + j, z0 + k, seed, fx - i, fy - j, fz - k);
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  float a = lerp(lerp(c[0][0][0], c[0][0][1], u), lerp(c[0][1][0], c[0][1][1], u), v);
  float b = lerp(lerp(c[1][0][0], c[1][0][1], u), lerp(c[1][1][0], c[1][1][1], u), v);
  return lerp(a, b, w) * 1.2f;
}

// Needs at least one octave, as the sum is divided by the total amplitude: 1.75 for three at gain
// 0.5. Shifting the seed keeps octaves from repeating one pattern.
float Fbm2(float x, float y, int octaves, int seed, int px, int py, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise2(x, y, seed + o * 101, px, py) * amp;
    norm += amp;
    amp *= gain;
    x *= 2, y *= 2, px *= 2, py *= 2;
  }
  return sum / norm;
}

float Fbm3(float x, float y, float z, int octaves, int seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise3(x, y, z, seed + o * 57) * amp;
    norm += amp;
    amp *= 0.5f;
    x *= 2, y *= 2, z *= 2;
  }
  return sum / norm;
}

float Ridged2(float x, float y, int octaves, int seed, int px, int py) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Creases come from the zero crossings of the noise, where n peaks at 1; squaring sharpens
    // them, 0.8 dropping to 0.64.
    float n = 1 - std::fabs(Noise2(x, y, seed + o * 131, px, py));
    sum += n * n * amp;
    norm += amp;
    amp *= 0.5f;
    x *= 2, y *= 2, px *= 2, py *= 2;
  }
  return sum / norm;
}

float Cells2(float x, float y, int seed, int px, int py) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float best = 9;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int cx = x0 + i, cy = y0 + j;
      int hx = Mod(cx, px), hy = Mod(cy, py);
      // The random offset comes from the wrapped cell but is placed at the unwrapped one, so
      // distances stay right across a tile border.
      float fx = cx + HashF(hx, hy, seed), fy = cy + HashF(hx, hy, seed + 7);
      float d = std::hypot(x - fx, y - fy);
      if (d < best) best = d;
    }
  return best;
}
