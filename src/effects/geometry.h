// Directions, table sines and cosines, the circle test and hit rectangles.
#pragma once
#include <cstdint>

#include "world/colrect.h"

// sin(i / 3 degrees) for i = 0..1079; the lookups read whole degrees only.
extern double SineTable[1080];

void BuildSineTable();
// Sine and cosine of an angle in degrees, resolved to the nearest whole degree.
double SinDeg(double angle);
double CosDeg(double angle);
// Direction (400 units a turn, 0 up, 100 left, 200 down, -100 right) from point 1 to point 2;
// 0 for coincident points. Result in -100..300.
double AngleTo(double x1, double y1, double x2, double y2);
// Point 2 strictly within r of point 1, in wrapping 32-bit integer arithmetic.
bool CircleHit(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r);
