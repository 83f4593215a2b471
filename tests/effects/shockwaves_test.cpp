/*
 * Covers the expanding rings and the flying debris, both of which can hurt what they touch. A ring
 * grows with each update, and a destroying one kills enemies that come within its reach; an armed
 * one also sets off circles of explosions as it grows. Debris burns out, leaves the screen or hits
 * a ship, and the tests tell these endings apart by the explosions and decals left in effectLists.
 * Several expectations depend on the exact number of updates, because a ring tests for enemies
 * before it grows.
 */
#include "effects/shockwaves.h"

#include "effects/particles.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/textures.h"
#include "base/config.h"
#include "shell/frameloop.h"
#include "support/effect_world.h"

namespace {

class ShockWaves : public EffectWorld {};

TEST_F(ShockWaves, OptionOffSuppressesOnlyHarmlessRings) {
  gameConfig.swaves = 0;
  AddShockWave(100, 100, 150, 10, 0xFFFFFFFFu, 200, 0, 0, -1);
  EXPECT_TRUE(effectLists.shockWaveList.empty());
  AddShockWave(100, 100, 150, 10, 0xFFFFFFFFu, 200, 1, 0, -1);
  EXPECT_EQ(effectLists.shockWaveList.size(), 1u);
}

TEST_F(ShockWaves, DestroyingRingSparesBossesInvulnerableAndDeadEnemies) {
  const int plain = AddEnemyType(20, 20);
  const int boss = AddEnemyType(20, 20, 0, 1);
  const int inv = AddEnemyType(20, 20, 1, 0);
  // Ring centre on screen (500, 400): level-relative y 400 at levelPos 0.
  const int a = AddVisibleEnemy(plain, 510, 400, 50);
  const int b = AddVisibleEnemy(boss, 500, 410, 50);
  const int c = AddVisibleEnemy(inv, 490, 400, 50);
  const int d = AddVisibleEnemy(plain, 500, 390, 0);
  const int far = AddVisibleEnemy(plain, 600, 400, 50);
  // A killer set in advance shows whether the ring overwrites the credit.
  for (tenemy& e : level.enemies) e.killer = 1;
  // The reach is 0.45 times the radius. At radius 50 that is 22.5, enough for the four enemies 10
  // away but not for the one at 100.
  AddShockWave(500, 400, 1000, 50, 0xFFFFFFFFu, 255, 1, 0, -1);
  UpdateShockWaves();  // radius 0: nothing inside yet
  EXPECT_EQ(VisibleEnemy(a).hitPoints, 50);
  UpdateShockWaves();  // radius 50: reach 22.5
  EXPECT_EQ(VisibleEnemy(a).hitPoints, -1);
  EXPECT_EQ(VisibleEnemy(a).killer, 1);  // owner -1 leaves the credit alone
  EXPECT_EQ(VisibleEnemy(b).hitPoints, 50);
  EXPECT_EQ(VisibleEnemy(c).hitPoints, 50);
  EXPECT_EQ(VisibleEnemy(d).hitPoints, 0);
  EXPECT_EQ(VisibleEnemy(far).hitPoints, 50);
  // The owner is read at the moment of the kill, so changing it in flight decides who gets the
  // credit.
  effectLists.shockWaveList[0].owner = 0;
  VisibleEnemy(far).hitPoints = 5;
  for (int i = 0; i < 3; ++i) UpdateShockWaves();  // radius 200: reach 90 > 100? no; 250 at the next
  // Radius 250 reaches 0.45 * 250 = 112.5, past the distance of 100.
  UpdateShockWaves();
  EXPECT_EQ(VisibleEnemy(far).hitPoints, -1);
  EXPECT_EQ(VisibleEnemy(far).killer, 0);
}

TEST_F(ShockWaves, ArmedRingLivesNinetyNineAndAHalfAndRingsExplosionsEverySevenAtDensityTwo) {
  gameConfig.PartDens = 2;
  gameConfig.glows = 0;
  FrameTime = 0.5;
  AddShockWave(500, 400, 2000, 20, 0xFFFFFFFFu, 255, 1, 1, 0);
  int updates = 0;
  std::vector<size_t> explosionsAt;
  while (!effectLists.shockWaveList.empty()) {
    UpdateShockWaves();
    ++updates;
    // Notes the running total only when it has changed, so entry 0 is the total after the first
    // circle and entry 1 after the second.
    if (effectLists.explosionList.size() != (explosionsAt.empty() ? 0 : explosionsAt.back()))
      explosionsAt.push_back(effectLists.explosionList.size());
    ASSERT_LT(updates, 400);
  }
  EXPECT_EQ(updates, 200);  // 199 growth steps of 10 reach 1990 at 99.5 time units
  ASSERT_GE(explosionsAt.size(), 2u);
  EXPECT_EQ(explosionsAt[0], 46u);
  EXPECT_EQ(explosionsAt[1], 92u);
  // Every 15 updates (timer 7.5 > 7), 13 rings over the life.
  EXPECT_EQ(effectLists.explosionList.size(), 13u * 46u);
}

TEST_F(ShockWaves, HotDebrisCostsAShipExactlyItsDiff) {
  for (double diff : {1.0, 2.5}) {
    ResetPlayersForLevel();
    tplayer& p = playerStates[0];
    p.diff = diff;
    // The piece starts on the ship and is used up by the contact in a single update.
    AddDebris(FixedTexture(fixedtex::glow), 10, 0xFFFF0000u, p.posX + 25, p.posY + 30,
              FixedTexture(fixedtex::explo), 1.0, 1, 20);
    UpdateDebris();
    EXPECT_DOUBLE_EQ(p.health, 300 - diff);
    EXPECT_TRUE(effectLists.debrisList.empty());
    EXPECT_FALSE(effectLists.explosionList.empty());
    // A piece that ends on a ship explodes but leaves no mark on the ground.
    EXPECT_TRUE(effectLists.decalList.empty());
    ClearEffectLists();
  }
}

TEST_F(ShockWaves, DecalsOnlyWithGravityAndNeverForDebrisLeavingTheScreen) {
  for (uint8_t gravity : {0, 1}) {
    ClearEffectLists();
    level.gravity = gravity;
    AddDebris(FixedTexture(fixedtex::glow), 10, 0xFFFF0000u, 512, 300, FixedTexture(fixedtex::explo), 0.0, 0,
              -1);
    AddDebris(FixedTexture(fixedtex::glow), 10, 0xFFFF0000u, -30, 300, FixedTexture(fixedtex::explo), 0.0, 0,
              -1);
    // The limit makes a piece that never ends fail the check below and not hang the test.
    for (int i = 0; i < 300 && !effectLists.debrisList.empty(); ++i) UpdateDebris();
    EXPECT_TRUE(effectLists.debrisList.empty());
    EXPECT_EQ(effectLists.decalList.size(), gravity ? 1u : 0u);
    EXPECT_EQ(effectLists.explosionList.size(), 1u);  // only the piece that burnt out on screen
  }
}

}  // namespace
