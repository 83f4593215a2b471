// Rounding helper and the shared random generator.
#include "base/numeric.h"

#include <cmath>
#include <random>

namespace {
std::mt19937 generator(1);
}

int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
int64_t RoundHalfEven64(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

void SeedRandom(uint32_t seed) { generator.seed(seed); }

int32_t Random(int32_t k) {
  if (k <= 0) return 0;
  // NOTE: uniform_int_distribution's draw count is implementation-defined; a plain modulo of one
  // 32-bit draw keeps a replay identical across standard libraries.
  uint64_t r = generator();
  return static_cast<int32_t>((r * static_cast<uint64_t>(k)) >> 32);
}

int32_t RandomRange(int32_t a, int32_t b) {
  if (b < a) return a;
  return a + Random(b - a + 1);
}

double RandomUnit() { return static_cast<double>(generator()) / 4294967296.0; }
