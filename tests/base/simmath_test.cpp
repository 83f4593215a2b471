// The simulation's own transcendental functions: close to the C library's over their ranges, the
// special values right, and bits pinned, since a replay depends on every one of them.
#include "base/simmath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/numeric.h"
#include "effects/geometry.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Relative error in units of the last place of the reference.
double Ulps(double got, double want) {
  if (got == want) return 0;
  const double ulp =
      std::nextafter(std::fabs(want), std::numeric_limits<double>::infinity()) - std::fabs(want);
  return std::fabs(got - want) / ulp;
}

TEST(SimMath, FollowsTheLibraryWithinAFewUnitsInTheLastPlace) {
  struct Case {
    const char* name;
    double (*ours)(double);
    double (*theirs)(double);
    double from, to;
  };
  const Case cases[] = {
      {"sin", SimSin, [](double x) { return std::sin(x); }, -2000.0, 2000.0},
      {"cos", SimCos, [](double x) { return std::cos(x); }, -2000.0, 2000.0},
      {"asin", SimAsin, [](double x) { return std::asin(x); }, -1.0, 1.0},
      {"acos", SimAcos, [](double x) { return std::acos(x); }, -1.0, 1.0},
      {"log", SimLog, [](double x) { return std::log(x); }, 1e-9, 1e6},
  };
  for (const Case& c : cases) {
    double worst = 0, at = 0;
    const int n = 200001;
    for (int i = 0; i < n; ++i) {
      const double x = c.from + (c.to - c.from) * i / (n - 1);
      const double want = c.theirs(x);
      // Near a zero of the function the relative error says nothing; the absolute one does.
      const double err = std::fabs(want) < 1e-6 ? std::fabs(c.ours(x) - want) / 1e-22 : Ulps(c.ours(x), want);
      if (err > worst) worst = err, at = x;
    }
    EXPECT_LE(worst, 4.0) << c.name << " is off by " << worst << " ulp at " << at;
  }
}

TEST(SimMath, SpecialValues) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  for (double x : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(SimSin(x))) << x;
    EXPECT_TRUE(std::isnan(SimCos(x))) << x;
  }
  for (double x : {1.0000001, -1.0000001, inf, nan}) {
    EXPECT_TRUE(std::isnan(SimAsin(x))) << x;
    EXPECT_TRUE(std::isnan(SimAcos(x))) << x;
  }
  EXPECT_EQ(SimSin(0.0), 0.0);
  EXPECT_EQ(SimCos(0.0), 1.0);
  EXPECT_EQ(SimAsin(0.0), 0.0);
  EXPECT_EQ(SimAsin(1.0), 0x1.921fb54442d18p+0);
  EXPECT_EQ(SimAsin(-1.0), -0x1.921fb54442d18p+0);
  EXPECT_EQ(SimAcos(1.0), 0.0);
  EXPECT_EQ(SimAcos(-1.0), 0x1.921fb54442d18p+1);
  EXPECT_EQ(SimLog(1.0), 0.0);
  EXPECT_EQ(SimLog(0.0), -inf);
  EXPECT_EQ(SimLog(inf), inf);
  EXPECT_TRUE(std::isnan(SimLog(-1.0)));
  EXPECT_TRUE(std::isnan(SimLog(nan)));
  EXPECT_NEAR(SimLog(5e-324), std::log(5e-324), 1e-12) << "subnormals keep their exponent";
}

// The bits a replay depends on. A change here changes how every recorded level plays: raise the
// replay format version with it.
TEST(SimMath, BitsArePinned) {
  struct Pin {
    double (*f)(double);
    double x;
    uint64_t bits;
  };
  const Pin pins[] = {
      {SimSin, 0.5, 0x3FDEAEE8744B05F0u},  {SimSin, 123.456, 0xBFE9B9DADC41AEB6u},
      {SimCos, 2.0, 0xBFDAA22657537205u},  {SimAsin, 0.3, 0x3FD380159E14F700u},
      {SimAcos, 0.7, 0x3FE973E83F5D5C9Cu}, {SimLog, 0.25, 0xBFF62E42FEFA39EFu},
  };
  for (const Pin& p : pins)
    EXPECT_EQ(std::bit_cast<uint64_t>(p.f(p.x)), p.bits)
        << std::hexfloat << p.f(p.x) << " for " << std::defaultfloat << p.x;
}

TEST(SimMath, SineTableIsSymmetricAndExactAtTheQuarters) {
  BuildSineTable();
  EXPECT_EQ(SineTable[0], 0.0);
  EXPECT_EQ(SineTable[270], 1.0);
  EXPECT_EQ(SineTable[540], 0.0);
  EXPECT_EQ(SineTable[810], -1.0);
  EXPECT_NEAR(SineTable[90], 0.5, 1e-16) << "sin 30 degrees";
  for (int i = 1; i < 540; ++i) {
    EXPECT_EQ(SineTable[i], SineTable[540 - i]) << i;
    EXPECT_EQ(SineTable[i], -SineTable[1080 - i]) << i;
    // Against the sine of the angle taken in long double (the double angle's own rounding would
    // already be off by more than an ulp of the result).
    const long double pi = 3.141592653589793238462643383279502884L;
    EXPECT_NEAR(SineTable[i], static_cast<double>(std::sin((i / 3.0L) * pi / 180.0L)), 1.2e-16) << i;
  }
}

#if defined(__SSE__)
// A library that set flush-to-zero in our thread would make tiny results differ from every other
// machine's; the frame loop puts the default environment back.
TEST(SimMath, DefaultFloatingPointUndoesFlushToZero) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(saved | 0x8040);  // flush to zero, denormals are zero
  UseDefaultFloatingPoint();
  volatile double tiny = 0x1p-1060;
  volatile double half = tiny * 0.5;
  EXPECT_NE(half, 0.0);
  EXPECT_EQ(_mm_getcsr() & 0x8040u, 0u);
  _mm_setcsr(saved);
}
#endif

}  // namespace
