// Stand-ins for the geometry helpers until their unit lands; same results, computed directly.
#include <cmath>

#include "effects/geometry.h"
#include "shell/numeric.h"

namespace {
// Computes directions and hit tests directly, without a table. Both lookups meet here: the angle
// is made non-negative and rounded to a whole degree, so 359.6 becomes 360 and wraps to 0.
double WholeDegreeSine(double a) {
  while (a < 0) a += 360;
  int32_t k = RoundHalfEven(a) % 360;
  return std::sin(static_cast<long double>(k) * M_PIl / 180.0L);
}
}  // namespace

double SinDeg(double angle) {
  return WholeDegreeSine(angle);
}

double CosDeg(double angle) {
  while (angle - 90 < 0) angle += 360;
  // Uses cos a = -sin(a - 90): angle 0 is raised to 360, and minus the sine of 270 gives 1.
  return -WholeDegreeSine(angle - 90);
}

double AngleTo(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  double n = std::sqrt(dx * dx + dy * dy);
  if (n == 0) return 0;
  // A point straight to the right gives 90 degrees, or 100 units, returned as -100.
  double a = std::asin(dx / n) * 180 / M_PI * 400 / 360;
  return dy / n > 0 ? 200 + a : -a;
}

bool CircleHit(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r) {
  // Unsigned arithmetic wraps by definition, where signed overflow would be undefined.
  uint32_t dx = static_cast<uint32_t>(x1) - static_cast<uint32_t>(x2);
  uint32_t dy = static_cast<uint32_t>(y1) - static_cast<uint32_t>(y2);
  uint32_t rr = static_cast<uint32_t>(r) * static_cast<uint32_t>(r);
  return static_cast<int32_t>(dx * dx + dy * dy) < static_cast<int32_t>(rr);
}
