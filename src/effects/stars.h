// The star field behind the background layers and on the menu screens: stars fall at speeds,
// lengths and brightness set by their depth.
#pragma once
#include <cstdint>
#include <vector>

struct tstar {
  int32_t x = 0;  // screen x
  double y = 0;   // screen y
  double d = 1;   // depth 1..10, 10 nearest
  uint32_t colour = 0;
};

extern std::vector<tstar> stars;
// -1 before the first InitStars; read as no stars.
extern int32_t starCount;
// Speed of the nearest stars.
extern double starSpeed;
// Speed of the farthest stars.
extern double starBaseSpeed;
// Colour given to stars when they are (re)created.
extern uint32_t starColour;

// Replaces the field with count fresh stars (none when count < 1).
void InitStars(int32_t count);
// Draws and moves every star once.
void UpdateStars();
// The menu's field: cyan, fast, 800 stars (created once, kept while it stays at 800).
void MenuStarSettings();
