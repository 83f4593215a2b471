// One frame of a running level: scrolling, due messages, the enemy pass and the fixed order in
// which the background, shots, effects, ships and HUD run.
#pragma once
#include "world/level.h"

// How a level run ends: what runs once the ships have flown off after the outcome, and once a
// ship has finished exploding. Level progression sits above the level run and hands these in.
struct tlevelends {
  void (*finished)();
  void (*shipLost)();
};

// One frame of the running level.
void RunLevel(const tlevelends& ends);
