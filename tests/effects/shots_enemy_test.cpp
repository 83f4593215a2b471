/*
 * Follows player shots, debris and the ship itself into contact with enemies. A test places an
 * enemy, puts a motionless shot on top of it and runs the update, then reads the enemy's hit
 * points and killer and whether the shot is still in the list. Together the cases separate three
 * things that happen on a hit: the damage, the credit to the owner and the using up of the shot.
 */
#include "effects/particles.h"
#include "effects/shots.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/textures.h"
#include "shell/frameloop.h"
#include "support/effect_world.h"

namespace {

class PlayerShots : public EffectWorld {};

TEST_F(PlayerShots, DamageIsDividedByTheOwnersDiffAndCreditsTheOwner) {
  const int type = AddEnemyType(40, 40);
  struct row {
    double diff;
    int owner;
    double expected;
  };
  // The damage is 20 / diff, so from 100 hit points a diff of 2 leaves 90 and a diff of 0.5 leaves
  // 60.
  for (const row& r : {row{1.0, 0, 80}, row{2.0, 0, 90}, row{0.5, 1, 60}}) {
    ClearEffectLists();
    level.enemies.clear();
    level.visibleEnemies.clear();
    // Brings the second player into the game, since one row has shots owned by player 1.
    lastPlayer = 1;
    playerStates[r.owner].diff = r.diff;
    const int e = AddVisibleEnemy(type, 500, 300, 100);
    AddShot(0, 0, r.owner, 500, 300, 0, 20, 0);
    UpdateShots();
    EXPECT_DOUBLE_EQ(VisibleEnemy(e).hitPoints, r.expected);
    EXPECT_EQ(VisibleEnemy(e).killer, r.owner);
    EXPECT_TRUE(effectLists.shotList.empty());
    EXPECT_FALSE(effectLists.explosionList.empty());
    // The player records outlive the row, so a changed diff would carry over into the next one.
    playerStates[r.owner].diff = 1.0;
  }
}

TEST_F(PlayerShots, OverlappingEnemiesOnlyTheFirstIsHit) {
  const int type = AddEnemyType(40, 40);
  const int a = AddVisibleEnemy(type, 500, 300, 100);
  const int b = AddVisibleEnemy(type, 505, 300, 100);
  // Both enemies are 40 wide and cover x 502. The one earlier in the list uses up the shot and
  // shields the other.
  AddShot(2, 0, 0, 502, 300, 0, 40, 0);
  UpdateShots();
  EXPECT_DOUBLE_EQ(VisibleEnemy(a).hitPoints, 60);
  EXPECT_DOUBLE_EQ(VisibleEnemy(b).hitPoints, 100);
}

TEST_F(PlayerShots, InvulnerableEnemyUsesTheShotUpWithoutDamage) {
  const int type = AddEnemyType(40, 40, 1);
  const int e = AddVisibleEnemy(type, 500, 300, 100);
  AddShot(0, 0, 1, 500, 300, 0, 20, 0);
  lastPlayer = 1;
  UpdateShots();
  EXPECT_DOUBLE_EQ(VisibleEnemy(e).hitPoints, 100);
  // The credit goes to the owner even though no damage was done.
  EXPECT_EQ(VisibleEnemy(e).killer, 1);
  EXPECT_TRUE(effectLists.shotList.empty());
}

TEST_F(PlayerShots, ContinuousRailShotTakes690InThreeTimeUnits) {
  const int type = AddEnemyType(40, 40);
  const int e = AddVisibleEnemy(type, 500, 300, 1000);
  AddShot(1, 1, 0, 500, 300, 0, 230, 0);
  FrameTime = 0.5;
  // Continuous damage scales with FrameTime: 6 updates * 0.5 * 230 = 690. The shot stays in the
  // list, as contact does not use it up.
  for (int i = 0; i < 6; ++i) UpdateShots();
  EXPECT_DOUBLE_EQ(VisibleEnemy(e).hitPoints, 310);
  EXPECT_EQ(effectLists.shotList.size(), 1u);
}

TEST_F(PlayerShots, RocketHitMakesTheNuke) {
  const int type = AddEnemyType(40, 40);
  AddVisibleEnemy(type, 500, 300, 1000);
  AddShot(20, 0, 1, 500, 300, 0, 140, 0);
  lastPlayer = 1;
  UpdateShots();
  ASSERT_EQ(effectLists.shockWaveList.size(), 2u);
  // The second ring is the armed one and carries the shooter as owner, so its kills are credited
  // to player 1.
  const tshockwave& armed = effectLists.shockWaveList[1];
  EXPECT_EQ(armed.maxRadius, 2000);
  EXPECT_EQ(armed.armed, 1);
  EXPECT_EQ(armed.owner, 1);
  int big = 0;
  // Adds 1 for each glow of at least 1000, since the comparison converts to 0 or 1.
  for (const tglow& g : effectLists.glowList) big += g.size >= 1000;
  EXPECT_EQ(big, 4);
}

TEST_F(PlayerShots, HotDebrisHitsEnemiesForForty) {
  const int type = AddEnemyType(40, 40, 1);
  const int e = AddVisibleEnemy(type, 700, 300, 100);
  VisibleEnemy(e).killer = 1;
  AddDebris(FixedTexture(fixedtex::glow), 10, 0xFFFF0000u, 700, 300, FixedTexture(fixedtex::explo), 0.0, 1,
            20);
  UpdateDebris();
  EXPECT_EQ(VisibleEnemy(e).hitPoints, 60);  // invulnerability does not protect from debris
  // Debris has no owner, so the earlier credit stays.
  EXPECT_EQ(VisibleEnemy(e).killer, 1);
  EXPECT_TRUE(effectLists.debrisList.empty());
}

TEST_F(PlayerShots, ShipCornerInsideAnEnemyTouchesIt) {
  const int type = AddEnemyType(200, 200);
  // The rectangle is measured from the enemy's top-left corner and here fills the whole 200 by 200
  // sprite.
  level.enemyTypes[static_cast<size_t>(type)].colRects = {tcolrect{0, 200, 0, 200}};
  tplayer& p = playerStates[0];
  // Enemy box 400..600 x 200..400; the ship's top-left corner inside, no enemy corner in the ship.
  p.posX = 450;
  // The ship covers 450..501 by 250..311 and so lies wholly within the enemy, a case that a test
  // of the enemy's corners alone would miss.
  p.posY = 250;
  const int e = AddVisibleEnemy(type, 500, 300, 50);
  EXPECT_TRUE(ShipTouchesEnemy(0, e));
  // Contact is decided by the rectangles alone, so with none left the same overlap no longer
  // counts.
  level.enemyTypes[static_cast<size_t>(type)].colRects.clear();
  EXPECT_FALSE(ShipTouchesEnemy(0, e));
}

}  // namespace
