// The shared generator: the draws of the standard 32-bit Mersenne twister, and a state that can
// be taken and put back.
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <random>

TEST(Random, DrawsAsTheStandardTwisterDoes) {
  for (uint32_t seed : {1u, 5489u, 0xDEADBEEFu}) {
    std::mt19937 reference(seed);
    SeedRandom(seed);
    // Past two renewals of the 624 words.
    for (int i = 0; i < 1500; ++i)
      ASSERT_EQ(RandomUnit(), static_cast<double>(reference()) / 4294967296.0) << i;
  }
}

TEST(Random, AStatePutBackGivesTheSameDraws) {
  SeedRandom(7);
  for (int i = 0; i < 700; ++i) Random(100);
  const trandomstate saved = GetRandomState();
  std::vector<int32_t> first;
  for (int i = 0; i < 800; ++i) first.push_back(Random(1000000));
  SetRandomState(saved);
  for (int i = 0; i < 800; ++i) ASSERT_EQ(Random(1000000), first[static_cast<size_t>(i)]) << i;

  // A position past the words renews them first, as a fresh seed does.
  trandomstate odd = saved;
  odd.index = 5000;
  SetRandomState(odd);
  EXPECT_EQ(GetRandomState().index, 624u);
  odd.index = 624;
  SetRandomState(odd);
  const int32_t a = Random(1 << 30);
  SetRandomState(odd);
  EXPECT_EQ(Random(1 << 30), a);
}
