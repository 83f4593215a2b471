// Rounding and the one shared random generator. Every "rounded" value of the game goes through
// RoundHalfEven; every random draw through Random so the harness can seed the whole game.
#pragma once
#include <cstdint>

// Nearest integer, halves to the even neighbour (the default floating-point rounding mode).
int32_t RoundHalfEven(double v);
int64_t RoundHalfEven64(double v);

void SeedRandom(uint32_t seed);
// Uniform integer 0 .. k-1; 0 when k <= 0.
int32_t Random(int32_t k);
// Uniform integer a .. b (inclusive); a when b < a.
int32_t RandomRange(int32_t a, int32_t b);
// Uniform double in [0, 1).
double RandomUnit();
