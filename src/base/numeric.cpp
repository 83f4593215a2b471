// Rounding helper and the shared random generator.
#include "base/numeric.h"

#include <cfenv>
#include <cmath>

#include "base/savestate.h"

namespace {
// The 32-bit Mersenne twister (the draws of std::mt19937), kept by hand so its state can be read
// and written in a form no standard library decides.
class Twister {
 public:
  explicit Twister(uint32_t seed) { Seed(seed); }
  void Seed(uint32_t seed) {
    s_.words[0] = seed;
    for (uint32_t i = 1; i < 624; ++i)
      s_.words[i] = 1812433253u * (s_.words[i - 1] ^ (s_.words[i - 1] >> 30)) + i;
    s_.index = 624;
  }
  uint32_t operator()() {
    if (s_.index >= 624) Renew();
    uint32_t y = s_.words[s_.index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
  }
  trandomstate state() const { return s_; }
  void set_state(const trandomstate& s) {
    s_ = s;
    if (s_.index > 624) s_.index = 624;
  }

 private:
  void Renew() {
    uint32_t* x = s_.words;
    for (uint32_t i = 0; i < 624; ++i) {
      uint32_t y = (x[i] & 0x80000000u) | (x[(i + 1) % 624] & 0x7FFFFFFFu);
      x[i] = x[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    s_.index = 0;
  }
  trandomstate s_;
};

Twister generator(1);
[[maybe_unused]] const int savedGenerator = SaveWithGame("random", generator);
}  // namespace

int32_t RoundHalfEven(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}
int64_t RoundHalfEven64(double v) {
  return static_cast<int64_t>(std::nearbyint(v));
}

void SeedRandom(uint32_t seed) {
  generator.Seed(seed);
}

trandomstate GetRandomState() {
  return generator.state();
}
void SetRandomState(const trandomstate& state) {
  generator.set_state(state);
}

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

void UseDefaultFloatingPoint() { std::fesetenv(FE_DFL_ENV); }
