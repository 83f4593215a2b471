/*
 * Sends single characters to FormKeyPress and checks which screen takes them. The flags for menu,
 * briefing, name entry, credits, end text and intro decide what a key means, and a pending name
 * entry takes precedence over the briefing and end text behind it. Typed characters collect in
 * nameText until Enter stores them as a highscore for nameEntryPlayer. These are all globals, so a
 * test sets the flags first and then presses keys.
 */
#include "frontend/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "base/config.h"
#include "base/timer.h"
#include "effects/stars.h"
#include "frontend/credits.h"
#include "frontend/menu.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "shell/savefiles.h"
#include "world/frontend.h"

namespace {

class KeysTest : public ::testing::Test {
 protected:
  // Starts from the plain menu: no other screen open, no player chosen for a name (-1), default
  // highscores. Tests that loop over cases call this again, because a key press changes the very
  // flags the next case depends on.
  void SetUp() override {
    level = tlevel{};
    menuActive = true;
    introActive = briefingActive = nameEntryActive = creditsActive = endTextActive = false;
    setupScreen = levelScreen = controlsScreen = scoresScreen = optionsScreen = false;
    nameText.clear();
    nameEntryPlayer = -1;
    showFrameRate = false;
    runMarker = 0;
    playerStates[0] = tplayer{};
    playerStates[1] = tplayer{};
    DefaultHighscores();
    BuildMenu();
  }
  // Reuses SetUp as the clean-up, so a flag added there is also reset for the tests that follow.
  void TearDown() override {
    SetUp();
    InitStars(0);
  }
  // The cast matters for characters above 127 such as \xe4, which are negative where char is
  // signed.
  static void Type(const std::string& keys) {
    for (char c : keys) FormKeyPress(static_cast<uint8_t>(c));
  }
};

// With a name due, the key belongs to the entry, so both menu and briefing stay. Otherwise even
// Escape starts the level.
TEST_F(KeysTest, AnyKeyLeavesTheBriefingUnlessANameIsDue) {
  struct Case {
    uint8_t key;
    bool nameEntry;
    bool started;
  } cases[] = {{' ', false, true}, {13, false, true}, {27, false, true}, {'a', true, false}};
  for (const Case& c : cases) {
    SetUp();
    briefingActive = true;
    nameEntryActive = c.nameEntry;
    FormKeyPress(c.key);
    EXPECT_EQ(menuActive, !c.started) << int(c.key);
    EXPECT_EQ(briefingActive, !c.started) << int(c.key);
  }
}

// Every screen flag is set beforehand, so the checks show which of them Escape really clears.
TEST_F(KeysTest, EscapeInARunningLevelOpensTheMenuWithTheSetupHidden) {
  menuActive = false;
  creditsActive = nameEntryActive = true;
  setupScreen = levelScreen = controlsScreen = scoresScreen = optionsScreen = true;
  menuItems[menuitem::ship1].visible = menuItems[menuitem::ship2].visible = true;
  for (tslider& s : menuSliders) s.visible = true;
  FormKeyPress('x');
  EXPECT_FALSE(menuActive);  // other keys do nothing in a level
  FormKeyPress(27);
  EXPECT_TRUE(menuActive);
  EXPECT_FALSE(creditsActive);
  EXPECT_FALSE(nameEntryActive);
  EXPECT_FALSE(setupScreen || levelScreen || controlsScreen || scoresScreen);
  EXPECT_TRUE(optionsScreen);  // kept: reopens with the menu
  EXPECT_FALSE(briefingActive);
  EXPECT_FALSE(menuItems[menuitem::ship1].visible || menuItems[menuitem::ship2].visible);
  for (const tslider& s : menuSliders) EXPECT_FALSE(s.visible);
}

// State 0 is the menu, 1 a running level and 2 the name entry. In the last, f does both jobs: it
// toggles the display and is added to the name.
TEST_F(KeysTest, FTogglesTheFrameRateEverywhereAndIsTypedInAName) {
  for (int state = 0; state < 3; ++state) {
    SetUp();
    menuActive = state != 1;
    nameEntryActive = state == 2;
    FormKeyPress('f');
    EXPECT_TRUE(showFrameRate) << state;
    FormKeyPress('f');
    EXPECT_FALSE(showFrameRate) << state;
    EXPECT_EQ(nameText, state == 2 ? "ff" : "") << state;
  }
}

TEST_F(KeysTest, NameTakesOnlyGlyphsBackspaceAndEnter) {
  nameEntryActive = briefingActive = true;
  nameEntryPlayer = 0;
  playerStates[0].score = 500;
  // Capital A, space, a-umlaut and Escape are ignored, not converted.
  Type(
      "Ab c\xe4\x1b"
      "d:");
  // The literal above is split after \x1b because a following d would be read as another hex digit
  // of the escape.
  EXPECT_EQ(nameText, "bcd:");
  Type("\b\b");
  EXPECT_EQ(nameText, "bc");
  EXPECT_TRUE(briefingActive);  // the briefing waits behind the entry
  EXPECT_TRUE(menuActive);
  FormKeyPress(13);
  // The table is in ascending order, so entry 9 is the best; 500 beats the default 9 there.
  EXPECT_EQ(highscores[9].score, 500);
  EXPECT_EQ(highscores[9].name, "bc");
  EXPECT_EQ(nameText, "");
  // Storing the name also uses up the score and frees the player slot, so the same result can't be
  // entered twice.
  EXPECT_EQ(playerStates[0].score, 0);
  EXPECT_EQ(nameEntryPlayer, -1);
  FormKeyPress(8);  // on an empty name
  EXPECT_EQ(nameText, "");
}

TEST_F(KeysTest, EnterBeforeAPlayerIsChosenStoresNothing) {
  // A key typed between the game over and the next frame: no player has been picked yet.
  nameEntryActive = true;
  playerStates[0].score = 500;
  Type("ab\r");
  // Still the default score: with nameEntryPlayer at -1, Enter leaves table, score and typed text
  // alone, so the name is there once a player is picked.
  EXPECT_EQ(highscores[9].score, 9);
  EXPECT_EQ(playerStates[0].score, 500);
  EXPECT_EQ(nameText, "ab");
}

TEST_F(KeysTest, TypingStopsAtTheLongestNameTheScreensShow) {
  nameEntryActive = true;
  nameEntryPlayer = 0;
  // Far more than the limit of 24; the surplus is dropped while the entry stays open. The
  // Backspace afterwards shows that the length is checked per key, since one more character then
  // fits.
  Type(std::string(300, 'x'));
  EXPECT_EQ(nameText.size(), 24u);
  FormKeyPress(8);
  FormKeyPress('y');
  EXPECT_EQ(nameText.back(), 'y');
  EXPECT_EQ(nameText.size(), 24u);
}

// One key must move one screen on. If the press that ends the text also reached the credits, they
// would close at once.
TEST_F(KeysTest, KeyOnTheEndTextStartsCreditsThatTheNextKeyStops) {
  endTextActive = true;
  FormKeyPress(' ');
  EXPECT_FALSE(endTextActive);
  EXPECT_TRUE(creditsActive);  // not stopped by the same key
  FormKeyPress(' ');
  EXPECT_FALSE(creditsActive);
  EXPECT_TRUE(menuActive);
}

// The end text and the briefing both wait behind the entry; neither may react to a letter meant
// for the name.
TEST_F(KeysTest, EndTextWaitsWhileANameIsTyped) {
  endTextActive = nameEntryActive = briefingActive = true;
  nameEntryPlayer = 0;
  FormKeyPress('a');
  EXPECT_TRUE(endTextActive);
  EXPECT_FALSE(creditsActive);
  EXPECT_TRUE(briefingActive);
}

// A run marker of 0 keeps the intro running whatever is pressed; 1 lets a key end it.
TEST_F(KeysTest, IntroIsSkippedOnlyAfterAFirstRun) {
  for (uint8_t run : {0, 1}) {
    SetUp();
    introActive = true;
    runMarker = run;
    FormKeyPress(' ');
    EXPECT_EQ(introActive, run != 1) << int(run);
  }
}

}  // namespace
