// Shock waves, expanding rings that may destroy what they sweep over, and debris, burning pieces
// of destroyed enemies.
#pragma once
#include <cstdint>

struct tshockwave {
  int32_t x = 0;
  int32_t y = 0;  // level-relative
  double radius = 0;
  int32_t maxRadius = 0;
  double speed = 0;
  uint32_t colour = 0;
  double rotation = 0;
  int32_t intensity = 0;
  uint8_t destroying = 0;
  uint8_t armed = 0;
  double timer = 0;
  int32_t owner = -1;  // player credited with its kills, -1 for nobody
  double shown = 0;    // the intensity drawn last frame, under calmer flashes
};

struct tdebris {
  double x = 0;
  double y = 0;  // level-relative
  double vx = 0;
  double vy = 0;
  double rotation = 0;
  double rotationSpeed = 0;
  int32_t texture = 0;
  int32_t frame = 0;
  int32_t size = 0;
  uint32_t colour = 0;
  uint8_t hot = 0;
  int32_t trailTexture = 0;
  double life = 0;
  double startLife = 0;
  int32_t burnTime = 0;
  double burn = 0;
};

void AddShockWave(int32_t x, int32_t y, int32_t maxRadius, double speed, uint32_t colour, int32_t intensity,
                  uint8_t destroying, uint8_t armed, int32_t owner);
void UpdateShockWaves();
void AddDebris(int32_t texture, int32_t size, uint32_t colour, double x, double y, int32_t trailTexture,
               double speedFactor, uint8_t hot, int32_t burnTime);
void UpdateDebris();
