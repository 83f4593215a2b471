// Bonus items: drawn, animated, dropped at the bottom edge, taken by the first living ship that
// touches one and can use it.
#include "gameplay/bonus.h"

#include "base/numeric.h"
#include "base/timer.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "world/level.h"

namespace {

// True when player k takes the item (and gets its effect).
bool Take(tplayer& p, int32_t kind) {
  switch (kind) {
    case 0:
      if (p.maxWeapon < maxWeaponLevel && p.maxWeapon < level.maxGun) {
        p.maxWeapon += 1;
        p.weapon = p.maxWeapon;
        return true;
      }
      return false;
    case 1:
      if (p.health < 300) {
        p.health += 40;
        if (p.health > 300) p.health = 300;
        return true;
      }
      return false;
    case 2:
      p.rockets += 1;
      return true;
    default:
      return false;
  }
}

}  // namespace

void AddBonus(int32_t x, int32_t y, int32_t kind) {
  tbonus b;
  b.x = x;
  b.y = y;
  b.frame = 0;
  b.kind = kind;
  effectLists.bonusList.push_back(b);
}

void UpdateBonuses() {
  const double pos = level.levelPos;
  WalkEffectList(effectLists.bonusList, [pos](tbonus& b) {
    // Unknown kinds (from a hand-written level) show as weapons; they are never taken.
    const int32_t tex =
        b.kind == 1 ? fixedtex::bonHealth : (b.kind == 2 ? fixedtex::bonRocket : fixedtex::bonGun);
    DrawSprite(FixedTexture(tex), 160, RoundHalfEven(b.frame), b.x, b.y + pos, 64, 64, 0, 0xFFFFFFFFu, 1, 0,
               255, 0.5, 0.5);
    b.frame += 0.5 * FrameTime;
    if (RoundHalfEven(b.frame) > 19) b.frame = 0;
    if (b.y + pos > 800) return false;
    for (int32_t k = 0; k <= lastPlayer; ++k) {
      tplayer& p = playerStates[k];
      const tplayership& s = ShipOf(k);
      const bool touches =
          CircleHit(RoundHalfEven(p.posX + s.width / 2.0), RoundHalfEven(p.posY + s.height / 2.0), b.x,
                    RoundHalfEven(pos) + b.y, RoundHalfEven(s.width / 1.5));
      if (!touches || p.health <= 0) continue;
      if (!Take(p, b.kind)) return true;  // this ship can't use it: it stays, nobody else tries now
      for (int i = 0; i < 31; ++i) AddSpark(ColorRGB(102, 204, 255), b.x, b.y, 1.0, 0.5);
      return false;
    }
    return true;
  });
}
