// Light glows and lens flares: AddLight draws a glow at once and registers the light; at the end
// of the frame DrawLensFlares draws streaks, halos and the flare chains of every registered light.
#pragma once
#include <cstdint>
#include <vector>

struct tlight {
  int32_t x = 0, y = 0;  // screen point
  double size = 0;
};

struct tflareelement {
  int32_t kind = 0;  // frame of flares1.jpg
  double a = 0;      // size factor
  double b = 0;      // position factor: 1 is the screen centre, beyond 1 past it
  uint32_t colour = 0;
};

// Lights registered in the current frame.
extern std::vector<tlight> lightList;
extern tflareelement flareElements[8];

// Start-up: the constant chain of eight elements.
void FillFlareElements();
// Once per frame, before the frame's lights are added.
void ClearLights();
// occluded 1: dimmed by visible enemies and the ships passing in front of it.
void AddLight(int32_t x, int32_t y, uint32_t colour, uint8_t occluded, double size);
void DrawLensFlares();
void DrawFlareChain(int32_t x, int32_t y, double scale);
