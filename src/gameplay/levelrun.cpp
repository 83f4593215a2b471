// The level run: one frame of a running level in its fixed order, with the enemy pass (draw,
// guns, turn, movement pattern, death steps, final destruction).
#include "gameplay/levelrun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/audio.h"
#include "base/config.h"
#include "base/numeric.h"
#include "base/simmath.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "effects/shockwaves.h"
#include "effects/shots.h"
#include "effects/stars.h"
#include "gameplay/background.h"
#include "gameplay/bonus.h"
#include "gameplay/enemytypes.h"
#include "gameplay/hud.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/textures.h"

namespace {

constexpr int32_t kExploSample = 1;
constexpr int32_t kExplo1Sample = 2;
constexpr double kPi = 3.14159265358979323846;

const uint32_t kWhite = ColorRGB(255, 255, 255);

tplayer& Player(int32_t k) {
  return playerStates[std::clamp(k, 0, 1)];
}

// Pattern divisors: a type with no wavelength (or no homing divisor) divides by 1.
double Divisor(double v) {
  return v == 0 ? 1.0 : v;
}

int32_t Pan(double x) {
  return RoundHalfEven((x - 512) / 5.12);
}

uint8_t Channel(uint8_t base, uint8_t bound) {
  return static_cast<uint8_t>(std::min<int32_t>(255, base + Random(bound)));
}

// The channel sums are held at 255 (a wrap would turn a bright red into a dark one).
uint32_t RandomColour(const tenemytype& T) {
  uint8_t r = Channel(T.exploR, T.exploRandR);
  uint8_t g = Channel(T.exploG, T.exploRandG);
  uint8_t b = Channel(T.exploB, T.exploRandB);
  return ColorRGB(r, g, b);
}

// Level-relative position around the enemy, moved by up to r in x and in y.
tspot Scattered(const tenemy& E, int32_t r) {
  r = std::min(r, enemySpreadLimit);
  return ScatterPoint(RoundHalfEven(E.x), RoundHalfEven(768 - E.y), r, 2 * r);
}

int32_t FrameCount(int32_t textureIndex) {
  if (textureIndex < 0 || textureIndex >= static_cast<int32_t>(textureTable.size())) return 1;
  return std::max(1, textureTable[static_cast<size_t>(textureIndex)].frameCount);
}

void DueMessages() {
  std::vector<tmessage>& list = level.levelMessages;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].pos <= level.levelPos) {
      AddMessage(list[i].text);
      continue;
    }
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.resize(kept);
}

void AdvanceGunTimers(double t) {
  for (tenemytype& T : level.enemyTypes) {
    for (tenemygun& G : T.guns) {
      if (G.del <= G.timer) {
        G.timer = 0;
        G.target = static_cast<uint8_t>(G.target + 1);
        if (G.target > lastPlayer) G.target = 0;
      }
      G.timer += t;
    }
  }
}

void FireGun(const tenemy& E, const tenemygun& G) {
  double ox = 0, oy = 0;
  // Squares and sum in 32-bit integers, wrapping on overflow: an offset beyond about 46340 comes out
  // shorter. A sum that wraps negative has no root; such a muzzle stays at the centre.
  const uint32_t ux = static_cast<uint32_t>(G.posX), uy = static_cast<uint32_t>(G.posY);
  const int32_t squares = static_cast<int32_t>(ux * ux + uy * uy);
  if (squares > 0) {
    const double d = std::sqrt(static_cast<double>(squares));
    double a = SimAcos(std::clamp(G.posX / d, -1.0, 1.0)) * 180.0 / kPi;
    double base = G.posY > 0 ? a + 180 : 180 - a;
    double w = 0.9 * E.angle + base;
    ox = CosDeg(w) * d;
    oy = -SinDeg(w) * d;
  }
  double x1 = E.x + ox;
  double y1 = 768 - E.y + oy;
  double dir;
  if (G.aim == 0) {
    dir = G.angle + E.angle;
  } else {
    const tplayer& P = Player(G.target);
    double dx = P.posX - x1;
    double dy = P.posY - (y1 + level.levelPos);
    double dist = std::sqrt(dx * dx + dy * dy);
    // A shot that doesn't move gets no lead (it would divide by zero).
    double lead = G.speed == 0 ? 0.0 : dist / (G.speed * 30) * (level.scrollSpeed * 30);
    dir = AngleTo(x1, y1 + level.levelPos, P.posX + 25, P.posY + 30 - lead);
  }
  AddShot(G.shotKind, G.rail, enemyShotOwner, x1, y1, dir, G.dam, G.speed);
}

void Move(tenemy& E, const tenemytype& T, double t) {
  const double levelPos = level.levelPos;
  switch (T.patt) {
    case 0:
      E.x += E.moveX * t;
      E.y -= E.moveY * t;
      break;
    case 1:
      E.x = E.startX - SimSin((E.y - levelPos) / Divisor(E.moveX)) * E.moveY;
      E.y -= T.my1 * t;
      break;
    case 2:
      if (E.hitPoints > 0) {
        E.x = E.startX - SimSin((E.y + levelPos) / Divisor(E.moveX)) * E.moveY;
        if (EnemyScreenY(E) - T.height / 2.0 < T.mx1) {
          E.y = E.y + level.scrollSpeed * t - T.my1 * t;
        } else {
          E.y += level.scrollSpeed * t;
        }
      } else {
        // exploCount 0 would divide by zero here; such an enemy is destroyed this very frame.
        double steps = std::max(T.exploCount, 1);
        E.y += (1 - E.deathStep / steps / 2) * level.scrollSpeed * t;
      }
      break;
    case 3:
      E.x -= T.mx1 * t;
      E.y = E.startY - SimSin((E.x - levelPos) / Divisor(E.moveX)) * E.moveY;
      break;
    case 4: {
      const tplayer& P = Player(E.targetPlayer);
      double div = Divisor(E.moveX);
      if (E.x < P.posX) {
        E.x += ((P.posX - E.x) / div + E.moveY) * t;
      } else {
        E.x += ((P.posX - E.x) / div - E.moveY) * t;
      }
      double s = EnemyScreenY(E);
      if (s < P.posY) {
        E.y -= ((P.posY - s) / div + E.moveY) * t;
      } else {
        E.y -= ((P.posY - s) / div - E.moveY) * t;
      }
      break;
    }
    default:
      break;
  }
}

void FinalDestruction(const tenemy& E, const tenemytype& T) {
  if (T.shockSize > 0 && T.shockCount >= 0) {
    for (int32_t k = 0; k <= T.shockCount; ++k) {
      tspot p = Scattered(E, T.shockRand);
      AddShockWave(p.x, p.y, T.shockSize, T.shockSpeed, RandomColour(T), 100, 0, 0, -1);
    }
  }
  PlaySample(kExploSample, Pan(E.x), 70);
  for (int k = 0; k < 4; ++k) {
    tspot p = Scattered(E, T.exploRand);
    AddExplosion(p.x, p.y, T.exploGfx, T.anim, RandomColour(T), T.exploSize, 255, 1);
  }
  for (int32_t k = 0; k < T.partsCount; ++k) {
    AddDebris(T.parts, T.partSize, RandomColour(T), E.x, 768 - E.y, T.exploGfx, 1.5, 1, T.burn);
  }
  int32_t n = RoundHalfEven(static_cast<double>(T.spark) / PartDensDivisor());
  for (int32_t k = 0; n >= 0 && k <= n; ++k) AddSpark(RandomColour(T), E.x, 768 - E.y, 0.9, T.sparkSize);
  if (T.bTime == 1) slowTimer = 105;
  if (E.bonus >= 0) AddBonus(RoundHalfEven(E.x), RoundHalfEven(768 - E.y), E.bonus);
  if (E.killer != -1) {
    tplayer& P = Player(E.killer);
    P.score += RoundHalfEven(T.points * P.diff);
    std::string shown = std::to_string(RoundHalfEven(P.scoreShown));
    for (size_t i = 0; i < shown.size(); ++i) {
      double x = E.killer == 0 ? 10.0 + 20.0 * i : 1024.0 - 20.0 * i - 10;
      AddParticle(FixedTexture(fixedtex::glow), P.colour, x, RoundHalfEven(34 - level.levelPos), 0,
                  level.scrollSpeed, 50, 40, 200, -5);
    }
  }
}

void DeathStep(tenemy& E, const tenemytype& T, double t) {
  E.deathTimer += t;
  if (T.delay > E.deathTimer) return;
  if (E.deathStep < T.exploCount - 1) {
    PlaySample(kExplo1Sample, Pan(E.x), 30);
    tspot p = Scattered(E, T.exploRand);
    AddExplosion(p.x, p.y, T.exploGfx, 1.2 * T.anim, RandomColour(T), RoundHalfEven(T.exploSize / 2.0), 255,
                 1);
    if (level.gravity == 0) {
      int32_t m = RoundHalfEven(static_cast<double>(T.partsSmallCount) / PartDensDivisor());
      for (int32_t k = 0; k < m; ++k) {
        AddDebris(T.parts, RoundHalfEven(T.partSize * 0.5), RandomColour(T), E.x, 768 - E.y, T.exploGfx, 1.0,
                  0, -1);
      }
    }
  }
  E.deathTimer = 0;
  E.deathStep += 1;
}

// The steps of enemy `index`; true when it was destroyed (the caller drops it).
bool EnemySteps(int32_t index, double t) {
  tenemy& E = level.enemies[static_cast<size_t>(index)];
  const tenemytype& T = TypeOf(E);

  double screenY = EnemyScreenY(E);
  double half = T.height / 2.0;
  if (!(-half < screenY && screenY < 768 + half)) {
    if (T.boss == 1) level.hasBoss = true;
    return false;
  }

  DrawSprite(T.gfx, 170, RoundHalfEven(E.frame), E.x, screenY, T.width, T.height, RoundHalfEven(E.angle),
             T.colour, 0, 1, 255, 0.5, 0.5);

  if (T.boss == 1) {
    level.bossVisible = true;
    level.bossBar = T.str == 0 ? 0 : RoundHalfEven(std::clamp(E.hitPoints / T.str * 29, -1.0e6, 1.0e6));
  }

  if (E.hitPoints > 0) {
    for (const tenemygun& G : T.guns) {
      if (G.del <= G.timer) FireGun(E, G);
    }
  }

  E.angle += E.spin * t;
  E.frame += T.animRate * t;
  int32_t n = FrameCount(T.gfx);
  if (RoundHalfEven(E.frame) >= n) E.frame = E.frame - n + T.animFFrame;

  Move(E, T, t);

  bool destroyed = false;
  if (E.deathStep >= T.exploCount) {
    FinalDestruction(E, T);
    destroyed = true;
  }

  if (E.deathStep < T.exploCount) {
    if (T.boss == 1) level.bossAlive = true;
    level.visibleEnemies.push_back(index);
  }

  if (E.hitPoints <= 0) DeathStep(E, T, t);
  // NOTE: a boss leaves the list at the end of the frame of its final destruction; counting it
  // as still there would fail the mission for the very kill that the level end waited for.
  if (T.boss == 1 && !destroyed) level.hasBoss = true;
  return destroyed;
}

void EnemyPass(double t) {
  std::vector<tenemy>& list = level.enemies;
  const size_t count = list.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    // Close the gap left by destroyed enemies as we go: the order stays, and the index handed
    // to visibleEnemies is the enemy's final one.
    if (kept != i) list[kept] = list[i];
    if (!EnemySteps(static_cast<int32_t>(kept), t)) ++kept;
  }
  list.resize(kept);
}

void DrawOverlays() {
  for (int32_t index : level.visibleEnemies) {
    const tenemy& E = level.enemies[static_cast<size_t>(index)];
    const tenemytype& T = TypeOf(E);
    if (T.overlay == -1) continue;
    DrawSprite(T.overlay, 170, RoundHalfEven(E.frame), E.x, EnemyScreenY(E), T.width, T.height,
               RoundHalfEven(E.angle), kWhite, 1, 0, 255, 0.5, 0.5);
  }
}

}  // namespace

void RunLevel(const tlevelends& ends) {
  const double t = FrameTime;
  // NOTE: the level's end and the game over may load a level on the way. The remaining steps still
  // run, on the new level: it leaves this frame scrolled once, and its ships may already act on
  // held keys.

  DueMessages();
  AdvanceGunTimers(t);
  RunBaseLayer();
  UpdateDecals();
  UpdateStars();
  RunLayerFlares();
  RunUpperLayers();
  UpdateShots();
  UpdateDebris();

  level.visibleEnemies.clear();
  level.hasBoss = false;
  level.bossAlive = false;
  level.bossVisible = false;
  EnemyPass(t);

  if (CheckLevelEnd()) ends.finished();
  if (!UpdatePlayers()) ends.shipLost();

  DrawOverlays();
  UpdateExhaust();
  UpdateExplosions();
  UpdateShockWaves();
  UpdateSparks();
  UpdateParticles();
  DrawLensFlares();
  UpdateGlows();
  UpdateBonuses();
  DrawHud();

  level.levelPos += t * level.scrollSpeed;
}
