/*
 * Checks the sine table and the functions built around it against standard library values and
 * hand-worked cases. The fixture fills the table before each of its tests. Two angle units meet
 * here: SinDeg and CosDeg take degrees, while AngleTo answers in direction units with 400 to a
 * full turn, so a caller multiplies by 0.9 to go from one to the other. The rest pins down the
 * integer circle test and the layout of the rectangle record.
 */
#include "effects/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

class GeometryTest : public testing::Test {
 protected:
  void SetUp() override { BuildSineTable(); }
};

TEST_F(GeometryTest, SineTableHoldsThirdsOfADegree) {
  // Entry i holds the sine of i / 3 degrees, so 270 is 90 degrees, 810 is 270 degrees and 1079 is
  // a third of a degree short of a full turn.
  EXPECT_EQ(SineTable[0], 0.0);
  EXPECT_DOUBLE_EQ(SineTable[270], 1.0);
  EXPECT_DOUBLE_EQ(SineTable[1], std::sin(kPi / 540));
  // Built in extended precision: closer to the true value than a double computation may be.
  EXPECT_NEAR(SineTable[1079], -std::sin(kPi / 540), 1e-16);
  EXPECT_DOUBLE_EQ(SineTable[810], -1.0);
}

TEST_F(GeometryTest, SinAndCosInWholeDegrees) {
  const double sin1 = std::sin(kPi / 180);
  // Angles are rounded to a whole degree first, with halves going to the even one: 0.5 gives 0,
  // but 1.5 gives 2 degrees.
  const struct {
    const char* name;
    double (*fn)(double);
    double angle, want;
  } cases[] = {
      {"SinDeg", SinDeg, -90, -1},
      {"SinDeg", SinDeg, 450, 1},
      {"SinDeg", SinDeg, 0.4, 0},
      {"SinDeg", SinDeg, 0.6, sin1},
      {"SinDeg", SinDeg, 359.6, 0},
      {"SinDeg", SinDeg, 0.5, 0},
      {"SinDeg", SinDeg, 1.5, std::sin(2 * kPi / 180)},
      {"SinDeg", SinDeg, -720.4, 0},
      {"SinDeg", SinDeg, 30, 0.5},
      {"SinDeg", SinDeg, -1e12, std::sin(80 * kPi / 180)},  // -1e12 = 80 degrees, whole turns off
      {"CosDeg", CosDeg, 0, 1},
      {"CosDeg", CosDeg, 90, 0},
      {"CosDeg", CosDeg, 180, -1},
      {"CosDeg", CosDeg, -90, 0},
      {"CosDeg", CosDeg, 60, 0.5},
      {"CosDeg", CosDeg, 360.4, 1},
      {"CosDeg", CosDeg, 1e9, std::cos(std::fmod(1e9, 360.0) * kPi / 180)},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.fn(c.angle), c.want, 1e-12) << c.name << "(" << c.angle << ")";
  EXPECT_EQ(SinDeg(std::nan("")), 0.0);
}

TEST_F(GeometryTest, AngleToInDirectionUnits) {
  // Zero is up, 100 left, 200 down and -100 right. The 1e300 pair expects 0 although its target
  // lies to the left: its squared distance overflows a double.
  const struct {
    double x1, y1, x2, y2, want;
  } cases[] = {
      {0, 0, 0, -10, 0},   {0, 0, -10, 0, 100},      {0, 0, 0, 10, 200},   {0, 0, 10, 0, -100},
      {0, 0, 10, 10, 250}, {0, 0, -10, -10, 50},     {0, 0, -10, 10, 150}, {0, 0, 10, -10, -50},
      {5, 5, 5, 5, 0},     {1e300, 0, -1e300, 0, 0},
  };
  for (const auto& c : cases) {
    double a = AngleTo(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(a, c.want, 1e-9) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_TRUE(std::isfinite(a));
  }
}

TEST_F(GeometryTest, MovingAlongAngleToClosesIn) {
  const double targets[][2] = {{300, -200}, {-300, -200}, {-300, 200}, {300, 200},
                               {0, 500},    {-7, 0},      {1, -900}};
  for (const auto& t : targets) {
    double x = 0, y = 0;
    double before = std::hypot(t[0] - x, t[1] - y);
    double a = AngleTo(x, y, t[0], t[1]);
    // The step is subtracted because direction 0 is up, where y shrinks, and 100 is left, where x
    // shrinks.
    x -= SinDeg(a * 0.9) * 5;
    y -= CosDeg(a * 0.9) * 5;
    // A step of 5 may lose at most 0.1 to the rounding of the angle to whole degrees.
    EXPECT_LT(std::hypot(t[0] - x, t[1] - y), before - 4.9) << t[0] << "," << t[1];
  }
}

TEST_F(GeometryTest, CircleHitIsStrictIn32Bits) {
  // The distance must be less than r, so 3, 4 with r 5 misses at 25 against 25. Only the square of
  // r counts, hence the hit with -101. In the last row 46341 squared wraps negative and nothing is
  // below it.
  const struct {
    int32_t x1, y1, x2, y2, r;
    bool hit;
  } cases[] = {
      {0, 0, 3, 4, 5, false},
      {0, 0, 3, 4, 6, true},
      {10, 10, 10, 10, 1, true},
      {10, 10, 10, 10, 0, false},
      {-3, -4, 0, 0, 5, false},
      {100, 0, 0, 0, -101, true},
      // 50000^2 wraps below zero in 32 bits: far-off points count as a hit, as the arithmetic says.
      {0, 0, 50000, 0, 1, true},
      {0, 0, 46339, 0, 46340, true},
      {0, 0, 46340, 0, 46341, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CircleHit(c.x1, c.y1, c.x2, c.y2, c.r), c.hit)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " r " << c.r;
  }
}

TEST(ColRect, FourSignedFieldsInOrder) {
  // Both x bounds come before the y bounds, which matters to every brace-initialised rectangle.
  tcolrect r{-5, 10, -2, 8};
  EXPECT_EQ(r.X1, -5);
  EXPECT_EQ(r.X2, 10);
  EXPECT_EQ(r.Y1, -2);
  EXPECT_EQ(r.Y2, 8);
  EXPECT_EQ(sizeof(tcolrect), 16u);
}

}  // namespace
