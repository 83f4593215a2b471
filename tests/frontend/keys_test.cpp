#include "frontend/keys.h"

#include <gtest/gtest.h>

#include "effects/stars.h"
#include "gameplay/levelrun.h"
#include "shell/frameloop.h"
#include "world/frontend.h"

namespace {

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level = tlevel{};
    menuActive = true;
    briefingActive = nameEntryActive = creditsActive = false;
    setupScreen = levelScreen = controlsScreen = scoresScreen = optionsScreen = false;
    showFrameRate = false;
  }
  void TearDown() override {
    SetUp();
    InitStars(0);
  }
};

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

TEST_F(KeysTest, EscapeInARunningLevelOpensTheMenu) {
  menuActive = false;
  creditsActive = true;
  setupScreen = scoresScreen = true;
  optionsScreen = true;
  FormKeyPress('x');
  EXPECT_FALSE(menuActive);  // other keys do nothing in a level
  FormKeyPress(27);
  EXPECT_TRUE(menuActive);
  EXPECT_FALSE(creditsActive);
  EXPECT_FALSE(setupScreen);
  EXPECT_FALSE(scoresScreen);
  EXPECT_TRUE(optionsScreen);  // kept: reopens with the menu
  EXPECT_FALSE(briefingActive);
}

TEST_F(KeysTest, FTogglesTheFrameRateEverywhere) {
  for (bool menu : {true, false}) {
    menuActive = menu;
    showFrameRate = false;
    FormKeyPress('f');
    EXPECT_TRUE(showFrameRate) << menu;
    FormKeyPress('f');
    EXPECT_FALSE(showFrameRate) << menu;
  }
}

}  // namespace
