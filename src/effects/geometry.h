// Directions, table sines and cosines, the circle test and hit rectangles.
#pragma once
#include <cstdint>

// A hit rectangle relative to the top-left corner of a sprite box.
struct tcolrect {
  int32_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

void BuildSineTable();
