// Geometry helpers: the sine table and its degree lookups, directions, the circle test.
#include "effects/geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/simmath.h"

double SineTable[1080];

namespace {
constexpr double kPi = 3.14159265358979323846;

// Whole degree 0..359 of an angle already made non-negative.
int32_t DegreeIndex(double a) {
  // Whole turns come off first so huge angles stay inside int32; 360 is even, so the
  // halves-to-even rounding of the remainder matches that of the whole angle.
  return RoundHalfEven(std::fmod(a, 360.0)) % 360;
}

// The lookups add whole turns until the angle is non-negative; far-off angles jump there.
double Unwind(double a, double below) {
  if (a < below - 3600.0) a = below + std::fmod(a - below, 360.0);
  while (a < below) a += 360.0;
  return a;
}

int32_t Wrap(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}
}  // namespace

namespace {
// sin and cos of j thirds of a degree, 0 <= j <= 270: each read from the side of 45 degrees
// where the series is exact enough, so the table is symmetric and 0, 90, 180, 270 are exact.
double SinThirds(int j) { return j <= 135 ? SimSin(j * kPi / 540.0) : SimCos((270 - j) * kPi / 540.0); }
double CosThirds(int j) { return SinThirds(270 - j); }
}  // namespace

void BuildSineTable() {
  for (int i = 0; i < 1080; ++i) {
    const int j = i % 270;
    switch (i / 270) {
      case 0:
        SineTable[i] = SinThirds(j);
        break;
      case 1:
        SineTable[i] = CosThirds(j);
        break;
      case 2:
        SineTable[i] = -SinThirds(j);
        break;
      default:
        SineTable[i] = -CosThirds(j);
        break;
    }
  }
}

namespace {
// The start-up builds the table again at its place; filling it at load as well keeps a lookup
// made before that (a unit test, a tool) from reading zeros.
const bool sineTableAtLoad = (BuildSineTable(), true);
}  // namespace

double SinDeg(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  double a = Unwind(angle, 0.0);
  return SineTable[3 * DegreeIndex(a)];
}

double CosDeg(double angle) {
  if (!std::isfinite(angle)) return 1.0;
  double a = Unwind(angle, 90.0);
  return -SineTable[3 * DegreeIndex(a - 90.0)];
}

double AngleTo(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  double n = std::sqrt(dx * dx + dy * dy);
  if (!(n > 0.0) || !std::isfinite(n)) return 0.0;
  double ux = std::clamp(dx / n, -1.0, 1.0), uy = dy / n;
  double a = SimAsin(ux) * 180.0 / kPi * 400.0 / 360.0;
  return uy > 0 ? 200.0 + a : -a;
}

bool CircleHit(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r) {
  // Wraps like the 32-bit registers it was written for; only far-off points wrap.
  int32_t dx = Wrap(int64_t{x1} - x2), dy = Wrap(int64_t{y1} - y2);
  int32_t sum = Wrap(int64_t{Wrap(int64_t{dx} * dx)} + Wrap(int64_t{dy} * dy));
  return sum < Wrap(int64_t{r} * r);
}
