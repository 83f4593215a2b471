// Shock waves and debris: the two effect kinds that act on the game as well as showing.
#include "effects/shockwaves.h"

#include <cmath>

#include "audio/audio.h"
#include "base/config.h"
#include "base/numeric.h"
#include "base/simmath.h"
#include "base/timer.h"
#include "effects/calm.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "world/level.h"
#include "world/players.h"

namespace {

// Runs the rings and the debris, each kept in its own list in effectLists. The Add functions fill
// in a record, partly with random values, and append it. The Update functions run once a frame:
// for each entry they draw it, move it on by FrameTime and apply its effect on enemies or ships,
// and the callback's result says whether the entry stays in the list. Positions are
// level-relative, so levelPos is added wherever a screen height is needed.
int32_t FrameCountOf(int32_t textureIndex) {
  // The negative test must come before the cast, which would turn -1 into a huge index. An index
  // outside the table counts as 0 frames.
  if (textureIndex < 0 || textureIndex >= static_cast<int32_t>(textureTable.size())) return 0;
  return textureTable[static_cast<size_t>(textureIndex)].frameCount;
}

// Sweeps the destroying ring over the visible enemies: bosses and invulnerable types are spared.
void DestroyInside(const tshockwave& w) {
  // The sprite is drawn w.radius wide and centred, so its edge lies at half of that. The kill zone
  // ends just inside it: a radius of 200 kills within 90.
  const double reach = 0.45 * w.radius;
  const double reach2 = reach * reach;
  for (size_t i = 0; i < level.visibleEnemies.size(); ++i) {
    tenemy& e = VisibleEnemy(static_cast<int32_t>(i));
    const double ex = w.x - e.x;
    // Enemy heights count up from the bottom, so 768 - e.y is the enemy's level-relative y; an e.y
    // of 700 lies at 68.
    const double ey = 768 - w.y - e.y;
    // Squares are compared to save the root. A new ring with radius 0 hits nothing, since 0 >= 0
    // skips the enemy.
    if (RoundHalfEven64(ex * ex + ey * ey) >= reach2) continue;
    const tenemytype& t = TypeOf(e);
    // Enemies already at 0 or below are skipped, so they keep the killer they have.
    if (t.inv != 0 || t.boss != 0 || e.hitPoints <= 0) continue;
    e.hitPoints = -1;
    if (w.owner != -1) e.killer = w.owner;
  }
}

void ExplosionRing(const tshockwave& w) {
  PlaySample(sample::explo, 0, 50);
  const int32_t explo = FixedTexture(fixedtex::explo);
  // Fades from yellow towards red as the ring grows: green is 228 at radius 0 and 100 at
  // maxRadius, and 196 at 500 of 2000. The caller must rule out a maxRadius of 0.
  const uint32_t green =
      static_cast<uint32_t>(RoundHalfEven((w.maxRadius - w.radius) / w.maxRadius * 128 + 100));
  const int32_t size = RoundHalfEven(w.radius / 10);
  // The starting angle follows the radius, so successive rings do not put their explosions on the
  // same spokes. The 46 steps of 8 degrees close the circle, with the last on top of the first.
  const int32_t base = RoundHalfEven(w.radius) % 360;
  for (int32_t i = 0; i <= 45; ++i) {
    const double a = (base + 8 * i) * M_PI / 180;
    AddExplosion(RoundHalfEven(SimSin(a) * w.radius * 0.45 + w.x),
                 RoundHalfEven(SimCos(a) * w.radius * 0.45 + w.y), explo, 0.5, ColorRGB(255, green, 0),
                 size, 255, 1);
  }
}

void FinalExplosion(const tdebris& d) {
  const tspot p = ScatterPoint(RoundHalfEven(d.x), RoundHalfEven(d.y), 3, 6);
  AddExplosion(p.x, p.y, d.trailTexture, 1.0, d.colour, RoundHalfEven(d.size * 2.0), 255, 1);
}

}  // namespace

void AddShockWave(int32_t x, int32_t y, int32_t maxRadius, double speed, uint32_t colour, int32_t intensity,
                  uint8_t destroying, uint8_t armed, int32_t owner) {
  // Destroying rings are gameplay, not decoration: the option only hides the harmless ones.
  if (gameConfig.swaves != 1 && destroying == 0) return;
  tshockwave w;
  w.x = x;
  w.y = y;
  w.radius = 0;
  w.maxRadius = maxRadius;
  w.speed = speed;
  w.colour = colour;
  // Sprite angles count 400 units to a full turn.
  w.rotation = RandomRange(0, 399);
  w.intensity = intensity;
  w.destroying = destroying;
  w.armed = armed;
  w.timer = 0;
  w.owner = owner;
  effectLists.shockWaveList.push_back(w);
}

void UpdateShockWaves() {
  const double pos = level.levelPos;
  const double ringEvery = gameConfig.PartDens / 2.0 + 6;
  WalkEffectList(effectLists.shockWaveList, [pos, ringEvery](tshockwave& w) {
    // A max radius of 0 would divide by zero; such a ring shows nothing and ends at once below.
    const double fade = w.maxRadius != 0 ? 1 - w.radius / w.maxRadius : 0;
    // Fades evenly with growth: at radius 50 of 200 three quarters of the intensity are left. The
    // value passes through CalmIntensity along with w.shown, which belongs to this one ring.
    const int32_t intensity =
        CalmIntensity(w.shown, fade * w.intensity, w.x, w.y + pos, w.radius, w.radius, w.colour);
    DrawSprite(FixedTexture(fixedtex::shockw), 160, 0, w.x, w.y + pos, w.radius, w.radius, w.rotation,
               w.colour, 1, 0, intensity, 0.5, 0.5);
    w.rotation -= 2 * FrameTime;
    if (w.destroying != 0) {
      DestroyInside(w);
      // The timer runs for armed rings only, so an unarmed destroying ring kills but sets off no
      // explosions.
      if (w.armed != 0) w.timer += FrameTime;
      if (w.timer > ringEvery && w.maxRadius != 0) {
        w.timer = 0;
        ExplosionRing(w);
      }
    }
    // A ring ends once it is within 10 of maxRadius, so 120 ends at 110 or a little beyond, and
    // one of 10 or less is drawn for a single frame. The speed must be positive, or the ring would
    // stay for good.
    if (w.maxRadius - 10 > w.radius) {
      w.radius += w.speed * FrameTime;
      return true;
    }
    return false;
  });
}

void AddDebris(int32_t texture, int32_t size, uint32_t colour, double x, double y, int32_t trailTexture,
               double speedFactor, uint8_t hot, int32_t burnTime) {
  tdebris d;
  // Pieces live 30 to 39 time units under gravity and 50 to 249 without it.
  d.life = level.gravity != 0 ? 30 + RandomRange(0, 9) : 50 + RandomRange(0, 199);
  d.startLife = d.life;
  // burnTime stays as the divisor for the trail's strength while burn counts down from it.
  d.burnTime = burnTime;
  d.burn = burnTime;
  const int32_t r = RandomRange(0, 399);
  // The speed is 0 to 2.375 times speedFactor, so some pieces hardly move.
  const double s = RandomRange(0, 19) / 8.0 * speedFactor;
  d.vx = CosDeg(r) * s;
  d.vy = SinDeg(r) * s;
  d.x = x;
  d.y = y;
  d.texture = texture;
  d.frame = RandomRange(0, FrameCountOf(texture) - 1);
  d.size = size;
  d.colour = colour;
  d.hot = hot;
  d.trailTexture = trailTexture;
  d.rotation = RandomRange(0, 399);
  d.rotationSpeed = (RandomRange(0, 40) - 20) / 5.0;
  effectLists.debrisList.push_back(d);
}

void UpdateDebris() {
  const double pos = level.levelPos;
  const bool gravity = level.gravity != 0;
  WalkEffectList(effectLists.debrisList, [pos, gravity](tdebris& d) {
    // The square of the life left, from 1 down to 0. Under gravity a piece of size 40 is drawn 60
    // wide at first, 30 at half its life and 20 at the end, as if falling away from the viewer.
    const double fall = d.startLife != 0 ? d.life * d.life / (d.startLife * d.startLife) : 0;
    const double side = gravity ? fall * d.size + d.size * 0.5 : d.size;
    DrawSprite(d.texture, 175, d.frame, d.x, d.y + pos, side, side, RoundHalfEven(d.rotation), 0xFFFFFFFFu, 0,
               1, 255, 0.5, 0.5);
    d.x += d.vx * FrameTime;
    d.y += d.vy * FrameTime;
    d.life -= FrameTime;
    if (d.burn > 0 && d.hot != 0) {
      if (tickFlag) {
        // The trail weakens from 80 to 0 as the piece burns out; under gravity it also fades with
        // the fall, worked out anew because life has just dropped.
        int32_t w = d.burnTime != 0 ? RoundHalfEven(d.burn / d.burnTime * 80) : 0;
        const double fallNow = d.startLife != 0 ? d.life * d.life / (d.startLife * d.startLife) : 0;
        if (gravity) w = RoundHalfEven(w * fallNow);
        AddExplosion(RoundHalfEven(d.x + d.vx * d.size / 4), RoundHalfEven(d.y + d.vy * d.size / 4),
                     d.trailTexture, 0.5, d.colour, RoundHalfEven(d.size * 1.2), w, 0);
      }
      d.burn -= FrameTime;
    }
    d.rotation += d.rotationSpeed * FrameTime;
    const double half = d.size / 2.0;
    const double sy = d.y + pos;
    // This comes before the life test, so a piece that leaves the screen goes without an explosion
    // or a decal.
    if (d.x < -half || d.x > half + 1024 || sy < -half || sy > half + 768) return false;
    if (d.life <= 0) {
      FinalExplosion(d);
      if (gravity) AddDecal(RoundHalfEven(d.x), RoundHalfEven(d.y), d.size);
      return false;
    }
    // Cold pieces are only for show and skip both collision tests.
    if (d.hot == 0) return true;
    for (int32_t k = 0; k <= lastPlayer; ++k) {
      tplayer& p = playerStates[k];
      const tplayership& s = ShipOf(k);
      // Ship positions are screen positions, hence sy and not d.y. The first ship that contains
      // the point takes the hit and uses up the piece.
      if (p.posX < d.x && d.x < p.posX + s.width && p.posY < sy && sy < p.posY + s.height) {
        p.health -= p.diff;
        FinalExplosion(d);
        return false;
      }
    }
    const int32_t px = RoundHalfEven(d.x);
    const int32_t py = RoundHalfEven(d.y + pos);
    for (size_t e = 0; e < level.visibleEnemies.size(); ++e) {
      if (!PointInEnemy(px, py, static_cast<int32_t>(e))) continue;
      VisibleEnemy(static_cast<int32_t>(e)).hitPoints -= 40;
      FinalExplosion(d);
      return false;
    }
    return true;
  });
}
