// Deterministic noise and random numbers: every picture comes out the same on every run.
#pragma once
#include <cstdint>

uint32_t Hash(uint32_t x);
uint32_t Hash3(int x, int y, int z);
float HashF(int x, int y, int z);  // 0..1

// Small PCG-style generator with an explicit seed (never the clock).
struct Rng {
  uint64_t state;
  explicit Rng(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  uint32_t Next();
  float F();  // 0..1
  float R(float a, float b) { return a + (b - a) * F(); }
  int I(int n) { return int(Next() % uint32_t(n)); }  // 0..n-1
};

// Gradient noise in -1..1. Periods > 0 make it tile with that period (in lattice units).
float Noise2(float x, float y, int seed, int periodX = 0, int periodY = 0);
float Noise3(float x, float y, float z, int seed);
// Fractal sum; the periods double with each octave so a tiling base stays tiling.
float Fbm2(float x, float y, int octaves, int seed, int periodX = 0, int periodY = 0, float gain = 0.5f);
float Fbm3(float x, float y, float z, int octaves, int seed);
// Ridged variant (sharp creases), 0..1.
float Ridged2(float x, float y, int octaves, int seed, int periodX = 0, int periodY = 0);
// Cellular distance to the nearest feature point (tiling when periods are set), 0..~1.
float Cells2(float x, float y, int seed, int periodX = 0, int periodY = 0);
