/*
 * Checks the steps between levels: starting one, finishing the last one and losing the game. These
 * functions take no arguments and work on global state, such as the screen flags, scores, level
 * list and high scores. Each test therefore sets the globals, makes one call and compares them,
 * while the fixture restores them around it.
 */
#include "gameplay/game.h"

#include <gtest/gtest.h>

#include "effects/stars.h"
#include "gameplay/levelfiles.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "shell/savefiles.h"
#include "world/frontend.h"

namespace {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level = tlevel{};
    lastPlayer = 0;
    playerStates[0] = tplayer{};
    playerStates[1] = tplayer{};
    DefaultHighscores();
    // Both start true so that StartLevel has something to clear.
    menuActive = briefingActive = true;
    creditsActive = introActive = endTextActive = nameEntryActive = false;
  }
  void TearDown() override {
    level = tlevel{};
    // The star field is global too; a count of 0 empties it for the next test.
    InitStars(0);
    levelFiles.clear();
    levelIndex = 0;
    menuActive = true;
    briefingActive = endTextActive = nameEntryActive = false;
  }
};

TEST_F(GameTest, StartLevelLeavesTheBriefingWithTheLevelsStars) {
  level.levelStarSpeed = 7.5;
  level.levelStarColour = 0xFF102030u;
  level.levelStarDensity = 40;
  // The star base speed comes from the first background layer, not from levelStarSpeed.
  tbglayer base;
  base.speed = 2.25;
  level.bgLayers = {base};
  StartLevel();
  EXPECT_FALSE(briefingActive);
  EXPECT_FALSE(menuActive);
  EXPECT_EQ(starSpeed, 7.5);
  EXPECT_EQ(starBaseSpeed, 2.25);
  EXPECT_EQ(starColour, 0xFF102030u);
  EXPECT_EQ(starCount, 40);

  level.levelStarDensity = -1;  // a level without StarDens
  StartLevel();
  EXPECT_EQ(starCount, 0);
}

TEST_F(GameTest, LastLevelEndsTheGame) {
  // In the last row player 1 has the high score but lastPlayer is 0, so that score must not open a
  // name entry.
  struct Case {
    int32_t players;
    int32_t score0, score1;
    bool nameEntry;
  } cases[] = {{0, 0, 0, false}, {0, 1000000, 0, true}, {1, 0, 1000000, true}, {0, 0, 1000000, false}};
  for (const Case& c : cases) {
    // Run again for each row, because FinishLevel changes the flags that the next row starts from.
    SetUp();
    levelFiles = {"only.lvl"};
    levelIndex = 0;
    lastPlayer = c.players;
    playerStates[0].score = c.score0;
    playerStates[1].score = c.score1;
    // These values are deliberately stale, so the checks below prove that FinishLevel resets them.
    nameText = "old";
    nameEntryPlayer = 1;
    endFade = 55;
    creditsActive = introActive = true;
    FinishLevel();
    EXPECT_EQ(levelIndex, 0);
    EXPECT_EQ(nameText, "");
    EXPECT_EQ(nameEntryPlayer, -1);
    EXPECT_EQ(nameEntryActive, c.nameEntry) << c.players << " " << c.score0 << " " << c.score1;
    EXPECT_EQ(briefingActive, c.nameEntry);
    EXPECT_TRUE(menuActive);
    EXPECT_TRUE(endTextActive);
    EXPECT_FALSE(creditsActive);
    EXPECT_FALSE(introActive);
    EXPECT_EQ(endFade, 0);
  }
}

TEST_F(GameTest, GameOverResetsScoresUnlessAPlayerQualifies) {
  struct Case {
    int32_t players;
    int32_t score0, score1;
    bool pending;  // a name entry already pending
    bool nameEntry;
    int32_t after0, after1;
  } cases[] = {
      {0, 500, 0, false, false, 0, 0},        {0, 1500, 0, false, true, 1500, 0},
      {1, 500, 1500, false, true, 500, 1500}, {0, 1500, 500, true, true, 1500, 500},
      {0, 500, 0, true, true, 500, 0},  // not cleared first: the pending entry keeps the scores
  };
  for (const Case& c : cases) {
    SetUp();
    // Must follow SetUp, which restores the default table. With 1000 here, 1500 qualifies and 500
    // does not.
    highscores[0].score = 1000;
    lastPlayer = c.players;
    playerStates[0].score = c.score0;
    playerStates[1].score = c.score1;
    nameEntryActive = c.pending;
    nameText = "abc";
    nameEntryPlayer = 0;
    levelFiles.clear();  // LoadLevel then has nothing to load
    GameOver();
    EXPECT_EQ(nameEntryActive, c.nameEntry) << c.score0 << " " << c.score1;
    EXPECT_EQ(playerStates[0].score, c.after0) << c.score0 << " " << c.score1;
    EXPECT_EQ(playerStates[1].score, c.after1) << c.score0 << " " << c.score1;
    EXPECT_EQ(nameText, "");
    EXPECT_EQ(nameEntryPlayer, -1);
  }
}

}  // namespace
