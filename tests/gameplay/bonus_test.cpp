/*
 * Checks when a bonus item is picked up, what it gives, and when it disappears. Tests place an
 * item with DropOnShip or AddBonus, run UpdateBonuses, and read the outcome from shared globals:
 * playerStates, level and effectLists. An item missing from bonusList was either taken or has left
 * the screen, so the pickup tests look at the player's values too.
 */
#include "gameplay/bonus.h"

#include "effects/particles.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "support/effect_world.h"

namespace {

class Bonuses : public EffectWorld {
 protected:
  // An item on the centre of player 0's ship.
  void DropOnShip(int kind) {
    const tplayer& p = playerStates[0];
    // The screen position is the item's y plus levelPos, so levelPos is subtracted here to land on
    // the ship at any scroll position.
    AddBonus(static_cast<int>(p.posX + 25), static_cast<int>(p.posY + 30 - level.levelPos), kind);
  }
};

TEST_F(Bonuses, PickupRules) {
  struct row {
    const char* name;
    int kind, maxGun, maxWeapon;
    double health;
    bool taken;
    int expectMaxWeapon;
    double expectHealth;
    int expectRockets;
  };
  // A weapon item needs maxWeapon below maxGun and below the top level 5: 1 of 3 rises to 2, 5 of
  // 9 stays. Health adds 40 but stops at 300, so 100 becomes 140 and 280 becomes 300.
  const row rows[] = {
      {"weapon without maxGun", 0, 0, 0, 300, false, 0, 300, 1},
      {"weapon under maxGun", 0, 3, 1, 300, true, 2, 300, 1},
      {"weapon at the top level", 0, 9, 5, 300, false, 5, 300, 1},
      {"health full", 1, 0, 0, 300, false, 0, 300, 1},
      {"health at 280", 1, 0, 0, 280, true, 0, 300, 1},
      {"health at 100", 1, 0, 0, 100, true, 0, 140, 1},
      {"rocket", 2, 0, 0, 300, true, 0, 300, 2},
  };
  for (const row& r : rows) {
    ClearEffectLists();
    ResetPlayersForLevel();
    level.maxGun = r.maxGun;
    tplayer& p = playerStates[0];
    p.maxWeapon = r.maxWeapon;
    p.health = r.health;
    DropOnShip(r.kind);
    UpdateBonuses();
    EXPECT_EQ(effectLists.bonusList.empty(), r.taken) << r.name;
    EXPECT_EQ(p.maxWeapon, r.expectMaxWeapon) << r.name;
    if (r.taken && r.kind == 0) {
      EXPECT_EQ(p.weapon, r.expectMaxWeapon) << r.name;
    }
    EXPECT_DOUBLE_EQ(p.health, r.expectHealth) << r.name;
    EXPECT_EQ(p.rockets, r.expectRockets) << r.name;
    EXPECT_EQ(effectLists.sparkList.size(), r.taken ? 31u : 0u) << r.name;
  }
}

TEST_F(Bonuses, RocketsHaveNoLimit) {
  for (int i = 0; i < 12; ++i) {
    DropOnShip(2);
    UpdateBonuses();
  }
  EXPECT_EQ(playerStates[0].rockets, 13);
}

TEST_F(Bonuses, DeadShipTakesNothingAndTheNextPlayerIsTried) {
  // lastPlayer is the highest index in play, so 1 brings the second ship in.
  lastPlayer = 1;
  playerStates[1].posX = playerStates[0].posX;
  playerStates[1].posY = playerStates[0].posY;
  playerStates[0].health = 0;
  DropOnShip(2);
  UpdateBonuses();
  EXPECT_EQ(playerStates[0].rockets, 1);
  EXPECT_EQ(playerStates[1].rockets, 2);
}

TEST_F(Bonuses, UntakenItemAnimatesAndLeavesBelowTheScreen) {
  AddBonus(500, 700, 0);
  level.maxGun = 0;
  for (int i = 0; i < 40; ++i) UpdateBonuses();
  ASSERT_EQ(effectLists.bonusList.size(), 1u);
  EXPECT_LE(effectLists.bonusList[0].frame, 19.5);
  // The item's screen y is now 700 + 101 = 801.
  level.levelPos = 101;
  UpdateBonuses();
  EXPECT_TRUE(effectLists.bonusList.empty());
}

}  // namespace
