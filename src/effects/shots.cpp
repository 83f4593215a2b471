// Shots and rockets: one list for the players' weapon shots, their homing rockets and the enemies'
// shots. Looks, trails and hit effects go by the shot's kind.
#include "effects/shots.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "base/config.h"
#include "base/numeric.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "platform/clock.h"
#include "world/level.h"
#include "world/players.h"

namespace {

// Moves, draws and collides every shot in effectLists.shotList, whoever fired it. AddShot appends
// a shot and shows a flash for some kinds. Each frame UpdateShots moves a shot, steers it if it is
// a rocket, draws it, drops it when off screen, and then tests for a hit and shows the effect. The
// kind selects looks, trail, homing and hit effect, while the owner selects who can be hit. Shot
// heights are level-relative and directions count 400 units to a full turn.
constexpr uint32_t white = 0xFFFFFFFFu;

int32_t Tex(int32_t k) {
  return FixedTexture(k);
}

void DrawBullet(double dx, double sy, double direction, uint32_t colour) {
  DrawSprite(Tex(fixedtex::bullet), 175, 0, dx, sy, 5, 24, RoundHalfEven(direction), colour, 1, 0, 255, 0.5,
             0.5);
}

// The remainder in C++ keeps the sign of v, so a negative one is lifted into 0..399: -30 gives
// 370. The backward-turning flare of kind 22 needs this.
int32_t Mod400(int32_t v) {
  int32_t m = v % 400;
  return m < 0 ? m + 400 : m;
}

// The rocket's flame: width, height, angle and intensity drawn in that order.
void DrawFlame(int32_t dx, double sy) {
  // Each random number gets its own statement because C++ leaves the order in which arguments are
  // evaluated open; drawn inside the call, they could come in another order.
  const int32_t width = 30 + RandomRange(0, 2);
  const int32_t height = 30 + RandomRange(0, 2);
  const int32_t angle = RandomRange(0, 399);
  const int32_t intensity = 200 + RandomRange(0, 54);
  DrawSprite(Tex(fixedtex::glow), 170, 0, dx, sy, width, height, angle, ColorRGB(255, 178, 50), 1, 0,
             intensity, 0.5, 0.5);
}

// With shot rims on, an enemy shot sits in a dark outline of its own shape: it stands out from
// the players' shots and from bright backgrounds by lightness, not by a colour a colour-blind
// player may not tell apart. Drawn before the shot, subtracting the background's light.
void DarkRim(int32_t texture, int32_t frame, double dx, double sy, double w, double h, double angle,
             double pivotX, double pivotY) {
  if (gameConfig.shotRims == 0) return;
  // Added to the whole width and height, so 5 show on each side. With a height of 120 and a pivot
  // of 0.1 the new pivot is (12 + 5) / 130, about 0.131.
  constexpr double kRim = 10;
  const double rw = w + kRim, rh = h + kRim;
  // The pivot moves so the rim stays centred on the shot's own box.
  const double px = (pivotX * w + kRim / 2) / rw, py = (pivotY * h + kRim / 2) / rh;
  DrawSprite(texture, 175, frame, dx, sy, rw, rh, angle, white, 1, 0, -255, px, py);
  // A round, softer shadow around the outline, sized by its longer side: a 5 by 24 bullet has a 15
  // by 34 outline and gets a glow of 30.6.
  DrawSprite(Tex(fixedtex::glow), 175, 0, dx, sy, std::max(rw, rh) * 0.9, std::max(rw, rh) * 0.9, 0, white, 1,
             0, -200, 0.5, 0.5);
}

void DrawEnemyBullet(double dx, double sy, double direction, uint32_t colour) {
  DarkRim(Tex(fixedtex::bullet), 0, dx, sy, 5, 24, RoundHalfEven(direction), 0.5, 0.5);
  DrawBullet(dx, sy, direction, colour);
}

// The hit of the plain bullets: a small explosion scattered by up to 5 around the hit.
void SmallHitExplosion(int32_t dx, int32_t dy, uint32_t colour) {
  const tspot p = ScatterPoint(dx, dy, 5, 10);
  AddExplosion(p.x, p.y, Tex(fixedtex::explo), 1.0, colour, 20, 255, 1);
}

// Look and trail of one shot at its drawn point (dx, dy), dy level-relative.
void DrawShot(const tshot& s, int32_t dx, int32_t dy) {
  const double sy = dy + level.levelPos;
  const int32_t lightY = RoundHalfEven(dy + level.levelPos);
  const int32_t n = ShotSparkCount();
  switch (s.kind) {
    case 0:
      DrawBullet(dx, sy, s.direction, ColorRGB(0, 236, 236));
      break;
    case 1:
      DrawBullet(dx, sy, s.direction, ColorRGB(0, 236, 236));
      // The shot is drawn every frame but leaves its trail only on ticks; without this test every
      // frame would add more particles. The other kinds' trails do the same.
      if (tickFlag) {
        AddGlow(dx, dy, 50, ColorRGB(0, 255, 200), 100, 20);
        AddGlow(dx, dy, 20, white, 200, 30);
        AddParticle(Tex(fixedtex::glow), ColorRGB(0, 255, 200), s.x, s.y, s.direction, 0, 10, 140, 255, -50);
        AddParticle(Tex(fixedtex::glow), ColorRGB(0, 255, 200), s.x, s.y, s.direction, 0, 20, 5, 255, -50);
      }
      break;
    case 2:
      DrawBullet(dx, sy, s.direction, ColorRGB(172, 255, 255));
      if (tickFlag) {
        // The flashes grow with the shot's age, from 10 at the start to the limit of 25 at age
        // 7.5.
        const double side = std::min(25.0, s.age * 2 + 10);
        AddParticle(Tex(fixedtex::flash), white, s.x, s.y, RandomRange(0, 399), 0, side, side, 255, -60);
      }
      break;
    case 4:
      DrawBullet(dx, sy, s.direction, ColorRGB(200, 200, 255));
      AddLight(dx, lightY, ColorRGB(200, 200, 255), 1, 0.2);
      if (tickFlag)
        for (int32_t i = 0; i < n; ++i) AddSpark(ColorRGB(200, 200, 255), dx, dy, 0.2, 1.0);
      break;
    case 5:
      DrawBullet(dx, sy, s.direction, ColorRGB(0, 255, 0));
      AddLight(dx, lightY, ColorRGB(0, 255, 0), 1, 0.2);
      if (tickFlag)
        for (int32_t i = 0; i < n; ++i)
          AddSpark(ColorRGB(static_cast<uint32_t>(100 + RandomRange(0, 99)), 255, 0), dx, dy, 0.2, 1.0);
      break;
    case 6:
      // Steps through six frames, one for every 5 time units: age 12 shows frame 2, and age 30 is
      // back at frame 0.
      DrawSprite(Tex(fixedtex::bullet3), 175, RoundHalfEven(s.age / 5) % 6, dx, sy, 20, 20, 0, white, 1, 0,
                 255, 0.5, 0.5);
      AddLight(dx, lightY, ColorRGB(255, 210, 0), 1, 0.1);
      break;
    case 20:
      // The pivot lies 42 down the 48 high sprite, so the rocket turns about a point near its
      // tail, where the flame is drawn too.
      DrawSprite(Tex(fixedtex::rocket), 175, 0, dx, sy, 15, 48, RoundHalfEven(s.direction), white, 0, 1, 255,
                 0.5, 0.875);
      DrawFlame(dx, sy);
      if (tickFlag) {
        AddExplosion(dx, dy, Tex(fixedtex::explo), 0.4, ColorRGB(200, 200, 200), 25, 100, 0);
        AddExplosion(dx, dy, Tex(fixedtex::explo), 1.2, ColorRGB(255, 128, 0), 30, 255, 0);
      }
      break;
    case 21:
      DrawEnemyBullet(dx, sy, s.direction, ShotColourC21(s.x, s.y));
      break;
    case 22: {
      // One unit every 10 ms makes a full turn in 4 seconds. The angle comes from the clock and
      // not from the shot's age, so all shots of this kind turn in step, with the flare going the
      // other way.
      const int32_t t = RoundHalfEven(plat::CurrentClock().TickMs() / 10.0);
      DarkRim(Tex(fixedtex::bullet1), 0, dx, sy, 31, 31, Mod400(t), 0.5, 0.5);
      DrawSprite(Tex(fixedtex::bullet1), 175, 0, dx, sy, 31, 31, Mod400(t), ColorRGB(200, 255, 0), 1, 0, 255,
                 0.5, 0.5);
      DrawSprite(Tex(fixedtex::flares), 175, 1, dx, sy, 61, 61, Mod400(-t), white, 1, 0, 255, 0.5, 0.5);
      break;
    }
    case 23:
      // The pivot is 12 down the 120 high sprite, so the shot's point, which is also the one
      // tested for hits, lies near one end. The rim must get the same pivot to stay in line.
      DarkRim(Tex(fixedtex::bullet2), 0, dx, sy, 30, 120, RoundHalfEven(s.direction), 0.5, 0.1);
      DrawSprite(Tex(fixedtex::bullet2), 175, 0, dx, sy, 30, 120, RoundHalfEven(s.direction), white, 1, 0,
                 255, 0.5, 0.1);
      AddLight(dx, lightY, ColorRGB(200, 255, 0), 1, 0.6);
      if (tickFlag) {
        // The two particles start at random across the shot, the first from -10 to +9 and the
        // second from -5 to +4.
        const int32_t x1 = dx - 10 + RandomRange(0, 19);
        const int32_t speed1 = 2 + RandomRange(0, 3);
        AddParticle(Tex(fixedtex::glow), ColorRGB(200, 255, 0), x1, dy, 0, speed1, 40, 40, 200, -10);
        const int32_t x2 = dx - 5 + RandomRange(0, 9);
        const int32_t speed2 = 2 + RandomRange(0, 3);
        AddParticle(Tex(fixedtex::glow), white, x2, dy, 0, speed2, 30, 30, 200, -15);
      }
      break;
    case 24:
      DrawEnemyBullet(dx, sy, s.direction, ColorRGB(128, 255, 0));
      if (tickFlag)
        AddParticle(Tex(fixedtex::barrow), ColorRGB(128, 255, 0), dx, dy, s.direction, 0, 15, 5, 255, -30);
      break;
    case 25:
      DarkRim(Tex(fixedtex::shockexplo), 0, dx, sy, 30, 30, 0, 0.5, 0.5);
      DrawSprite(Tex(fixedtex::shockexplo), 175, 0, dx, sy, 30, 30, 0, white, 1, 0, 255, 0.5, 0.5);
      // Outside the tick test, so this spark comes every frame.
      AddSpark(ColorRGB(102, 204, 255), dx, dy, 1.0, 0.6);
      if (tickFlag) {
        const tspot p = ScatterPoint(dx, dy, 10, 19);
        const int32_t size = 60 + RandomRange(0, 19);
        AddExplosion(p.x, p.y, Tex(fixedtex::shockexplo), 1.0, white, size, 200, 0);
      }
      break;
    case 26:
      DrawEnemyBullet(dx, sy, s.direction, ColorRGB(200, 255, 0));
      break;
    default:
      break;  // kinds 3, 7..19 fly unseen
  }
}

void HitEffect(const tshot& s, int32_t dx, int32_t dy) {
  const int32_t n = ShotSparkCount();
  const int32_t explo = Tex(fixedtex::explo);
  // True for a shot that ends with its hit, and on ticks for a continuous one. A continuous shot
  // stays alive and comes here in every frame of contact, so without this kinds 4 and 5 would pile
  // up explosions.
  const bool everyFrame = s.continuous == 0 || tickFlag;
  switch (s.kind) {
    case 0:
      SmallHitExplosion(dx, dy, ColorRGB(0, 236, 236));
      break;
    case 1:
      for (int i = 0; i < 3; ++i) {
        const tspot p = ScatterPoint(dx, dy, 10, 20);
        AddGlow(p.x, p.y, 5, ColorRGB(0, 255, 200), 150, 10);
      }
      for (int32_t i = 0; i < n; ++i) AddSpark(ColorRGB(0, 255, 200), dx, dy, 0.5, 0.3);
      break;
    case 2:
      for (int32_t i = 0; i < n; ++i) {
        const int32_t direction = RandomRange(0, 399);
        const int32_t speed = 5 + RandomRange(0, 2);
        AddParticle(Tex(fixedtex::flash), white, s.x, s.y, direction, speed, 20, 20, 100, -10);
        AddSpark(ColorRGB(108, 255, 255), s.x, s.y, 1.0, 0.5);
      }
      break;
    case 4:
      if (!everyFrame) break;
      for (int32_t i = 0; i < n; ++i) AddSpark(ColorRGB(200, 200, 255), dx, dy, 1.0, 0.6);
      AddExplosion(dx, dy, explo, 1.0, ColorRGB(240, 240, 255), 35, 255, 1);
      break;
    case 5:
      if (!everyFrame) break;
      // A ring only for show: it destroys nothing and is left out when the shock wave option is
      // off.
      AddShockWave(dx, dy, 120, 4, ColorRGB(100, 255, 0), 30, 0, 0, -1);
      AddExplosion(dx, dy, explo, 0.8, ColorRGB(100, 255, 0), 50, 255, 1);
      break;
    case 6:
      // This ring destroys, so it appears whatever the option says. It has no owner, so enemies it
      // kills keep the killer they had, and it is not armed, so it sets off no explosions.
      AddShockWave(dx, dy, 150, 15, ColorRGB(255, 210, 0), 255, 1, 0, -1);
      AddGlow(dx, dy, 250, ColorRGB(255, 210, 0), 255, 15);
      AddGlow(dx, dy, 200, white, 255, 20);
      break;
    case 20:
      for (int i = 0; i < 2; ++i) {
        const tspot p = ScatterPoint(dx, dy, 20, 39);
        const int32_t fade = 3 + RandomRange(0, 2);
        AddGlow(p.x, p.y, 1000, white, 200, fade);
      }
      AddGlow(dx, dy, 1500, ColorRGB(100, 150, 255), 200, 5);
      AddGlow(dx, dy, 3500, white, 200, 15);
      PlaySample(sample::nuke, 0, 80);
      // The first ring is only for show and runs ahead at twice the speed. The second does the
      // destroying: it is armed, credits the rocket's owner and grows to at least 1990, which
      // kills up to about 895 from the hit.
      AddShockWave(dx, dy, 1800, 40, ColorRGB(255, 100, 0), 200, 0, 0, -1);
      AddShockWave(dx, dy, 2000, 20, ColorRGB(255, 160, 0), 255, 1, 1, s.owner);
      AddExplosion(dx, dy, explo, 0.8, ColorRGB(255, 128, 0), 45, 255, 1);
      break;
    case 21:
      SmallHitExplosion(dx, dy, ShotColourC21(s.x, s.y));
      break;
    case 22:
      AddShockWave(dx, dy, 100, 30, ColorRGB(255, 255, 0), 200, 0, 0, -1);
      AddExplosion(dx, dy, explo, 1.0, ColorRGB(255, 255, 0), 80, 255, 1);
      break;
    case 23:
      AddShockWave(dx, dy, 150, 10, ColorRGB(200, 255, 0), 200, 0, 0, -1);
      AddExplosion(dx, dy, explo, 1.0, ColorRGB(200, 255, 0), 80 + RandomRange(0, 79), 255, 1);
      break;
    case 25:
      AddShockWave(dx, dy, 150, 10, ColorRGB(170, 255, 255), 200, 0, 0, -1);
      break;
    case 26:
      SmallHitExplosion(dx, dy, ColorRGB(200, 255, 0));
      break;
    // Kind 24 ends up here as well: it is drawn and does damage but shows no effect on a hit.
    default:
      break;
  }
}

// Homing: turn towards the nearest visible enemy once the rocket is 10 time units old.
void SteerRocket(tshot& s, int32_t dx, int32_t dy) {
  // Squared distances are compared, and the starting value stands for over 31000 pixels, far more
  // than the screen measures. If no enemy is visible, found stays -1 and the rocket flies straight
  // on.
  int64_t best = 1000000000;
  int32_t found = -1;
  for (int32_t e = 0; e < static_cast<int32_t>(level.visibleEnemies.size()); ++e) {
    const tenemy& en = VisibleEnemy(e);
    const double ex = dx - en.x;
    const double ey = dy - (768 - en.y);
    const int64_t d = RoundHalfEven64(ex * ex + ey * ey);
    if (d < best) {
      best = d;
      found = e;
    }
  }
  if (found < 0 || s.age <= 10) return;
  const tenemy& en = VisibleEnemy(found);
  // Both points are given as screen positions; the enemy's height is turned over first because it
  // counts from the bottom.
  const double target = AngleTo(s.x, s.y + level.levelPos, en.x, 768 - en.y + level.levelPos);
  // Turns at a fixed 4 units, or 3.6 degrees, per time unit. There is no dead zone, so a rocket on
  // course swings about its target by up to one step.
  if (s.direction >= target)
    s.direction -= 4 * FrameTime;
  else
    s.direction += 4 * FrameTime;
}

// Returns true when the shot hit a target in this frame.
bool HitTest(const tshot& s) {
  // Tests the shot's true position, not the drawn one, so the sideways sway of kind 5 does not
  // move its hits.
  const int32_t px = RoundHalfEven(s.x);
  const int32_t py = RoundHalfEven(s.y + level.levelPos);
  // A continuous shot hits again in each frame of contact, so its damage is scaled by the frame's
  // length: 10 over half a time unit takes 5. Other shots hit once, with full damage.
  const double d = s.continuous != 0 ? s.damage * FrameTime : s.damage;
  // The owner is used as an index into playerStates below, so only 0 and 1 may pass.
  if (s.owner == 0 || s.owner == 1) {
    for (int32_t e = 0; e < static_cast<int32_t>(level.visibleEnemies.size()); ++e) {
      if (!PointInEnemy(px, py, e)) continue;
      tenemy& en = VisibleEnemy(e);
      // A larger diff weakens the players' shots here and strengthens enemy shots below: 2 halves
      // the one and doubles the other. Invulnerable enemies lose nothing but still stop the shot.
      if (TypeOf(en).inv == 0) en.hitPoints -= d / playerStates[s.owner].diff;
      // Set on every hit, not just the deadly one, so the player who hit last is the one on
      // record.
      en.killer = s.owner;
      return true;
    }
    return false;
  }
  if (s.owner == enemyShotOwner) {
    for (int32_t k = 0; k <= lastPlayer; ++k) {
      if (!PointInShip(px, py, k)) continue;
      tplayer& p = playerStates[k];
      p.health -= d * p.diff * ShipOf(k).damageFactor;
      return true;
    }
  }
  // A shot with another owner passes through everything.
  return false;
}

}  // namespace

int32_t ShotSparkCount() {
  // The added 1 keeps a burst from being empty when the density is low: a divisor of 3 gives 3.33,
  // rounded to 3, and so 4 sparks.
  return RoundHalfEven(10.0 / PartDensDivisor()) + 1;
}

uint32_t ShotColourC21(double x, double y) {
  // y / 50 is an angle in radians, turned into degrees for SinDeg, so the colours repeat about
  // every 314 pixels.
  const double sy = SinDeg(y / 50 * 180 / M_PI);
  const double sx = SinDeg(x / 50 * 180 / M_PI);
  // With sines from -1 to 1 the green and blue parts stay within 0..250 and red within 5..255, so
  // the casts never see a negative value. Red and blue always add up to 255.
  return ColorRGB(static_cast<uint32_t>(255 - RoundHalfEven((sy + 1) * 125)),
                  static_cast<uint32_t>(RoundHalfEven((sx + 1) * 125)),
                  static_cast<uint32_t>(RoundHalfEven((sy + 1) * 125)));
}

void AddShot(int32_t kind, uint8_t continuous, int32_t owner, double x, double y, double direction,
             double damage, double speed) {
  tshot s;
  s.x = x;
  s.y = y;
  s.direction = direction;
  s.damage = damage;
  s.kind = kind;
  s.speed = speed;
  s.continuous = continuous;
  s.age = 0;
  s.owner = owner;
  effectLists.shotList.push_back(s);
  const int32_t explo = Tex(fixedtex::explo);
  // Flashes where the shot starts. Kinds not listed appear without one.
  switch (kind) {
    case 21:
      AddExplosion(RoundHalfEven(x), RoundHalfEven(y), explo, 5, ShotColourC21(x, y), 20, 255, 1);
      break;
    case 22:
      AddExplosion(RoundHalfEven(x), RoundHalfEven(y), explo, 5, ColorRGB(255, 255, 0), 50, 255, 1);
      break;
    case 23:
      AddParticle(Tex(fixedtex::glow), white, x, y, 0, level.scrollSpeed, 50, 50, 255, -10);
      AddParticle(Tex(fixedtex::glow), ColorRGB(200, 255, 0), x, y, 0, level.scrollSpeed, 90, 90, 255, -10);
      break;
    case 25:
      AddExplosion(RoundHalfEven(x), RoundHalfEven(y), Tex(fixedtex::shockexplo), 0.7, white, 40, 255, 1);
      break;
    default:
      break;
  }
}

void UpdateShots() {
  WalkEffectList(effectLists.shotList, [](tshot& s) {
    // The factor 0.9 turns 400 units into 360 degrees. Direction 0 flies up the screen and 100
    // flies left.
    s.x -= SinDeg(s.direction * 0.9) * FrameTime * s.speed;
    s.y -= CosDeg(s.direction * 0.9) * FrameTime * s.speed;
    int32_t dx = RoundHalfEven(s.x);
    // Kind 5 sways by up to 5 to either side. Only the drawn position and the effects follow it;
    // s.x keeps the straight path.
    if (s.kind == 5) dx = RoundHalfEven(s.x + 5 * CosDeg(s.y / 15));
    const int32_t dy = RoundHalfEven(s.y);
    s.age += FrameTime;
    // Steering comes after the move, so a new direction shows at once but changes the path from
    // the next frame on.
    if (s.kind == 20) SteerRocket(s, dx, dy);
    DrawShot(s, dx, dy);
    const double sy = dy + level.levelPos;
    // Leaves a margin of 20 around the screen. The test stands before HitTest, so a shot that is
    // out of view can hit nothing.
    if (dx < -20 || dx > 1044 || sy < -20 || sy > 788) return false;
    if (!HitTest(s)) return true;
    HitEffect(s, dx, dy);
    // A continuous shot outlives its hits and goes only when it leaves the screen; the others end
    // here.
    return s.continuous != 0;
  });
}
