// A whole fight through the harness: fly, fire, kill, collect, fire a rocket, ram, explode.
#include <gtest/gtest.h>

#include "support/level_fixture.h"

namespace {

const char* const kConfig =
    "[Gen]\r\nConfig=1\r\n[Options]\r\nplayercnt=0\r\nsparks=1\r\nglows=1\r\nswaves=1\r\nPartDens=1\r\n"
    "[players]\r\n0upK=200\r\n0downK=208\r\n0leftK=203\r\n0rightK=205\r\n0shoot1K=57\r\n0shoot2K=29\r\n"
    "0changeK=42\r\n0R=0\r\n0G=255\r\n0B=0\r\n";

const Json& Player(const Json& state) {
  return state["players"][0];
}

int ShotsOfKind(const Json& state, int kind) {
  int n = 0;
  for (const Json& s : state["shots"].arr) n += s["kind"].i() == kind;
  return n;
}

}  // namespace

TEST(PlayersSim, FlyFireCollectRocketAndRam) {
  LevelFixture fx("players_fight");
  WriteFile(fx.dir() + "config.ini", kConfig);
  fx.Catalogue({"fight.lvl"});
  const std::vector<std::string> box = {"[Col]", "0X1=0", "0X2=80", "0Y1=0", "0Y2=80"};
  std::vector<std::string> target = {"[Gen]", "Str=20", "Width=80", "Height=80", "Points=100"};
  target.insert(target.end(), box.begin(), box.end());
  for (const char* l : {"[Explo]", "Count=1", "Delay=0", "PartsCount=0", "[Move]", "Patt=9"})
    target.push_back(l);
  std::vector<std::string> rammer = {"[Gen]", "Str=400", "Inv=1", "Width=80", "Height=80", "Points=5"};
  rammer.insert(rammer.end(), box.begin(), box.end());
  for (const char* l : {"[Explo]", "Count=1", "Delay=0", "PartsCount=0", "[Move]", "Patt=9"})
    rammer.push_back(l);
  fx.EnemyFile("target.enm", Ini(target));
  fx.EnemyFile("rammer.enm", Ini(rammer));
  // Speed 0: the level stands still at position -768, so level height -h is screen y h.
  fx.LevelFile("fight.lvl", Ini({"[General]", "Speed=0", "Length=100000", "maxgun=5", "[EnemyCFG]",
                                 "0=target.enm", "1=rammer.enm", "[Enemies]", "0t=0", "0x=255", "0y=-300",
                                 "0bon=0", "1t=1", "1x=255", "1y=-100"}));
  WriteFile(fx.dir() + "fight.script", "1 key 57 down\n1 key 200 down\n20 key 29 down\n21 key 29 up\n");
  auto states = fx.Run(0, {1, 16, 20, 24, 25, 26, 30}, {"--script", fx.dir() + "fight.script"});
  ASSERT_EQ(states.size(), 7u);

  // Frame 1: the first volley of weapon level 0, the ship one step up.
  const Json& s1 = states[1];
  EXPECT_EQ(ShotsOfKind(s1, 0), 4);
  EXPECT_DOUBLE_EQ(Player(s1)["fireCooldown"].d(), 5);
  EXPECT_DOUBLE_EQ(Player(s1)["posY"].d(), 580);
  EXPECT_EQ(Player(s1)["colour"].str, "#FF00FF00");

  // Frame 16: the target was shot (score 100) and its weapon bonus collected on the way up.
  const Json& s16 = states[16];
  EXPECT_EQ(Player(s16)["score"].i(), 100);
  EXPECT_EQ(Player(s16)["maxWeapon"].i(), 1);
  EXPECT_EQ(Player(s16)["weapon"].i(), 1);
  EXPECT_EQ(s16["counts"]["bonuses"].i(), 0);
  EXPECT_GT(s16["counts"]["sparks"].i(), 0);

  // Frame 20: the rocket leaves from the left side.
  const Json& s20 = states[20];
  EXPECT_EQ(ShotsOfKind(s20, 20), 1);
  EXPECT_EQ(Player(s20)["rockets"].i(), 0);
  EXPECT_EQ(Player(s20)["rocketSide"].i(), 1);

  // The contact test runs before the move: at frame 24 the ship's corner (y 140 after frame 23)
  // lies on the rammer's edge, a miss; at frame 25 it is inside the invulnerable rammer and takes
  // its 400 hit points.
  EXPECT_DOUBLE_EQ(Player(states[24])["health"].d(), 300);
  EXPECT_DOUBLE_EQ(Player(states[25])["health"].d(), -100);
  EXPECT_DOUBLE_EQ(Player(states[26])["deathTimer"].d(), 90);
  const Json& s30 = states[30];
  EXPECT_DOUBLE_EQ(Player(s30)["deathTimer"].d(), 86);
  EXPECT_DOUBLE_EQ(Player(s30)["posY"].d(), Player(states[25])["posY"].d());  // controls are dead
  EXPECT_GT(s30["counts"]["explosions"].i(), 0);
}

TEST(PlayersSim, TheFirstLevelOfTheRunStartsBankedAndLevelsOut) {
  // Nothing sets the bank before the first level: the ship starts at frame 0 and returns to level
  // flight at half a frame per time unit, stopping at 9.5, which rounds to the level frame 10.
  LevelFixture fx("players_bank");
  WriteFile(fx.dir() + "config.ini", kConfig);
  fx.Catalogue({"calm.lvl"});
  fx.LevelFile("calm.lvl", Ini({"[General]", "Speed=0", "Length=100000"}));
  struct Case {
    int frame;
    double bank;
  } cases[] = {{1, 0.5}, {10, 5}, {19, 9.5}, {40, 9.5}};
  auto states = fx.Run(0, {1, 10, 19, 40});
  ASSERT_EQ(states.size(), 4u);
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Player(states[c.frame])["bank"].d(), c.bank) << c.frame;
}
