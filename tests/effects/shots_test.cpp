/*
 * Exercises the life of a shot: spawning, flight, drawing, hitting a player and leaving the
 * screen. AddShot appends the record and may add spawn effects; UpdateShots then moves, draws and
 * hit-tests what is in the list and removes shots that are used up or gone. Shot positions are
 * relative to the level, while ships are placed on the screen, so the two differ by levelPos. The
 * kind number selects the sprite, trail and hit effect, and the last fixture checks the sprites
 * kind by kind along with the ship's own.
 */
#include "effects/shots.h"

#include "effects/particles.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/textures.h"
#include "base/config.h"
#include "shell/frameloop.h"
#include "support/effect_world.h"

namespace {

class Shots : public EffectWorld {
 protected:
  // An enemy shot that sits on the centre of player k's ship (speed 0).
  void EnemyShotOnShip(int kind, double damage, int k = 0, uint8_t continuous = 0) {
    const tplayer& p = playerStates[k];
    // Taking levelPos off turns the ship's screen y into the level-relative y that shots use.
    AddShot(kind, continuous, enemyShotOwner, p.posX + 20, p.posY + 30 - level.levelPos, 200, damage, 0);
  }
};

TEST_F(Shots, MoveAlongTheirDirection) {
  // The last argument is the speed: 50 straight up takes y from 400 to 350 in one update.
  AddShot(0, 0, 0, 500, 400, 0, 20, 50);
  AddShot(0, 0, 0, 500, 400, 100, 20, 10);  // left
  AddShot(0, 0, 0, 500, 400, 200, 20, 10);  // down
  UpdateShots();
  ASSERT_EQ(effectLists.shotList.size(), 3u);
  EXPECT_NEAR(effectLists.shotList[0].y, 350, 1e-9);
  EXPECT_NEAR(effectLists.shotList[1].x, 490, 1e-9);
  EXPECT_NEAR(effectLists.shotList[2].y, 410, 1e-9);
  EXPECT_DOUBLE_EQ(effectLists.shotList[0].age, 1);
}

TEST_F(Shots, EnemyShotDamageScalesWithDiffAndDamageFactor) {
  struct row {
    int ship;
    double diff, expected;
  };
  // Health falls by damage * diff * the ship's damage factor, which is 1 for ship 0 and 1.5 for
  // ship 1. The last row is 10 * 0.5 * 1.5 = 7.5, leaving 292.5 of 300.
  for (const row& r : {row{0, 1.0, 290}, row{1, 1.0, 285}, row{0, 2.0, 280}, row{1, 0.5, 292.5}}) {
    ClearEffectLists();
    ResetPlayersForLevel();
    // Set after the reset, so that the reset cannot undo the choice of ship.
    playerStates[0].shipindex = r.ship;
    playerStates[0].diff = r.diff;
    EnemyShotOnShip(21, 10);
    UpdateShots();
    EXPECT_DOUBLE_EQ(playerStates[0].health, r.expected);
    EXPECT_TRUE(effectLists.shotList.empty());
    EXPECT_FALSE(effectLists.explosionList.empty());
  }
}

TEST_F(Shots, ContinuousShotDamagesPerTimeUnitOfContact) {
  EnemyShotOnShip(1, 230, 0, 1);
  for (int i = 0; i < 3; ++i) UpdateShots();
  // Three time units at 230 each take 690 from 300. The shot update lets health go below zero and
  // does not stop at it.
  EXPECT_DOUBLE_EQ(playerStates[0].health, 300 - 690);
  EXPECT_EQ(effectLists.shotList.size(), 1u);  // not used up
}

TEST_F(Shots, EnemyShotReachesTheSecondPlayerWithNoEnemyOnScreen) {
  // With no enemy in the level, the hit test against players must still run, and must go on to the
  // second one.
  lastPlayer = 1;
  EnemyShotOnShip(26, 10, 1);
  UpdateShots();
  EXPECT_DOUBLE_EQ(playerStates[0].health, 300);
  EXPECT_DOUBLE_EQ(playerStates[1].health, 290);
}

TEST_F(Shots, LeavingTheScreenRemovesWithoutHitTest) {
  tplayer& p = playerStates[0];
  p.posX = -50;  // the ship reaches past the left edge: its box covers x -50..1
  // At x -25 the shot is inside the ship's box but off the screen, so health would drop if the hit
  // test came before the removal.
  AddShot(21, 0, enemyShotOwner, -25, p.posY + 30, 200, 10, 0);
  UpdateShots();
  EXPECT_TRUE(effectLists.shotList.empty());
  EXPECT_DOUBLE_EQ(p.health, 300);
}

TEST_F(Shots, KindThreeHitsUnseenWithoutEffect) {
  EnemyShotOnShip(3, 10);
  // Counted before the update because spawning the shot may already have added explosions.
  const size_t explosions = effectLists.explosionList.size();
  UpdateShots();
  EXPECT_TRUE(draws.empty());
  EXPECT_DOUBLE_EQ(playerStates[0].health, 290);
  EXPECT_EQ(effectLists.explosionList.size(), explosions);
  EXPECT_TRUE(effectLists.shockWaveList.empty());
}

TEST_F(Shots, KindFiveWobblesWhenDrawnButHitsUnwobbled) {
  tplayer& p = playerStates[0];
  // Level-relative y 0 gives a wobble of 5 * cos(0) = 5 to the right.
  p.posY = -20;   // box covers level y 0 (-20..41)
  p.posX = 1003;  // 1003..1054: the drawn x 1007 inside, the shot's x 1002 not
  AddShot(5, 0, enemyShotOwner, 1002, 0, 200, 10, 0);
  UpdateShots();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_DOUBLE_EQ(draws[0].x, 1007);
  EXPECT_DOUBLE_EQ(p.health, 300);
  // The first shot missed and is still in the list. Left there, it would hit the moved ship as
  // well and double the damage.
  ClearEffectLists();
  p.posX = 1000 - 51 + 5;  // 954..1005: the shot's x 1002 inside, the drawn x 1007 not
  AddShot(5, 0, enemyShotOwner, 1002, 0, 200, 10, 0);
  UpdateShots();
  EXPECT_DOUBLE_EQ(p.health, 290);
}

TEST_F(Shots, RocketFliesStraightForTenTimeUnitsThenHomes) {
  const int type = AddEnemyType(40, 40);
  AddVisibleEnemy(type, 900, 100, 100);
  AddShot(20, 0, 0, 300, 700, 0, 140, 1);
  for (int i = 0; i < 10; ++i) UpdateShots();
  // The rocket has lived exactly ten time units here and has not turned yet.
  EXPECT_DOUBLE_EQ(effectLists.shotList[0].direction, 0);
  UpdateShots();
  // It turns by at most 4 direction units per update, and negative means to the right, as -100 is
  // straight right.
  EXPECT_DOUBLE_EQ(effectLists.shotList[0].direction, -4);  // the enemy lies to the right
  level.visibleEnemies.clear();
  for (int i = 0; i < 10; ++i) UpdateShots();
  // With no target left it keeps its last course and does not swing back to 0.
  EXPECT_DOUBLE_EQ(effectLists.shotList[0].direction, -4);
}

TEST_F(Shots, SparkCountFollowsTheDensity) {
  // rounded(10 / PartDens) + 1. Only 0 is taken as 1; a negative density gives a count below 1,
  // so no sparks at all, or a single one where the quotient rounds to 0.
  struct Case {
    // Halves round to the even number: 10 / -20 = -0.5 gives 0 and so a count of 1, while 10 / -3
    // rounds to -3 and gives -2.
    int32_t dens, count;
  } cases[] = {{1, 11}, {2, 6}, {3, 4}, {0, 11}, {-1, -9}, {-3, -2}, {-20, 1}, {-25, 1}};
  for (const Case& c : cases) {
    gameConfig.PartDens = c.dens;
    EXPECT_EQ(ShotSparkCount(), c.count) << c.dens;
  }
  gameConfig.PartDens = -1;
  AddShot(4, 0, 0, 500, 300, 0, 1, 0);
  // The enemy stands on the motionless shot, so the hit burst runs with the negative count too.
  AddVisibleEnemy(AddEnemyType(100, 100), 500, 300, 1000);
  UpdateShots();
  EXPECT_TRUE(effectLists.sparkList.empty()) << "a negative count spawns none";
  // The explosion proves that the hit took place and only its sparks are missing.
  EXPECT_EQ(effectLists.explosionList.size(), 1u);
}

TEST_F(Shots, SpawnAndHitEffectsByKind) {
  level.scrollSpeed = 6;
  AddShot(23, 0, enemyShotOwner, 100, 100, 200, 10, 5);
  ASSERT_EQ(effectLists.particleList.size(), 2u);
  // Level coordinates slide down the screen by scrollSpeed, so a speed of -6 against a scroll of 6
  // keeps the flash in place.
  EXPECT_NEAR(effectLists.particleList[0].vy, -6, 1e-9);  // flashes hold still on the screen
  ClearEffectLists();
  AddShot(21, 0, enemyShotOwner, 0, 0, 200, 10, 5);
  ASSERT_EQ(effectLists.explosionList.size(), 1u);
  EXPECT_DOUBLE_EQ(effectLists.explosionList[0].animSpeed, 5);
  EXPECT_EQ(effectLists.explosionList[0].colour, ShotColourC21(0, 0));
  EXPECT_EQ(ShotColourC21(0, 0), ColorRGB(130, 125, 125));
  ClearEffectLists();
  EnemyShotOnShip(22, 10);
  UpdateShots();
  ASSERT_EQ(effectLists.shockWaveList.size(), 1u);
  EXPECT_EQ(effectLists.shockWaveList[0].maxRadius, 100);
  // The hit explosion is appended last, after any that the spawn made.
  EXPECT_EQ(effectLists.explosionList.back().size, 80);
}

TEST_F(Shots, ContinuousHitEffectOfKindFourOnlyInTickFrames) {
  EnemyShotOnShip(4, 1, 0, 1);
  UpdateShots();
  EXPECT_TRUE(effectLists.explosionList.empty());
  // The continuous shot survived the first update, so the same one is tested again, now in a tick
  // frame.
  tickFlag = true;
  UpdateShots();
  EXPECT_EQ(effectLists.explosionList.size(), 1u);
  // At density 1 a burst has 11 sparks, and the trail and the hit add one burst each.
  EXPECT_EQ(effectLists.sparkList.size(), 11u * 2);  // trail and hit bursts
}

}  // namespace

namespace {

class ShotLooks : public EffectWorld {};

TEST_F(ShotLooks, EachKindDrawsItsSprite) {
  // The sprites field is the number of draws per update, of which only the first is compared. A
  // texture of -1 marks kinds that draw nothing. The pivot is a fraction of the height: 0.875 of
  // the rocket's 48 is 42 from the top.
  struct row {
    int kind, texture;
    double width, height, pivotY;
    int sprites;
  };
  const row rows[] = {{0, fixedtex::bullet, 5, 24, 0.5, 1},
                      {1, fixedtex::bullet, 5, 24, 0.5, 1},
                      {2, fixedtex::bullet, 5, 24, 0.5, 1},
                      {3, -1, 0, 0, 0, 0},
                      {4, fixedtex::bullet, 5, 24, 0.5, 1},
                      {5, fixedtex::bullet, 5, 24, 0.5, 1},
                      {6, fixedtex::bullet3, 20, 20, 0.5, 1},
                      {20, fixedtex::rocket, 15, 48, 0.875, 2},
                      {21, fixedtex::bullet, 5, 24, 0.5, 1},
                      {22, fixedtex::bullet1, 31, 31, 0.5, 2},
                      {23, fixedtex::bullet2, 30, 120, 0.1, 1},
                      {24, fixedtex::bullet, 5, 24, 0.5, 1},
                      {25, fixedtex::shockexplo, 30, 30, 0.5, 1},
                      {26, fixedtex::bullet, 5, 24, 0.5, 1},
                      {7, -1, 0, 0, 0, 0}};
  for (const row& r : rows) {
    ClearEffectLists();
    AddShot(r.kind, 0, enemyShotOwner, 500, 300, 0, 1, 0);
    // Cleared after AddShot so that only the sprites of the update are counted.
    ClearDraws();
    UpdateShots();
    ASSERT_EQ(static_cast<int>(draws.size()), r.sprites) << r.kind;
    // Must come before draws[0] is read, as the list is empty for these kinds.
    if (r.sprites == 0) continue;
    EXPECT_EQ(draws[0].textureIndex, FixedTexture(r.texture)) << r.kind;
    EXPECT_DOUBLE_EQ(draws[0].width, r.width) << r.kind;
    EXPECT_DOUBLE_EQ(draws[0].height, r.height) << r.kind;
    EXPECT_DOUBLE_EQ(draws[0].pivotY, r.pivotY) << r.kind;
    EXPECT_EQ(draws[0].depth, 175) << r.kind;
    // Kind 5 wobbles: 5 * cos(300 / 15 degrees) to the right, rounded.
    EXPECT_DOUBLE_EQ(draws[0].x, r.kind == 5 ? 505 : 500) << r.kind;
  }
}

TEST_F(ShotLooks, ShipAndItsLightGlow) {
  tplayer& p = playerStates[0];
  // The frame is the bank rounded to a whole number, so 12.4 shows frame 12.
  p.bank = 12.4;
  p.lightDelay = 21;
  p.lightPhase = 150;
  // Light set 1 begins 21 entries into the list, one set being 21 bank positions long.
  p.lightSet = 1;
  UpdatePlayers();
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws[0].textureIndex, FixedTexture(fixedtex::player));
  EXPECT_EQ(draws[0].frame, 12);
  EXPECT_EQ(draws[0].colorKeyed, 1);
  EXPECT_DOUBLE_EQ(draws[0].pivotX, 0);
  EXPECT_EQ(draws[0].depth, 170);
  // lightPhase 190 after this frame: glow 190 / 15 wide, intensity (255 - 190) / 2 + 128 rounded.
  EXPECT_EQ(draws[1].textureIndex, FixedTexture(fixedtex::glow));
  EXPECT_DOUBLE_EQ(draws[1].width, 190.0 / 15);
  EXPECT_EQ(draws[1].intensity, 160);  // 160.5 rounds to the even 160
  // Light entry 12 + 21 of the fixture's file: (33, 133).
  EXPECT_DOUBLE_EQ(draws[1].x, p.posX + 33);
  EXPECT_DOUBLE_EQ(draws[1].y, p.posY + 133);
}

}  // namespace
