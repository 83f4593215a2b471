// The ten effect lists and the purely visual effect kinds: engine exhaust, explosions, glows,
// sparks, textured particles and ground decals.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/shockwaves.h"
#include "effects/shots.h"

// Sample numbers of the sound table.
namespace sample {
constexpr int32_t explo = 1;
constexpr int32_t explo1 = 2;
constexpr int32_t nuke = 3;
constexpr int32_t laser1 = 4;
constexpr int32_t shock1 = 5;
constexpr int32_t laser2 = 6;
constexpr int32_t railgun = 7;
}  // namespace sample

struct texhaust {
  double x = 0;
  double y = 0;  // screen y, not level-relative
  double life = 255;
  double drift = 0;
  double intensityFactor = 1;
  uint32_t colour = 0;
};

struct texplosion {
  int32_t x = 0;
  int32_t y = 0;  // level-relative
  int32_t size = 0;
  uint32_t colour = 0;
  double animSpeed = 0;
  double frame = 0;
  int32_t texture = 0;
  double rotation = 0;
  double rotationSpeed = 0;
  int32_t intensity = 0;
  double shown = 0;  // the intensity drawn last frame, under calmer flashes
};

struct tglow {
  int32_t x = 0;
  int32_t y = 0;
  int32_t size = 0;
  uint32_t colour = 0;
  double intensity = 0;
  double fade = 0;
  double shown = 0;  // the intensity drawn last frame, under calmer flashes
};

struct tspark {
  double x = 0;
  double y = 0;
  int32_t direction = 0;  // 0 moves right, 100 up
  double startSpeed = 0;
  double speed = 0;
  uint32_t colour = 0;
  double sizeFactor = 1;
  double intensityFactor = 1;
};

struct tparticle {
  double x = 0;
  double y = 0;
  double vx = 0;
  double vy = 0;
  double direction = 0;
  int32_t texture = 0;
  int32_t frame = 0;
  double intensity = 0;
  double fade = 0;
  uint32_t colour = 0;
  double width = 0;
  double height = 0;
};

// A bonus item; gameplay spawns and collects them.
struct tbonus {
  int32_t x = 0;  // screen x of the centre
  int32_t y = 0;  // level-relative
  double frame = 0;
  int32_t kind = 0;  // 0 weapon, 1 health, 2 rocket
};

struct tdecal {
  int32_t x = 0;
  double y = 0;
  int32_t strength = 0;
  int32_t size = 0;
  int32_t rotation = 0;
};

// Records live by value in the vectors; the capacity survives ClearEffectLists so a level's
// second wave of effects allocates nothing.
struct teffectlists {
  bool created = false;
  std::vector<texhaust> exhaustList;
  std::vector<texplosion> explosionList;
  std::vector<tshot> shotList;
  std::vector<tdebris> debrisList;
  std::vector<tglow> glowList;
  std::vector<tspark> sparkList;
  std::vector<tshockwave> shockWaveList;
  std::vector<tbonus> bonusList;
  std::vector<tparticle> particleList;
  std::vector<tdecal> decalList;
};
extern teffectlists effectLists;

void CreateEffectLists();
void ClearEffectLists();
void FreeEffectLists();

void AddExhaust(uint32_t colour, double x, double y, double drift, double intensityFactor);
// A point scattered around (x, y): x - reach + random 0..span, then the same for y. The two draws
// are taken in that order; left in one argument list their order would be the compiler's choice.
struct tspot {
  int32_t x, y;
};
tspot ScatterPoint(int32_t x, int32_t y, int32_t reach, int32_t span);

void AddExplosion(int32_t x, int32_t y, int32_t texture, double animSpeed, uint32_t colour, int32_t size,
                  int32_t intensity, uint8_t withGlows);
void AddGlow(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t intensity, double fade);
void AddSpark(uint32_t colour, double x, double y, double speedFactor, double sizeFactor);
void AddParticle(int32_t texture, uint32_t colour, double x, double y, double direction, double speed,
                 double width, double height, double intensity, double fade);
void AddDecal(int32_t x, int32_t y, int32_t size);

void UpdateExhaust();
void UpdateExplosions();
void UpdateGlows();
void UpdateSparks();
void UpdateParticles();
void UpdateDecals();

// One pass over a list: step(record) draws and advances it and returns false when it is spent.
// A spent record is dropped at once and the survivors close up in the same pass, keeping their
// order. NOTE: step must not append to the list being walked (it would move the records).
template <class T, class Step>
void WalkEffectList(std::vector<T>& list, Step step) {
  std::size_t kept = 0;
  std::size_t i = 0;
  for (; i < list.size(); ++i) {
    if (!step(list[i])) continue;
    if (kept != i) list[kept] = list[i];
    ++kept;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(i));
}
