// Rounding and the one shared random generator. Every "rounded" value of the game goes through
// RoundHalfEven; every random draw through Random so the harness can seed the whole game.
#pragma once
#include <cstdint>

// Nearest integer, halves to the even neighbour (the default floating-point rounding mode).
int32_t RoundHalfEven(double v);
int64_t RoundHalfEven64(double v);

// Round to nearest, no flush of tiny numbers to zero, no traps: the floating-point environment the
// simulation's results are defined in. A library (a GL driver, a library built with fast-math) may
// change the thread's setting; the frame loop puts it back before every frame.
void UseDefaultFloatingPoint();

void SeedRandom(uint32_t seed);
// The generator's whole state (the 32-bit Mersenne twister: 624 words and the position in them),
// so a replay can put the game back to the draws of a level's start.
struct trandomstate {
  uint32_t words[624] = {};
  uint32_t index = 624;
};
trandomstate GetRandomState();
// A position past the words is taken as 624 (the next draw renews them).
void SetRandomState(const trandomstate& state);
// Uniform integer 0 .. k-1; 0 when k <= 0.
int32_t Random(int32_t k);
// Uniform integer a .. b (inclusive); a when b < a.
int32_t RandomRange(int32_t a, int32_t b);
// Uniform double in [0, 1).
double RandomUnit();
