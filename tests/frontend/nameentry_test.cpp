/*
 * Checks the high score name entry by setting the shared globals it works on, calling it directly
 * and reading the globals back. InsertHighscore is judged by the table it leaves, DrawNameEntry by
 * the sprites a DrawCapture records and by the player index and flags it changes. As all of this
 * state is global, the fixture resets it around each test.
 */
#include "frontend/nameentry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/menu.h"
#include "gameplay/players.h"
#include "graphics/font.h"
#include "shell/savefiles.h"
#include "support/draw_capture.h"
#include "world/frontend.h"

namespace {

class NameEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTextureTable({});
    DefaultHighscores();  // scores 0..9
    playerStates[0] = tplayer{};
    playerStates[1] = tplayer{};
    lastPlayer = 0;
    nameText.clear();
    nameEntryActive = briefingActive = endTextActive = false;
    nameEntryPlayer = -1;
  }
  // The globals outlive the fixture, so the same reset keeps a half-finished entry from leaking
  // into later tests of this process.
  void TearDown() override { SetUp(); }

  static std::vector<int32_t> Scores() {
    std::vector<int32_t> out;
    for (const thighscore& h : highscores) out.push_back(h.score);
    return out;
  }
  // Glyph frames of the text drawn at row y, in order.
  static std::string TextAt(const DrawCapture& cap, double y) {
    std::string out;
    for (const DrawSpriteCall& c : cap.calls) {
      // A sprite's frame is its index into glyphMap. The texture isn't compared, so any sprite at
      // exactly this y with a frame below 49 counts as a letter.
      if (c.y == y && c.frame >= 0 && c.frame < 49) out += glyphMap[c.frame];
    }
    return out;
  }
};

TEST_F(NameEntryTest, AcceptsExactlyTheFortyNineGlyphs) {
  std::string expected = "abcdefghijklmnopqrstuvwxyz0123456789:,.@*#()~\"-/%";
  // The loop below collects in byte order, so the expected set has to be sorted to match.
  std::sort(expected.begin(), expected.end());
  std::string accepted;
  for (int c = 0; c < 256; ++c) {
    if (IsNameGlyph(static_cast<uint8_t>(c))) accepted += static_cast<char>(c);
  }
  EXPECT_EQ(accepted.size(), 49u);
  EXPECT_EQ(accepted, expected);  // no capitals, space, umlauts or control characters
}

// The table ascends, with the lowest score at entry 0. Inserting 5 into 0..9 drops the 0, moves 1
// to 4 down one index and puts the new 5 at index 4, leaving the old one at 5.
TEST_F(NameEntryTest, InsertPlacesTheScoreBelowEqualOnesAndDropsTheLowest) {
  struct Case {
    int32_t score;
    std::vector<int32_t> table;  // after the insertion
    int32_t at;                  // where the new name lands
  } cases[] = {
      {100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 100}, 9},  // above all: rank 1
      {5, {1, 2, 3, 4, 5, 5, 6, 7, 8, 9}, 4},      // equal: below the old 5
      {1, {1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},      // only beats entry 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // Each insertion changes the table, so every case starts again from 0..9.
    SetUp();
    playerStates[1].score = c.score;
    nameText = "neu";
    InsertHighscore(1);
    EXPECT_EQ(Scores(), c.table);
    EXPECT_EQ(highscores[c.at].name, "neu");
    for (int i = 0; i < 10; ++i) {
      if (i != c.at) {
        EXPECT_EQ(highscores[i].name, "Tovarine") << i;
      }
    }
  }
}

TEST_F(NameEntryTest, AsksTheQualifyingPlayersInTurn) {
  lastPlayer = 1;
  nameEntryActive = true;
  playerStates[0].score = 50;
  playerStates[0].colour = 0xFF112233u;
  playerStates[1].score = 1;  // beats entry 0 now, but not after player 1's entry
  {
    DrawCapture cap;
    DrawNameEntry();
    EXPECT_EQ(nameEntryPlayer, 0);
    EXPECT_EQ(TextAt(cap, 210), "highscore");
    EXPECT_EQ(TextAt(cap, 270), "bittenameneingeben");  // spaces draw nothing
    EXPECT_EQ(TextAt(cap, 300), "spieler1:");
  }
  nameText = "ab";
  {
    DrawCapture cap;
    DrawNameEntry();
    std::vector<DrawSpriteCall> name;
    for (const DrawSpriteCall& c : cap.calls) {
      if (c.y == 350) name.push_back(c);
    }
    ASSERT_EQ(name.size(), 2u);
    EXPECT_EQ(name[0].x, 512 - 40);  // centred: 20 units a character to the left
    EXPECT_EQ(name[0].width, 40);
    EXPECT_EQ(name[0].color, 0xFF112233u);
    EXPECT_EQ(name[0].intensity, 255);
    EXPECT_EQ(name[0].depth, 180);
  }
  // Finishes player 1's turn by hand: 50 enters at the top and the 0 drops out. The score is
  // cleared so that player 1 doesn't qualify again, and -1 lets the next draw look for another
  // player.
  InsertHighscore(0);
  playerStates[0].score = 0;
  nameEntryPlayer = -1;
  DrawCapture cap;
  DrawNameEntry();
  // Player 2's 1 no longer beats the lowest entry (now 1): the entry ends, scores reset.
  EXPECT_FALSE(nameEntryActive);
  EXPECT_EQ(nameEntryPlayer, -1);
  EXPECT_TRUE(cap.calls.empty());
  EXPECT_EQ(playerStates[1].score, 0);
}

// Player 1's score of 0 only equals entry 0, which isn't enough, so the search passes on to index
// 1.
TEST_F(NameEntryTest, SecondPlayerIsAskedWhenStillAboveTheTable) {
  lastPlayer = 1;
  nameEntryActive = true;
  playerStates[1].score = 70;
  DrawCapture cap;
  DrawNameEntry();
  EXPECT_EQ(nameEntryPlayer, 1);
  EXPECT_EQ(TextAt(cap, 300), "spieler2:");
}

// Both scores are 0, so the first draw finds nobody to ask and ends the entry at once.
TEST_F(NameEntryTest, EndOfTheEntryUncoversTheEndTextOnlyAtTheEndOfTheGame) {
  for (bool endText : {false, true}) {
    SetUp();
    nameEntryActive = briefingActive = true;
    endTextActive = endText;
    DrawNameEntry();
    EXPECT_FALSE(nameEntryActive);
    EXPECT_EQ(briefingActive, !endText) << endText;  // a game over keeps its briefing
  }
}

}  // namespace
