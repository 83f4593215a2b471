/*
 * Checks how the text of an enemy file becomes a tenemytype: defaults, key matching, byte
 * truncation, the ends of the numbered lists and the upper limit on effect counts. Most tests pass
 * a few ini lines through Read, which needs no file on disk. The first one goes through
 * LoadEnemyType instead, which appends its result to the global level, so that test has to reset
 * level itself.
 */
#include "gameplay/enemytypes.h"

#include <gtest/gtest.h>

#include "gameplay/levelrun.h"
#include "graphics/display.h"
#include "base/ini.h"
#include "support/level_fixture.h"
#include "support/sim_runner.h"

namespace {

// Joins the lines into ini text and parses it in memory, so a test names just the keys it cares
// about and every other field keeps its default.
tenemytype Read(const std::vector<std::string>& lines) {
  IniFile ini;
  ini.LoadFromText(Ini(lines));
  return ReadEnemyType(ini);
}

}  // namespace

TEST(EnemyTypes, AMissingFileGivesEveryDefaultAndEmptyLists) {
  // LoadEnemyType adds to level.enemyTypes, so the list must start empty for the size check of 1
  // to hold. The reset at the end keeps this entry out of later tests.
  level = tlevel{};
  LoadEnemyType(MakeTempFolder("enm") + "nothing.enm");
  ASSERT_EQ(level.enemyTypes.size(), 1u);
  const tenemytype& T = level.enemyTypes[0];
  EXPECT_EQ(T.str, 1);
  EXPECT_EQ(T.gfx, 0);
  // -1 stands for "none given" here, because 0 is a value a file can set; burn and shockCount
  // start at -1 as well.
  EXPECT_EQ(T.overlay, -1);
  EXPECT_EQ(T.animRate, 1.0);
  EXPECT_EQ(T.width, 30);
  EXPECT_EQ(T.height, 30);
  EXPECT_EQ(T.colour, ColorRGB(255, 255, 255));
  EXPECT_EQ(T.points, 10);
  EXPECT_TRUE(T.guns.empty());
  EXPECT_TRUE(T.colRects.empty());
  EXPECT_EQ(T.exploSize, 40);
  EXPECT_EQ(T.exploR, 255);
  EXPECT_EQ(T.exploRandR, 0);
  EXPECT_EQ(T.exploCount, 1);
  EXPECT_EQ(T.burn, -1);
  EXPECT_EQ(T.spark, 4);
  EXPECT_EQ(T.sparkSize, 0.5);
  EXPECT_EQ(T.partsCount, 3);
  EXPECT_EQ(T.partsSmallCount, 3);
  EXPECT_EQ(T.partSize, 10);
  EXPECT_EQ(T.shockSpeed, 10.0);
  EXPECT_EQ(T.shockCount, -1);
  EXPECT_EQ(T.patt, 0);
  level = tlevel{};
}

TEST(EnemyTypes, EveryKeyFillsItsFieldWhateverTheLetterCase) {
  // Section and key names are written in mixed case on purpose. Gfx, R, G, B and Rand occur in
  // both [Gen] and [Explo] with different values, so a key read from the wrong section shows up: R
  // is 10 for colour but 200 for exploR.
  tenemytype T = Read({"[gEN]",         "str=12",         "GFX=3",          "overlay=4",
                       "AnimRate=0.25", "AnimFFrame=2",   "Inv=1",          "Rota=1.5",
                       "SRot=100",      "Rand=7",         "Width=64",       "Height=48",
                       "R=10",          "G=20",           "B=30",           "Points=250",
                       "[EXPLO]",       "Gfx=5",          "Size=80",        "R=200",
                       "G=100",         "B=50",           "RandR=9",        "RandG=8",
                       "RandB=7",       "Count=3",        "Rand=11",        "Burn=40",
                       "Spark=6",       "SparkSize=0.75", "PartsCount=2",   "PartsSmallCount=5",
                       "Parts=9",       "PartSize=14",    "BTime=1",        "Delay=10",
                       "Anim=0.6",      "ShockSize=30",   "ShockSpeed=4.5", "ShockCount=0",
                       "ShockRand=3",   "[move]",         "Patt=2",         "Mx=40",
                       "My=20.5",       "Mx1=100",        "My1=2",          "RandX=4",
                       "RandY=6"});
  EXPECT_EQ(T.str, 12);
  EXPECT_EQ(T.gfx, 3);
  EXPECT_EQ(T.overlay, 4);
  EXPECT_EQ(T.animRate, 0.25);
  EXPECT_EQ(T.animFFrame, 2);
  EXPECT_EQ(T.inv, 1);
  EXPECT_EQ(T.rota, 1.5);
  EXPECT_EQ(T.sRot, 100);
  EXPECT_EQ(T.rand, 7);
  EXPECT_EQ(T.width, 64);
  EXPECT_EQ(T.height, 48);
  EXPECT_EQ(T.colour, ColorRGB(10, 20, 30));
  EXPECT_EQ(T.points, 250);
  EXPECT_EQ(T.exploGfx, 5);
  EXPECT_EQ(T.exploSize, 80);
  EXPECT_EQ(T.exploR, 200);
  EXPECT_EQ(T.exploG, 100);
  EXPECT_EQ(T.exploB, 50);
  EXPECT_EQ(T.exploRandR, 9);
  EXPECT_EQ(T.exploRandG, 8);
  EXPECT_EQ(T.exploRandB, 7);
  EXPECT_EQ(T.exploCount, 3);
  EXPECT_EQ(T.exploRand, 11);
  EXPECT_EQ(T.burn, 40);
  EXPECT_EQ(T.spark, 6);
  EXPECT_EQ(T.sparkSize, 0.75);
  EXPECT_EQ(T.partsCount, 2);
  EXPECT_EQ(T.partsSmallCount, 5);
  EXPECT_EQ(T.parts, 9);
  EXPECT_EQ(T.partSize, 14);
  EXPECT_EQ(T.bTime, 1);
  EXPECT_EQ(T.delay, 10);
  EXPECT_EQ(T.anim, 0.6);
  EXPECT_EQ(T.shockSize, 30);
  EXPECT_EQ(T.shockSpeed, 4.5);
  EXPECT_EQ(T.shockCount, 0);
  EXPECT_EQ(T.shockRand, 3);
  EXPECT_EQ(T.patt, 2);
  EXPECT_EQ(T.mx, 40);
  EXPECT_EQ(T.my, 20.5);
  EXPECT_EQ(T.mx1, 100);
  EXPECT_EQ(T.my1, 2);
  EXPECT_EQ(T.randX, 4);
  EXPECT_EQ(T.randY, 6);
}

TEST(EnemyTypes, ByteKeysKeepTheLowEightBits) {
  struct Case {
    const char* line;
    uint8_t boss;
  } cases[] = {{"Boss=256", 0}, {"Boss=257", 1}, {"Boss=1", 1}, {"Boss=0x101", 1}, {"Boss=oops", 0}};
  // The number is parsed in full and then cut to a byte: 256 is 0x100 and leaves 0, 257 and 0x101
  // leave 1. Text that is no number gives 0.
  for (const Case& c : cases) EXPECT_EQ(Read({"[Gen]", c.line}).boss, c.boss) << c.line;
  // 263 = 256 + 7, so 7 remains.
  EXPECT_EQ(Read({"[Move]", "Patt=263"}).patt, 7);
}

TEST(EnemyTypes, GunListEndsAtTheFirstMissingNumber) {
  // Numbers 0, 1 and 3 are present. Reading stops at the missing 2, so gun 3 is never reached and
  // two guns remain. A gap in an enemy file therefore drops all guns after it.
  tenemytype T = Read({"[Shoot]", "0GFX=3", "0PosX=10", "0PosY=-4", "0Angle=12.5", "0Speed=6", "0Aim=0",
                       "0Del=20", "0Dam=7.5", "0Rail=1", "1GFX=0", "3GFX=5"});
  ASSERT_EQ(T.guns.size(), 2u);
  const tenemygun& g = T.guns[0];
  EXPECT_EQ(g.shotKind, 3);
  EXPECT_EQ(g.posX, 10);
  EXPECT_EQ(g.posY, -4);
  EXPECT_EQ(g.angle, 12.5);
  EXPECT_EQ(g.speed, 6);
  EXPECT_EQ(g.aim, 0);
  EXPECT_EQ(g.del, 20);
  EXPECT_EQ(g.dam, 7.5);
  EXPECT_EQ(g.rail, 1);
  // Gun 1 sets GFX alone, so its other fields show the defaults for a gun.
  const tenemygun& d = T.guns[1];
  EXPECT_EQ(d.shotKind, 0) << "0 is a shot kind, not the end";
  EXPECT_EQ(d.speed, 2.0);
  EXPECT_EQ(d.aim, 1);
  EXPECT_EQ(d.del, 10);
  EXPECT_EQ(d.dam, 1.0);
  EXPECT_EQ(d.rail, 0);
  EXPECT_EQ(d.timer, 0);
  EXPECT_EQ(d.target, 0);
}

TEST(EnemyTypes, HitRectangleWithX2MinusOneEndsTheList) {
  // Rectangle 1 is otherwise complete, yet its X2 of -1 ends the list. Rectangle 2 has a usable X2
  // but comes after the end, so just rectangle 0 is kept.
  tenemytype T =
      Read({"[col]", "0X1=1", "0X2=20", "0Y1=2", "0Y2=30", "1X1=5", "1X2=-1", "1Y1=5", "1Y2=9", "2X2=40"});
  ASSERT_EQ(T.colRects.size(), 1u);
  EXPECT_EQ(T.colRects[0].X1, 1);
  EXPECT_EQ(T.colRects[0].X2, 20);
  EXPECT_EQ(T.colRects[0].Y1, 2);
  EXPECT_EQ(T.colRects[0].Y2, 30);
}

TEST(EnemyTypes, EffectCountsAreHeldAtTheLimit) {
  // 10001 is the closest value above the limit and 2000000000 a huge one; both must come out as
  // enemyFileLimit.
  tenemytype T = Read({"[Explo]", "Spark=2000000000", "PartsCount=99999", "PartsSmallCount=10001",
                       "ShockCount=123456", "Count=50000"});
  EXPECT_EQ(T.spark, enemyFileLimit);
  EXPECT_EQ(T.partsCount, enemyFileLimit);
  EXPECT_EQ(T.partsSmallCount, enemyFileLimit);
  EXPECT_EQ(T.shockCount, enemyFileLimit);
  EXPECT_EQ(T.exploCount, 50000) << "a long death is allowed: it costs nothing per frame";
  // 10000 passes unchanged, and a negative count is kept as well: the limit works upwards only,
  // which leaves -1 usable as the shockCount default.
  tenemytype small = Read({"[Explo]", "PartsCount=10000", "ShockCount=-5"});
  EXPECT_EQ(small.partsCount, 10000);
  EXPECT_EQ(small.shockCount, -5);
}
