#include "frontend/menunav.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frontend/menu.h"
#include "gameplay/players.h"
#include "input/input.h"
#include "platform/clock.h"
#include "support/draw_capture.h"
#include "world/frontend.h"

namespace {

constexpr int32_t kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kEnter = 28, kSpace = 57;

class MenuNavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTextureTable({});
    plat::SetClock(&clock);
    menuActive = true;
    introActive = briefingActive = creditsActive = endTextActive = nameEntryActive = false;
    setupScreen = levelScreen = controlsScreen = scoresScreen = optionsScreen = false;
    captureRow = -1;
    mouseDown = mouseClicked = false;
    lastPlayer = 0;
    playerStates[0] = tplayer{};
    playerStates[1] = tplayer{};
    BuildMenu();
    // As the menu leaves them without a screen open.
    menuItems[menuitem::back].visible = false;
    HideSetupWidgets();
    inputDevices.assign(1, fidevice{});
    inputDevices[0].device = true;
    std::memset(keyboardState, 0, sizeof keyboardState);
    ResetMenuNavigation();
  }
  void TearDown() override {
    plat::SetClock(nullptr);
    inputDevices.clear();
    std::memset(keyboardState, 0, sizeof keyboardState);
    ResetMenuNavigation();
  }
  // One frame as the frame loop runs it: the pointer taken, then the navigation.
  void Frame(double frameTime = 1.0) {
    clock.Advance(frameTime);
    mouseX = pointerX;
    mouseY = pointerY;
    mouseClicked = false;
    RunMenuNavigation();
  }
  void Press(int32_t code) {
    keyboardState[code] = 128;
    Frame();
  }
  void Release(int32_t code) {
    keyboardState[code] = 0;
    Frame();
  }
  void Tap(int32_t code) {
    Press(code);
    Release(code);
  }
  void Point(int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
    Frame();
  }

  plat::FixedClock clock;
  int32_t pointerX = 0, pointerY = 0;
};

struct StepCase {
  int32_t fromX, fromY, key, toX, toY;
};

TEST_F(MenuNavTest, StepsToTheNearestCentreWithin45Degrees) {
  const StepCase cases[] = {
      {129, 51, kDown, 129, 101},    // "Neues Spiel" to "Levelwahl"
      {129, 101, kUp, 129, 51},      // and back
      {129, 51, kUp, 129, 51},       // nothing above: it stays
      {129, 351, kDown, 129, 401},   // "Optionen" to "Wiederholungen"
      {129, 401, kDown, 129, 451},   // "Wiederholungen" to "Netzwerkspiel"
      {129, 451, kDown, 129, 451},   // "1 Spieler" lies more right than down
      {129, 451, kRight, 609, 721},  // ... so right finds it
      {609, 721, kLeft, 129, 451},   // and back
      {0, 0, kDown, 129, 151},       // off every control: the cone first ("Credits")
      {1000, 10, kLeft, 129, 51},    // the nearest in the cone, not the nearest at all
      {100, 250, kRight, 609, 721},  // off the centre of "Steuerung": a neighbour, not itself
      {500, 384, kUp, 129, 351},     // nothing in the cone: the nearest ahead
      {1000, 10, kUp, 1000, 10},     // nothing ahead at all
  };
  for (const StepCase& c : cases) {
    SetUp();
    SCOPED_TRACE(testing::Message() << c.fromX << "," << c.fromY << " key " << c.key);
    Point(c.fromX, c.fromY);
    Tap(c.key);
    EXPECT_EQ(mouseX, c.toX);
    EXPECT_EQ(mouseY, c.toY);
    EXPECT_FALSE(mouseClicked);
  }
}

TEST_F(MenuNavTest, HiddenButtonsAndClosedScreensAreNoTargets) {
  Point(609, 721);  // "1 Spieler"; "Zurueck" to its right is hidden
  Tap(kRight);
  EXPECT_EQ(mouseX, 609);
  controlsScreen = true;
  menuItems[menuitem::back].visible = true;
  Tap(kRight);
  EXPECT_EQ(mouseX, 909);
  EXPECT_EQ(mouseY, 721);
  // Up from "Zurueck" reaches the last key row of the controls screen.
  Tap(kUp);
  EXPECT_EQ(mouseX, 878);
  EXPECT_EQ(mouseY, 650 + 15);
}

TEST_F(MenuNavTest, HeldDirectionRepeatsAfterADelay) {
  Point(129, 51);
  Press(kDown);
  EXPECT_EQ(mouseY, 101);
  Frame(11.97);  // 399 ms after the press
  EXPECT_EQ(mouseY, 101);
  Frame(0.03);
  EXPECT_EQ(mouseY, 151);
  Frame(3.5);
  EXPECT_EQ(mouseY, 151);
  Frame(0.1);
  EXPECT_EQ(mouseY, 201);
  Release(kDown);
  Frame(30);
  EXPECT_EQ(mouseY, 201);
}

TEST_F(MenuNavTest, SlidersStepByLeftAndRight) {
  setupScreen = true;
  for (tslider& s : menuSliders) s.visible = true;
  menuSliders[3].value = 9;
  menuSliders[0].value = 250;
  Point(650, 245);  // player 1's difficulty
  Tap(kRight);
  EXPECT_EQ(menuSliders[3].value, 10);
  Tap(kLeft);
  Tap(kLeft);
  EXPECT_EQ(menuSliders[3].value, 8);
  EXPECT_EQ(mouseX, 650);
  Tap(kUp);
  Tap(kUp);
  Tap(kUp);
  EXPECT_EQ(mouseY, 145);  // player 1's red
  Tap(kRight);
  EXPECT_EQ(menuSliders[0].value, 255);
  Tap(kLeft);
  EXPECT_EQ(menuSliders[0].value, 240);
}

TEST_F(MenuNavTest, EnterClicksOnceAndItsTypedCharacterIsSpent) {
  Point(129, 51);
  Press(kEnter);
  EXPECT_TRUE(mouseClicked);
  EXPECT_TRUE(MenuNavigationSwallowsChar(13));
  EXPECT_FALSE(MenuNavigationSwallowsChar(32));
  EXPECT_TRUE(MenuNavigationClickHeld(0, kEnter));
  Frame();
  EXPECT_FALSE(mouseClicked);
  EXPECT_TRUE(MenuNavigationSwallowsChar(13));
  Release(kEnter);
  EXPECT_FALSE(MenuNavigationSwallowsChar(13));
  EXPECT_FALSE(MenuNavigationClickHeld(0, kEnter));
  Press(kSpace);
  EXPECT_TRUE(mouseClicked);
  EXPECT_TRUE(MenuNavigationSwallowsChar(32));
  EXPECT_FALSE(MenuNavigationSwallowsChar(13));
}

TEST_F(MenuNavTest, OutsideTheMenuAndDuringACaptureNothingMovesOrClicks) {
  Point(129, 51);
  const struct {
    bool* flag;
    bool value;
  } states[] = {{&menuActive, false},   {&briefingActive, true}, {&introActive, true},
                {&creditsActive, true}, {&endTextActive, true},  {&nameEntryActive, true}};
  for (const auto& st : states) {
    *st.flag = st.value;
    Tap(kDown);
    Press(kEnter);
    EXPECT_EQ(mouseY, 51);
    EXPECT_FALSE(mouseClicked);
    EXPECT_FALSE(MenuNavigationSwallowsChar(13));
    Release(kEnter);
    *st.flag = !st.value;
  }
  controlsScreen = true;
  captureRow = 3;
  Press(kDown);
  EXPECT_EQ(mouseY, 51);
  // The capture is done while Down is still held: that press is not the menu's, nor repeats.
  captureRow = -1;
  Frame(30);
  EXPECT_EQ(mouseY, 51);
  Release(kDown);
  Tap(kDown);
  EXPECT_EQ(mouseY, 101);
}

TEST_F(MenuNavTest, MovingTheMouseHandsTheCursorBack) {
  Point(129, 51);
  Tap(kDown);
  EXPECT_EQ(mouseY, 101);
  Frame();
  EXPECT_EQ(mouseY, 101);
  Point(130, 51);
  EXPECT_EQ(mouseX, 130);
  EXPECT_EQ(mouseY, 51);
}

// The hat steps as the stick does, a diagonal taking the first of its directions; no binding
// reads it.
TEST_F(MenuNavTest, APadsHatMovesTheCursorAsTheStickDoes) {
  inputDevices.resize(2);
  inputDevices[1].device = true;
  Point(129, 51);
  struct Case {
    uint8_t hat;
    int32_t x, y;
  } cases[] = {{plat::kHatDown, 129, 101}, {0, 129, 101},
               {plat::kHatDown, 129, 151}, {plat::kHatUp, 129, 101},
               {plat::kHatLeft, 129, 101}, {plat::kHatDown | plat::kHatRight, 129, 151}};
  for (const Case& c : cases) {
    inputDevices[1].state.hat = c.hat;
    Frame();
    EXPECT_EQ(mouseX, c.x) << int(c.hat);
    EXPECT_EQ(mouseY, c.y) << int(c.hat);
    if (c.hat) {
      inputDevices[1].state.hat = 0;
      Frame();
    }
    for (int32_t code = 0; code < 256; ++code) EXPECT_FALSE(InputDown(1, code)) << code;
  }
}

TEST_F(MenuNavTest, EveryPadsStickAndButtonZeroWork) {
  inputDevices.resize(3);
  inputDevices[2].device = true;  // pad 1 unplugged, pad 2 there
  Point(129, 51);
  inputDevices[2].state.y = 200;
  Frame();
  EXPECT_EQ(mouseY, 101);
  inputDevices[2].state.y = 0;
  inputDevices[2].state.x = -255;
  Frame();
  EXPECT_EQ(mouseY, 101);  // nothing on the left
  inputDevices[2].state.x = 0;
  inputDevices[2].state.buttons[0] = true;
  Frame();
  EXPECT_TRUE(mouseClicked);
  EXPECT_TRUE(MenuNavigationClickHeld(2, 0));
  EXPECT_FALSE(MenuNavigationSwallowsChar(13));
  Frame();
  EXPECT_FALSE(mouseClicked);
}

}  // namespace
