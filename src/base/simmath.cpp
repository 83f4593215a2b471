// The simulation's transcendental functions from IEEE basic operations: argument reduction by a
// split constant, then a truncated series in a fixed evaluation order. Accurate to a few units in
// the last place; what matters more is that the bits are the same on every machine.
#include "base/simmath.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts; the first two have 33 significant bits, so k times them is exact while
// |k| < 2^20 (|x| below about 1.6 million). Beyond that the reduction loses accuracy, never its bits.
constexpr double kPio2Hi = 0x1.921fb544p+0;
constexpr double kPio2Mid = 0x1.0b4611a6p-34;
constexpr double kPio2Lo = 0x1.3198a2e037073p-69;
// ln 2 in two parts; the high part ends in zeros, so e times it is exact for any exponent.
constexpr double kLn2Hi = 0x1.62e42feep-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;
// tan(pi/8): above it atan takes the pi/4 step.
constexpr double kTanPiOver8 = 0x1.a827999fcef32p-2;

constexpr double Fact(int n) {
  return n <= 1 ? 1.0 : n * Fact(n - 1);
}

// Horner's rule from the highest coefficient down: c[0] + x (c[1] + x (c[2] + ...)).
template <size_t N>
double Horner(double x, const double (&c)[N]) {
  double p = c[N - 1];
  for (size_t i = N - 1; i-- > 0;) p = c[i] + x * p;
  return p;
}

// sin r for |r| <= pi/4 (a little more after reduction): the Taylor series to r^17.
double SinKernel(double r) {
  static constexpr double c[] = {-1.0 / Fact(3),  1.0 / Fact(5),  -1.0 / Fact(7),  1.0 / Fact(9),
                                 -1.0 / Fact(11), 1.0 / Fact(13), -1.0 / Fact(15), 1.0 / Fact(17)};
  const double r2 = r * r;
  return r + r * (r2 * Horner(r2, c));
}

// cos r for |r| <= pi/4: the Taylor series to r^18.
double CosKernel(double r) {
  static constexpr double c[] = {-1.0 / Fact(4),  1.0 / Fact(6),  -1.0 / Fact(8),  1.0 / Fact(10),
                                 -1.0 / Fact(12), 1.0 / Fact(14), -1.0 / Fact(16), 1.0 / Fact(18)};
  const double r2 = r * r;
  return 1.0 + r2 * (-0.5 + r2 * -Horner(r2, c));
}

// sin x with `shift` quarter turns added (1 gives cos x).
double SinQuarter(double x, int shift) {
  if (!std::isfinite(x)) return kNaN;
  const double k = std::nearbyint(x * kTwoOverPi);
  const double r = ((x - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
  int q = static_cast<int>(std::fmod(k, 4.0)) + shift;
  q = ((q % 4) + 4) % 4;
  switch (q) {
    case 0:
      return SinKernel(r);
    case 1:
      return CosKernel(r);
    case 2:
      return -SinKernel(r);
    default:
      return -CosKernel(r);
  }
}

// atan v for |v| <= tan(pi/8): one halving of the angle, then the series to v^25.
double AtanKernel(double v) {
  const double w = v / (1.0 + std::sqrt(1.0 + v * v));
  const double w2 = w * w;
  double p = 1.0 / 25;
  for (int n = 23; n >= 3; n -= 2) p = (((n - 1) / 2) % 2 ? -1.0 : 1.0) / n + w2 * p;
  return 2.0 * (w + w * (w2 * p));
}

// atan t for t >= 0 (infinity included).
double AtanPositive(double t) {
  if (t > 1.0) return kPiOver2 - AtanPositive(1.0 / t);
  if (t > kTanPiOver8) return kPiOver4 + AtanKernel((t - 1.0) / (t + 1.0));
  return AtanKernel(t);
}

}  // namespace

double SimSin(double x) {
  return SinQuarter(x, 0);
}

double SimCos(double x) {
  return SinQuarter(x, 1);
}

double SimAsin(double x) {
  if (!(x >= -1.0 && x <= 1.0)) return kNaN;
  const double a = std::fabs(x);
  const double c = std::sqrt((1.0 - a) * (1.0 + a));
  const double angle = a <= c ? AtanPositive(a / c) : kPiOver2 - AtanPositive(c / a);
  return x < 0 ? -angle : angle;
}

double SimAcos(double x) {
  if (!(x >= -1.0 && x <= 1.0)) return kNaN;
  // acos x = 2 atan sqrt((1 - x) / (1 + x)): no cancellation near 1, and -1 gives atan(inf) = pi/2.
  if (x == -1.0) return 2.0 * kPiOver2;
  return 2.0 * AtanPositive(std::sqrt((1.0 - x) / (1.0 + x)));
}

double SimLog(double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (x == kInf) return kInf;
  int e = 0;
  double m = std::frexp(x, &e);
  if (m < kSqrtHalf) {
    m *= 2.0;
    --e;
  }
  // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.172: the series to s^23.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double p = 1.0 / 23;
  for (int n = 21; n >= 3; n -= 2) p = 1.0 / n + s2 * p;
  const double logm = 2.0 * s + 2.0 * s * (s2 * p);
  return e * kLn2Hi + (e * kLn2Lo + logm);
}
