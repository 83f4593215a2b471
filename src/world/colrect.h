// The hit rectangle that enemy types and ship types carry lists of.
#pragma once
#include <cstdint>

// A hit rectangle relative to the reference point of its owner (top-left of the sprite box).
struct tcolrect {
  int32_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};
