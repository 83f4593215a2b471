/*
 * Runs the short-lived visual effects through their add and update functions and inspects the
 * shared effectLists afterwards. An add function appends a record, and each update call moves,
 * draws and ages the records of one list, dropping those that are finished. The tests fix when a
 * record ends, what it looks like until then and which options suppress it. Sprites are not
 * rendered but recorded in draws, which therefore has to be cleared before a count is meaningful.
 */
#include "effects/particles.h"

#include "base/config.h"
#include "gameplay/bonus.h"
#include "gameplay/levelrun.h"
#include "graphics/textures.h"
#include "shell/frameloop.h"
#include "support/effect_world.h"

namespace {

class Particles : public EffectWorld {};

TEST_F(Particles, ExplosionGlowsFollowTheOption) {
  for (uint8_t glows : {0, 1}) {
    ClearEffectLists();
    gameConfig.glows = glows;
    // The last argument asks for glows, yet the option has to be on as well: with glows at 0 the
    // explosion comes alone.
    AddExplosion(10, 20, FixedTexture(fixedtex::explo), 1.0, 0xFF102030u, 130, 255, 1);
    EXPECT_EQ(effectLists.explosionList.size(), 1u);
    ASSERT_EQ(effectLists.glowList.size(), glows ? 2u : 0u);
    if (glows) {
      EXPECT_EQ(effectLists.glowList[0].size, 100);
      EXPECT_EQ(effectLists.glowList[1].size, 50);
      EXPECT_EQ(effectLists.glowList[1].colour, 0xFFFFFFFFu);
    }
  }
}

TEST_F(Particles, ExplosionEndsWhenItsRoundedFrameReachesTheFrameCount) {
  AddExplosion(10, 20, FixedTexture(fixedtex::explo), 0.5, 0xFFFFFFFFu, 20, 255, 0);
  // At speed 0.5, 34 updates bring the frame to 17.0, the last value that still rounds below the
  // end.
  for (int i = 0; i < 34; ++i) UpdateExplosions();
  ASSERT_EQ(effectLists.explosionList.size(), 1u);
  EXPECT_DOUBLE_EQ(effectLists.explosionList[0].frame, 17.0);
  UpdateExplosions();  // frame 17.5 rounds to 18
  EXPECT_TRUE(effectLists.explosionList.empty());
  ClearDraws();
  UpdateExplosions();
  EXPECT_TRUE(draws.empty());
}

TEST_F(Particles, SparkLivesElevenToTwentyTwoTimeUnitsFadingWithItsSpeed) {
  for (int i = 0; i < 50; ++i) AddSpark(0xFFFFFFFFu, 500, 300, 1.0, 1.0);
  // The 50 zeros are padding that the range check skips. After them comes the number of each
  // update that left fewer than 50 sparks, so the first entry is the shortest life and the last
  // entry the longest.
  std::vector<int> life(50, 0);
  for (int frame = 1; !effectLists.sparkList.empty(); ++frame) {
    ClearDraws();
    UpdateSparks();
    for (const DrawSpriteCall& c : draws) EXPECT_LE(c.intensity, 200);
    // Stops the loop if sparks fail to die out.
    ASSERT_LT(frame, 40);
    if (effectLists.sparkList.size() < 50) life.push_back(frame);
  }
  for (size_t i = 50; i < life.size(); ++i) {
    EXPECT_GE(life[i], 11);
    EXPECT_LE(life[i], 23);
  }
  gameConfig.sparks = 0;
  AddSpark(0xFFFFFFFFu, 500, 300, 1.0, 1.0);
  EXPECT_TRUE(effectLists.sparkList.empty());
}

TEST_F(Particles, ExhaustLeavingTheScreenAreaIsDroppedBeforeItsLifeEnds) {
  AddExhaust(0xFFFFFFFFu, 500, 780, 1.0, 1.0);   // falls 7 a time unit: past 783 after one
  AddExhaust(0xFFFFFFFFu, 1040, 300, 1.0, 1.0);  // already beyond 1039
  AddExhaust(0xFFFFFFFFu, 500, 300, 1.0, 1.0);
  UpdateExhaust();
  ASSERT_EQ(effectLists.exhaustList.size(), 1u);
  EXPECT_DOUBLE_EQ(effectLists.exhaustList[0].life, 225);
  // All three were drawn although two are gone: a record is drawn in the same update that drops
  // it.
  EXPECT_EQ(draws.size(), 3u);
}

TEST_F(Particles, DecalsMoveWithTheBaseLayerAndLeaveAtTheBottom) {
  level.baseLayerSpeed = 3;
  level.scrollSpeed = 8;
  level.levelPos = 100;
  // The y is relative to the level, so the screen position is y + levelPos. It changes by 3 - 8 =
  // -5 per update, because the base layer moves slower than the level scrolls.
  AddDecal(10, 600, 40);
  UpdateDecals();
  ASSERT_EQ(effectLists.decalList.size(), 1u);
  EXPECT_DOUBLE_EQ(effectLists.decalList[0].y, 595);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_LT(draws[0].intensity, 0);  // subtractive
  level.levelPos = 174;              // 595 - 5 + 174 = 764: stays
  UpdateDecals();
  EXPECT_EQ(effectLists.decalList.size(), 1u);
  level.levelPos = 190;  // 585 + 190 > 768
  UpdateDecals();
  EXPECT_TRUE(effectLists.decalList.empty());
}

TEST_F(Particles, RemovedRecordsAreNeverDrawnAgainAndOrderIsKept) {
  // Odd records lose 200 from an intensity of 100 and end at once; even ones lose 1 and stay.
  // Removing every second record would expose an update loop that skips a neighbour or reorders
  // the list.
  for (int i = 0; i < 6; ++i) AddGlow(i, 0, 10, 0xFFFFFFFFu, 100, i % 2 ? 200 : 1);
  UpdateGlows();
  ASSERT_EQ(effectLists.glowList.size(), 3u);
  EXPECT_EQ(effectLists.glowList[0].x, 0);
  EXPECT_EQ(effectLists.glowList[1].x, 2);
  EXPECT_EQ(effectLists.glowList[2].x, 4);
  ClearDraws();
  UpdateGlows();
  EXPECT_EQ(draws.size(), 3u);
}

TEST_F(Particles, ParticlesMoveAlongTheirDirectionAndFade) {
  AddParticle(FixedTexture(fixedtex::glow), 0xFFFFFFFFu, 100, 100, 100, 2, 10, 10, 30, -10);
  UpdateParticles();
  ASSERT_EQ(effectLists.particleList.size(), 1u);
  // Speed 2 along direction 100 takes x from 100 to 98 and leaves y alone.
  EXPECT_NEAR(effectLists.particleList[0].x, 98, 1e-9);  // direction 100 is left
  EXPECT_NEAR(effectLists.particleList[0].y, 100, 1e-9);
  UpdateParticles();  // 20 > 10 kept; next 10 is not above 10
  UpdateParticles();
  EXPECT_TRUE(effectLists.particleList.empty());
}

TEST_F(Particles, ClearingTheListsDropsBonusesAndShotsInFlight) {
  // These lists also hold gameplay objects, so clearing them discards more than decoration.
  AddBonus(100, 100, 2);
  AddShot(0, 0, 0, 100, 100, 0, 20, 50);
  AddDecal(1, 2, 3);
  ClearEffectLists();
  EXPECT_TRUE(effectLists.bonusList.empty());
  EXPECT_TRUE(effectLists.shotList.empty());
  EXPECT_TRUE(effectLists.decalList.empty());
}

}  // namespace
