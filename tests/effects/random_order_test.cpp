// The random values of one effect are drawn in the order the effect lists them: x before y, size
// before intensity. Each case reseeds the generator, runs the effect, and compares what it made with
// the same draws taken one by one in that order; the same seed and input then give the same game
// whichever compiler built it.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/numeric.h"
#include "effects/particles.h"
#include "effects/shockwaves.h"
#include "effects/shots.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/textures.h"
#include "shell/frameloop.h"
#include "support/effect_world.h"

namespace {

// Any seed would do for most cases, since both sides start from the same one.
constexpr uint32_t kSeed = 1;

// Holds the replay check and the helpers that set up a hit and read back its first record. The
// readers return an empty vector when the effect is absent, which Check then reports.
class RandomOrder : public EffectWorld {
 protected:
  // The callbacks run in the order run, made, drawn, with a reseed before run and another before
  // drawn.
  struct Case {
    std::string what;
    std::function<void()> run;                   // the effect, right after the reseed
    std::function<std::vector<double>()> made;   // the values it made
    std::function<std::vector<double>()> drawn;  // the same values drawn in the listed order
  };

  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    ClearEffectLists();
    ClearDraws();
    // Enemies left by an earlier case could take the hit, so each case starts with none.
    level.enemies.clear();
    level.visibleEnemies.clear();
    ResetPlayersForLevel();
    SeedRandom(kSeed);
    c.run();
    const std::vector<double> made = c.made();
    SeedRandom(kSeed);
    const std::vector<double> drawn = c.drawn();
    // Without this, an effect that never happened could match an equally empty expectation.
    ASSERT_FALSE(made.empty());
    // The doubles are compared exactly, so the expected values need the same arithmetic as the
    // effect and not just the same draws.
    EXPECT_EQ(made, drawn);
  }

  // One frame of the shots, the spawn effects of the new shot left out.
  static void UpdateShotsAfresh() {
    // The First helpers read index 0, so records made by AddShot have to go before the hit adds
    // its own. The reseed follows for the same reason: draws taken while spawning would shift the
    // sequence.
    effectLists.explosionList.clear();
    effectLists.glowList.clear();
    effectLists.particleList.clear();
    SeedRandom(kSeed);
    UpdateShots();
  }
  // A player shot of the kind standing on an enemy at (500, 300): it hits in this frame.
  void PlayerHit(int kind) {
    // With 1000 hit points against a damage of 1 the enemy survives, so no death effects mix in.
    AddVisibleEnemy(AddEnemyType(100, 100), 500, 300, 1000);
    // Speed 0 keeps the shot on the spot, which lets the cases work out the hit position from 500,
    // 300.
    AddShot(kind, 0, 0, 500, 300, 0, 1, 0);
    UpdateShotsAfresh();
  }
  // An enemy shot of the kind standing on player 0's ship: it hits in this frame.
  void EnemyHit(int kind) {
    const tplayer& p = playerStates[0];
    // Shot positions are relative to the level, so using the ship's screen y directly relies on
    // levelPos being 0.
    AddShot(kind, 0, enemyShotOwner, p.posX + 20, p.posY + 30, 200, 1, 0);
    UpdateShotsAfresh();
  }
  // The first seed from kSeed on whose first draw of a..b is want.
  static uint32_t SeedWhereFirst(int32_t a, int32_t b, int32_t want) {
    // The loop has no upper limit: want must be a value the range can give. On return the
    // generator has already used up that first draw, so the caller must seed again with the
    // result.
    for (uint32_t seed = kSeed;; ++seed) {
      SeedRandom(seed);
      if (RandomRange(a, b) == want) return seed;
    }
  }
  std::vector<double> FirstExplosion() const {
    if (effectLists.explosionList.empty()) return {};
    const texplosion& e = effectLists.explosionList[0];
    return {double(e.x), double(e.y), double(e.size), double(e.intensity)};
  }
  std::vector<double> FirstGlow() const {
    if (effectLists.glowList.empty()) return {};
    const tglow& g = effectLists.glowList[0];
    return {double(g.x), double(g.y), g.fade};
  }
  // Finds the first recorded sprite with this texture; later ones with the same texture are
  // ignored.
  std::vector<double> DrawOf(int fixedTexture) const {
    for (const DrawSpriteCall& d : draws)
      if (d.textureIndex == FixedTexture(fixedTexture))
        return {d.width, d.height, d.angle, double(d.intensity)};
    return {};
  }
  static double R(int32_t a, int32_t b) { return RandomRange(a, b); }
};

TEST_F(RandomOrder, EveryEffectDrawsItsValuesInTheListedOrder) {
  // Read once before the cases run. Check resets the players each time, so this holds as long as
  // the reset puts the ship back in the same place.
  const double shipX = playerStates[0].posX + 20, shipY = playerStates[0].posY + 30;
  const Case cases[] = {
      {"plain bullet hit: x, then y", [&] { PlayerHit(0); }, [&] { return FirstExplosion(); },
       [] {
         // Separate declarators are evaluated from left to right, so x is sure to draw first;
         // function arguments would give no such guarantee. The range starts 5 below the centre,
         // 500 - 5 = 495, and the trailing 20 and 255 are fixed.
         const double x = 495 + R(0, 10), y = 295 + R(0, 10);
         return std::vector<double>{x, y, 20, 255};
       }},
      {"enemy bullet hit: x, then y", [&] { EnemyHit(21); }, [&] { return FirstExplosion(); },
       [&] {
         // The same spread of 5 either way, now around the ship's centre, where EnemyHit places
         // the shot.
         const double x = shipX - 5 + R(0, 10), y = shipY - 5 + R(0, 10);
         return std::vector<double>{x, y, 20, 255};
       }},
      {"green bullet hit: x, then y", [&] { EnemyHit(26); }, [&] { return FirstExplosion(); },
       [&] {
         const double x = shipX - 5 + R(0, 10), y = shipY - 5 + R(0, 10);
         return std::vector<double>{x, y, 20, 255};
       }},
      {"laser hit glow: x, then y", [&] { PlayerHit(1); }, [&] { return FirstGlow(); },
       [] {
         // The spread is 10 either way here, and the final 10 is a fixed fade, not a draw.
         const double x = 490 + R(0, 20), y = 290 + R(0, 20);
         return std::vector<double>{x, y, 10};
       }},
      {"flash hit: direction, then speed", [&] { PlayerHit(2); },
       [&] {
         if (effectLists.particleList.empty()) return std::vector<double>{};
         const tparticle& p = effectLists.particleList[0];
         // The particle keeps only its velocity components, so the speed is recovered from their
         // length. Rounding removes the error of the sine values and is exact because speeds are
         // whole numbers.
         return std::vector<double>{p.direction, std::round(std::hypot(p.vx, p.vy))};
       },
       [] {
         const double direction = R(0, 399), speed = 5 + R(0, 2);
         return std::vector<double>{direction, speed};
       }},
      {"rocket flame: width, height, angle, intensity; then its hit glow: x, y, fade", [&] { PlayerHit(20); },
       [&] {
         // If the flame or the glow is missing, the vector has fewer than the seven expected
         // values and the comparison fails.
         std::vector<double> v = DrawOf(fixedtex::glow);
         for (double g : FirstGlow()) v.push_back(g);
         return v;
       },
       [] {
         // The flame takes its four draws before the hit takes three, because the rocket is drawn
         // before its hit effects are made.
         const double w = 30 + R(0, 2), h = 30 + R(0, 2), angle = R(0, 399), intensity = 200 + R(0, 54);
         const double x = 480 + R(0, 39), y = 280 + R(0, 39), fade = 3 + R(0, 2);
         return std::vector<double>{w, h, angle, intensity, x, y, fade};
       }},
      {"plasma trail: x, then speed",
       [&] {
         tickFlag = true;
         AddShot(23, 0, enemyShotOwner, 500, 300, 200, 1, 0);
         UpdateShotsAfresh();
         // Check does not reset tickFlag, so a case that sets it must clear it again for those
         // after it.
         tickFlag = false;
       },
       [&] {
         if (effectLists.particleList.empty()) return std::vector<double>{};
         const tparticle& p = effectLists.particleList[0];
         // The trail particle is expected to fly straight up with vy equal to minus its speed, so
         // negating gives the drawn value.
         return std::vector<double>{p.x, -p.vy};
       },
       [] {
         const double x = 490 + R(0, 19), speed = 2 + R(0, 3);
         return std::vector<double>{x, speed};
       }},
      {"shock bullet trail: x, y, then size",
       [&] {
         tickFlag = true;
         gameConfig.sparks = 0;  // its spark would draw first
         AddShot(25, 0, enemyShotOwner, 500, 300, 200, 1, 0);
         UpdateShotsAfresh();
         gameConfig.sparks = 1;
         tickFlag = false;
       },
       [&] { return FirstExplosion(); },
       [] {
         // Three draws in a row, and a fixed intensity of 200 after them.
         const double x = 490 + R(0, 19), y = 290 + R(0, 19), size = 60 + R(0, 19);
         return std::vector<double>{x, y, size, 200};
       }},
      {"debris end: x, then y",
       [&] {
         // A record built by hand takes no random draws. Its life of 0.5 runs out within one
         // update, which sets off the closing explosion.
         tdebris d;
         d.x = 400;
         d.y = 300;
         d.size = 10;
         d.life = 0.5;
         d.texture = d.trailTexture = FixedTexture(fixedtex::explo);
         effectLists.debrisList.push_back(d);
         UpdateDebris();
       },
       [&] { return FirstExplosion(); },
       [] {
         // The piece ends at 400, 300 and the explosion lies within 3 of it on both axes.
         const double x = 397 + R(0, 6), y = 297 + R(0, 6);
         return std::vector<double>{x, y, 20, 255};
       }},
      {"exploding ship: x, y, speed, size, intensity",
       [&] {
         playerStates[0].health = -1;
         playerStates[0].deathTimer = 50;
         // The ship's update starts with a draw from 0..3, and this case needs it to be 0. A seed
         // with that first draw therefore replaces the one set by Check.
         SeedRandom(SeedWhereFirst(0, 3, 0));
         UpdatePlayers();
       },
       [&] {
         if (effectLists.explosionList.empty()) return std::vector<double>{};
         const texplosion& e = effectLists.explosionList[0];
         return std::vector<double>{double(e.x), double(e.y), e.animSpeed, double(e.size),
                                    double(e.intensity)};
       },
       [&] {
         SeedRandom(SeedWhereFirst(0, 3, 0));
         // Uses up the deciding draw so that the next one is x, as in the effect.
         R(0, 3);
         const tplayer& p = playerStates[0];
         const tplayership& s = ShipOf(0);
         // Offsets stop at width - 1 and height - 1, which keeps the explosion on the ship. The
         // position is rounded before the offset is added.
         const double x = RoundHalfEven(p.posX) + R(0, s.width - 1);
         const double y = RoundHalfEven(p.posY) + R(0, s.height - 1);
         // Speeds run from 0.5 to 0.9 in tenths; a draw of 3 gives 0.8.
         const double speed = 0.5 + R(0, 4) / 10.0;
         const double size = 80 + R(0, 39), intensity = 200 + R(0, 49);
         return std::vector<double>{x, y, speed, size, intensity};
       }},
      {"engine: exhaust x four times, then the glow's width, height, angle, intensity",
       [&] {
         tickFlag = true;
         UpdatePlayers();
         tickFlag = false;
       },
       [&] {
         std::vector<double> v;
         for (const texhaust& e : effectLists.exhaustList) v.push_back(e.x);
         for (const DrawSpriteCall& d : draws) {
           // Other sprites share the glow texture, so the engine glow is picked out by its size of
           // 25 to 27 both ways, and only the first match counts.
           if (d.textureIndex == FixedTexture(fixedtex::glow) && d.width >= 25 && d.width <= 27 &&
               d.height >= 25 && d.height <= 27) {
             for (double g : {d.width, d.height, d.angle, double(d.intensity)}) v.push_back(g);
             break;
           }
         }
         return v;
       },
       [&] {
         const tplayer& p = playerStates[0];
         const tplayership& s = ShipOf(0);
         // The bank angle selects the engine position: with 21 entries and a bank of 10 this is 21
         // * 10 / 21, entry 10.
         const int32_t i = RoundHalfEven(s.engines.size() * p.bank / 21);
         const double px = p.posX + s.engines[static_cast<size_t>(i)].first;
         std::vector<double> v;
         // Each round makes one exhaust within 3 of the engine and one within 1, in that order,
         // giving the four x values.
         for (int j = 0; j < 2; ++j) {
           v.push_back(px - 3 + R(0, 6));
           v.push_back(px - 1 + R(0, 2));
         }
         const double w = 25 + R(0, 2), h = 25 + R(0, 2), angle = R(0, 399), intensity = 200 + R(0, 54);
         for (double g : {w, h, angle, intensity}) v.push_back(g);
         return v;
       }},
  };
  // The cases share one fixture. Check restores lists, enemies and players between them, but not
  // gameConfig or tickFlag.
  for (const Case& c : cases) Check(c);
}

TEST_F(RandomOrder, ScatteredPointsDrawXBeforeY) {
  struct Spread {
    // The range begins reach below the centre and is span wide, so it need not be symmetric: 20
    // and 39 around 100 give 80..119. The pair of zeros must return the centre itself.
    int32_t reach, span;
  } spreads[] = {{5, 10}, {10, 20}, {20, 39}, {3, 6}, {0, 0}};
  for (const Spread& s : spreads) {
    SeedRandom(kSeed);
    const tspot p = ScatterPoint(100, 200, s.reach, s.span);
    SeedRandom(kSeed);
    const int32_t x = 100 - s.reach + RandomRange(0, s.span);
    const int32_t y = 200 - s.reach + RandomRange(0, s.span);
    EXPECT_EQ(p.x, x) << s.reach;
    EXPECT_EQ(p.y, y) << s.reach;
  }
}

}  // namespace
