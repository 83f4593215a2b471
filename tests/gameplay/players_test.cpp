/*
 * Drives the player logic one frame at a time and checks what it leaves in the shared game state.
 * Most tests set fields of playerStates, hold a test key, call UpdatePlayers and read back the
 * player or the shots and exhaust in effectLists. That state carries over between calls, so loops
 * over ships or weapons reset it before each row. Two tests instead cover the loading of light
 * files, which supply the lights and engine points of the ship types.
 */
#include "gameplay/players.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "effects/particles.h"
#include "gameplay/levelrun.h"
#include "shell/frameloop.h"
#include "base/paths.h"
#include "support/effect_world.h"

namespace {

class Players : public EffectWorld {};

TEST_F(Players, LightFileNeedsAllLightsAndWholeEnginePairs) {
  struct row {
    size_t size;
    bool ok;
    size_t engines;
  };
  // The lights take 84 bytes and engine entries follow at two bytes each: 88 - 84 = 4 bytes give 2
  // engines, while 85 leaves an odd byte and fails. A file with no engines is valid.
  const row rows[] = {{0, false, 0}, {83, false, 0}, {84, true, 0}, {85, false, 0}, {88, true, 2}};
  for (const row& r : rows) {
    std::vector<uint8_t> bytes(r.size, 7);
    tplayership ship;
    std::string error;
    EXPECT_EQ(ParseLightFile(bytes, "lights9.row", ship, error), r.ok) << r.size;
    if (r.ok) {
      EXPECT_EQ(ship.engines.size(), r.engines);
    } else {
      EXPECT_NE(error.find("lights9.row"), std::string::npos) << error;
    }
  }
}

TEST_F(Players, MissingOrShortLightFileFailsTheShipTypesNamingTheFile) {
  std::filesystem::remove(folder + "/Data/lights1.row");
  std::string error;
  EXPECT_FALSE(LoadShipTypes(error));
  EXPECT_NE(error.find("lights1.row"), std::string::npos) << error;
  // Now the file exists but its 50 bytes fall short of the 84 needed. The error is cleared first
  // so that the name found must come from this second call.
  std::ofstream(folder + "/Data/lights1.row", std::ios::binary) << std::string(50, 'x');
  error.clear();
  EXPECT_FALSE(LoadShipTypes(error));
  EXPECT_NE(error.find("lights1.row"), std::string::npos) << error;
}

TEST_F(Players, ShipTypesAndClampedShipIndex) {
  EXPECT_EQ(shipTypes[0].name, "Allrounder");
  EXPECT_EQ(shipTypes[1].name, "Bomber");
  EXPECT_EQ(shipTypes[1].width, 111);
  EXPECT_DOUBLE_EQ(shipTypes[1].damageFactor, 1.5);
  EXPECT_EQ(shipTypes[0].lights[1][0], 1);
  EXPECT_EQ(shipTypes[0].lights[1][1], 101);
  EXPECT_EQ(shipTypes[0].engines.size(), 21u);
  // Indices outside the table go to the nearest end: -3 gives ship 0 and 7 gives ship 1. Comparing
  // addresses shows that ShipOf refers to the table entry itself.
  const int32_t indices[] = {-3, 0, 1, 7};
  const int32_t expected[] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    playerStates[0].shipindex = indices[i];
    EXPECT_EQ(&ShipOf(0), &shipTypes[expected[i]]);
  }
}

TEST_F(Players, MovementAndBankingPerFrameFollowTheSpeedFactor) {
  struct row {
    int ship;
    double dx, bank;
  };
  // One frame moves ship 0 by 20 and banks it by 2; ship 1 manages nine tenths of both, 18 and
  // 1.8.
  for (const row& r : {row{0, 20, 12}, row{1, 18, 11.8}}) {
    // Puts the ship back at (230, 600), which the expected positions of the second row rely on.
    ResetPlayersForLevel();
    tplayer& p = playerStates[0];
    p.shipindex = r.ship;
    p.bank = 10;
    Hold(testkeys::right);
    UpdatePlayers();
    EXPECT_DOUBLE_EQ(p.posX, 230 + r.dx);
    EXPECT_DOUBLE_EQ(p.bank, r.bank);
    Release(testkeys::right);
    Hold(testkeys::up);
    UpdatePlayers();
    Release(testkeys::up);
    EXPECT_DOUBLE_EQ(p.posY, 600 - r.dx);
    // Back towards level flight by 0.5 a time unit once the keys are let go.
    EXPECT_DOUBLE_EQ(p.bank, r.bank - 0.5);
  }
}

TEST_F(Players, BankReturnsToLevelFlightAndIsClamped) {
  tplayer& p = playerStates[0];
  p.bank = 1;
  for (int i = 0; i < 30; ++i) UpdatePlayers();
  // Bank climbs by 0.5 a frame and settles just short of 10, at 9.5, so the test compares the
  // rounded value.
  EXPECT_EQ(std::lround(p.bank), 10);
  Hold(testkeys::left);
  for (int i = 0; i < 20; ++i) UpdatePlayers();
  EXPECT_DOUBLE_EQ(p.bank, 0);
}

// One row of the weapon table: the weapon level to select, then the cooldown and shots expected
// from a single frame of fire.
struct volley {
  int weapon;
  double cooldown;
  int kind;
  int continuous;
  std::vector<std::array<double, 4>> shots;  // offset, direction, speed, damage
};

TEST_F(Players, WeaponLevelsFireTheirVolleys) {
  const volley table[] = {
      {0, 5, 0, 0, {{-10, 1, 50, 20}, {10, -1, 50, 20}, {-13, 3, 45, 20}, {13, -3, 45, 20}}},
      {1, 2, 2, 0, {{-8, 3, 45, 40}, {8, -3, 45, 40}}},
      {2, 8, 1, 1, {{-6, 1, 120, 230}, {6, -1, 120, 230}, {0, 0, 120, 230}}},
      {3, 6, 4, 1, {{-12, 0, 60, 400}}},
      {4, 20, 6, 0, {{-10, 1, 20, 500}, {10, -1, 20, 500}}},
      {5, 15, 5, 1, {{-11, 4, 30, 200}, {-7, 0, 32, 200}, {7, 0, 32, 200}, {11, -4, 30, 200}}},
  };
  for (int ship = 0; ship < 2; ++ship) {
    for (const volley& v : table) {
      ResetPlayersForLevel();
      effectLists.shotList.clear();
      tplayer& p = playerStates[0];
      p.shipindex = ship;
      p.maxWeapon = 5;
      p.weapon = v.weapon;
      // A level position other than zero shows that shots are stored in level coordinates: screen
      // y 600 less 100, plus an offset of 26, gives 526.
      level.levelPos = 100;
      Hold(testkeys::fire);
      UpdatePlayers();
      Release(testkeys::fire);
      // The argument of ShipOf is the player, not the ship type, so width and firepower here
      // follow p.shipindex. The centre is taken after the update because shot offsets are measured
      // from it.
      const double cx = p.posX + ShipOf(0).width / 2.0;
      EXPECT_DOUBLE_EQ(p.fireCooldown, v.cooldown);
      ASSERT_EQ(effectLists.shotList.size(), v.shots.size()) << v.weapon;
      for (size_t i = 0; i < v.shots.size(); ++i) {
        const tshot& s = effectLists.shotList[i];
        EXPECT_EQ(s.kind, v.kind);
        EXPECT_EQ(s.continuous, v.continuous);
        EXPECT_EQ(s.owner, 0);
        EXPECT_DOUBLE_EQ(s.x, cx + v.shots[i][0]) << v.weapon << " " << i;
        EXPECT_DOUBLE_EQ(s.y, 600 - 100 + 26);
        EXPECT_DOUBLE_EQ(s.direction, v.shots[i][1]);
        EXPECT_DOUBLE_EQ(s.speed, v.shots[i][2]);
        EXPECT_DOUBLE_EQ(s.damage, v.shots[i][3] * ShipOf(0).firepower);
      }
    }
  }
}

TEST_F(Players, WeaponThreeAlternatesSidesStartingLeft) {
  tplayer& p = playerStates[0];
  p.maxWeapon = p.weapon = 3;
  Hold(testkeys::fire);
  for (int i = 0; i < 13; ++i) UpdatePlayers();  // fires in frames 1, 7 and 13
  const double cx = p.posX + 25.5;
  ASSERT_EQ(effectLists.shotList.size(), 3u);
  EXPECT_DOUBLE_EQ(effectLists.shotList[0].x, cx - 12);
  EXPECT_DOUBLE_EQ(effectLists.shotList[1].x, cx + 12);
  EXPECT_DOUBLE_EQ(effectLists.shotList[2].x, cx - 12);
  // After three shots the next would leave from the right; the reset brings the side back to left
  // for a new level.
  ResetPlayersForLevel();
  EXPECT_EQ(p.altSide, 0);
}

TEST_F(Players, RocketsAlternateAndRunOut) {
  tplayer& p = playerStates[0];
  p.rockets = 2;
  Hold(testkeys::rocket);
  // Fifty frames are enough for both rockets to leave, and holding the key longer must neither
  // fire a third nor take the count below zero.
  for (int i = 0; i < 50; ++i) UpdatePlayers();
  const double cx = p.posX + 25.5;
  ASSERT_EQ(effectLists.shotList.size(), 2u);
  EXPECT_EQ(p.rockets, 0);
  EXPECT_EQ(effectLists.shotList[0].kind, 20);
  EXPECT_DOUBLE_EQ(effectLists.shotList[0].x, cx - 9);
  EXPECT_DOUBLE_EQ(effectLists.shotList[1].x, cx + 9);
  EXPECT_DOUBLE_EQ(effectLists.shotList[0].damage, 140);  // firepower does not apply to rockets
  EXPECT_DOUBLE_EQ(effectLists.shotList[0].speed, 10);
}

TEST_F(Players, WeaponChangeCyclesUpToMaxWeapon) {
  tplayer& p = playerStates[0];
  for (int maxWeapon : {0, 2}) {
    p.maxWeapon = maxWeapon;
    p.weapon = 0;
    // A cooldown left from the previous pass would delay the first change, which is expected in
    // frame 1.
    p.changeCooldown = 0;
    Hold(testkeys::change);
    std::vector<int> seen;
    for (int i = 0; i < 20; ++i) {
      UpdatePlayers();
      seen.push_back(p.weapon);
    }
    Release(testkeys::change);
    // One change every 5 time units (the cooldown drops before the test in the next frame).
    if (maxWeapon == 0)
      EXPECT_EQ(seen, std::vector<int>(20, 0));
    else
      EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
  }
}

TEST_F(Players, ContactWithAnEnemyCostsItsHitPointsByDamageFactor) {
  const int type = AddEnemyType(20, 20);
  for (int ship : {0, 1}) {
    ResetPlayersForLevel();
    playerStates[0].shipindex = ship;
    // The enemy rammed in the previous pass would otherwise still be in the lists when the second
    // ship is tested.
    level.enemies.clear();
    level.visibleEnemies.clear();
    const int e = AddVisibleEnemy(type, 255, 630, 50);
    // Preset to player 0 so that the -1 checked below can only come from the contact itself.
    // Health starts at 300: ship 0 loses the full 50, ship 1 loses 50 / 1.5, about 33.3.
    VisibleEnemy(e).killer = 0;
    UpdatePlayers();
    EXPECT_NEAR(playerStates[0].health, ship == 0 ? 250 : 300 - 50 / 1.5, 1e-9);
    EXPECT_EQ(VisibleEnemy(e).hitPoints, 0);
    EXPECT_EQ(VisibleEnemy(e).killer, -1);
  }
}

TEST_F(Players, PointInShipIsStrict) {
  tplayer& p = playerStates[0];
  p.posX = 100.4;
  p.posY = 200.6;  // rounded (100, 201)
  struct row {
    int x, y;
    bool hit;
  };
  // Points on the border miss. With the corner at (100, 201) and a size of 51 by 61, x hits from
  // 101 to 150 and y from 202 to 261.
  for (const row& r : {row{101, 202, true}, row{100, 202, false}, row{150, 261, true}, row{151, 230, false},
                       row{120, 262, false}}) {
    EXPECT_EQ(PointInShip(r.x, r.y, 0), r.hit) << r.x << "," << r.y;
  }
}

TEST_F(Players, DeathSequenceEndsTheUpdateAfterNinetyTimeUnits) {
  lastPlayer = 1;
  playerStates[0].health = -5;
  // The update that finds health below zero starts the timer at 90 without counting it down, and
  // still returns true.
  EXPECT_TRUE(UpdatePlayers());
  EXPECT_DOUBLE_EQ(playerStates[0].deathTimer, 90);
  int frames = 0;
  while (UpdatePlayers()) ++frames;
  EXPECT_EQ(frames, 89);  // the 90th countdown frame reports the end, though player 1 is alive
  EXPECT_GT(playerStates[1].health, 0);
  EXPECT_GT(effectLists.explosionList.size(), 0u);
}

TEST_F(Players, ExhaustOfTheCurrentBankFrameOnlyInTickFrames) {
  tplayer& p = playerStates[0];
  p.bank = 10;  // level flight
  UpdatePlayers();
  EXPECT_EQ(effectLists.exhaustList.size(), 0u);
  // Exhaust appears only while this flag is set, four particles for the engine point. The rounded
  // bank selects the frame whose engine points are used.
  tickFlag = true;
  UpdatePlayers();
  ASSERT_EQ(effectLists.exhaustList.size(), 4u);  // one engine point in frame 10
  EXPECT_DOUBLE_EQ(effectLists.exhaustList[0].drift, 1.0);
  EXPECT_DOUBLE_EQ(effectLists.exhaustList[1].intensityFactor, 0.1);
  EXPECT_NEAR(effectLists.exhaustList[0].y, p.posY + 60, 1e-9);
  effectLists.exhaustList.clear();
  Hold(testkeys::up);
  UpdatePlayers();
  ASSERT_EQ(effectLists.exhaustList.size(), 4u);
  // Holding up cuts the drift from 1.0 to 0.1.
  EXPECT_DOUBLE_EQ(effectLists.exhaustList[0].drift, 0.1);
}

TEST_F(Players, ShownScoreMovesAFiftiethTowardsTheScore) {
  tplayer& p = playerStates[0];
  p.score = 1000;
  UpdatePlayers();
  // The shown score starts at 0, so one frame closes 1000 / 50 = 20 of the gap.
  EXPECT_DOUBLE_EQ(p.scoreShown, 20);
  ResetScores();
  EXPECT_EQ(p.score, 0);
  EXPECT_EQ(p.scoreShown, 0);
}

}  // namespace
