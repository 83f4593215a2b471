/*
 * Drives the menu screens as the frame loop would, one call per frame, and checks what they leave
 * in the global state or send to the sprite capture. A test first fills the options or players,
 * then calls BuildScreens, which derives boxes and sliders from them and points the key rows at
 * the player bindings. Mouse, keyboard and joystick input is faked by writing the input globals
 * before a screen call. Since the option boxes are copied into gameConfig before the click is
 * handled, several tests need a second call to see a result.
 */
#include "frontend/screens.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/config.h"
#include "base/timer.h"
#include "effects/particles.h"
#include "frontend/menu.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "input/input.h"
#include "shell/frameloop.h"
#include "shell/savefiles.h"
#include "support/draw_capture.h"
#include "world/frontend.h"

namespace {

class ScreensTest : public ::testing::Test {
 protected:
  // The screens share globals, so every test starts from default options, fresh players, no input
  // and no row waiting for a key (captureRow -1). Device slot 0 stands for the keyboard; joysticks
  // are added from slot 1 on.
  void SetUp() override {
    FakeTextureTable({1, 1, 1, 1, 1, 1});
    gameConfig = tgameconfig{};
    InitPlayers();
    captureRow = -1;
    inputDevices.assign(1, fidevice{});
    inputDevices[0].device = true;
    std::memset(keyboardState, 0, sizeof keyboardState);
    mouseX = mouseY = 0;
    mouseDown = mouseClicked = false;
    tickFlag = false;
    CreateEffectLists();
    ClearEffectLists();
  }
  // The level lists and levelReached are reset here and not in SetUp, so this step keeps the level
  // screen test from leaking into the next one.
  void TearDown() override {
    inputDevices.clear();
    std::memset(keyboardState, 0, sizeof keyboardState);
    captureRow = -1;
    mouseClicked = false;
    levelFiles.clear();
    levelPreviews.clear();
    levelReached = 0;
    ClearEffectLists();
  }

  // One frame of a screen with a click at (x, y), or none.
  static void ClickFrame(void (*screen)(), int32_t x, int32_t y) {
    // The click flag is dropped again after the call but the position stays, so a direct screen
    // call that follows is a frame that merely hovers over the same spot.
    mouseX = x;
    mouseY = y;
    mouseClicked = true;
    screen();
    mouseClicked = false;
  }
  // Returns a copy, so a test can hold the ticks from before a frame and compare them with those
  // after it.
  static std::vector<bool> Ticks() {
    std::vector<bool> out;
    for (const tcbox& b : optionBoxes) out.push_back(b.ticked);
    return out;
  }
};

TEST_F(ScreensTest, BoxesAreBuiltFromTheOptions) {
  gameConfig.lflares = 1;
  gameConfig.glows = 1;
  gameConfig.sound = 1;
  gameConfig.PartDens = 2;
  BuildScreens();
  // Boxes 6, 7 and 8 stand for PartDens 3, 2 and 1, that is 9 minus the index, so the value 2
  // ticks box 7. Sound and music follow at 9 and 10.
  EXPECT_EQ(Ticks(),
            (std::vector<bool>{false, true, false, false, false, true, false, true, false, true, false}));
  EXPECT_EQ(optionBoxes[0].text, "Transparente Sterne");
  EXPECT_EQ(optionBoxes[8].text, "Hohe Partikeldichte");
  EXPECT_EQ(optionBoxes[10].text, "Musik");
}

TEST_F(ScreensTest, DensityBoxesAreRadioButtonsAndOnlyTheBoxTakesClicks) {
  gameConfig.PartDens = 7;  // no density box ticked
  BuildScreens();
  RunOptionsScreen();
  EXPECT_EQ(gameConfig.PartDens, 7) << "none ticked keeps the value";

  // Rows are 30 apart from 100 on and a box is 20 high: box 8 spans 340 to 360, and this is its
  // middle, 350.
  const int32_t high = 100 + 30 * 8 + 10;
  ClickFrame(RunOptionsScreen, 910, high);
  EXPECT_TRUE(optionBoxes[8].ticked);
  // The click frame ticked the box after the options had been copied, so PartDens changes in this
  // second frame.
  RunOptionsScreen();
  EXPECT_EQ(gameConfig.PartDens, 1);

  ClickFrame(RunOptionsScreen, 910, high);
  EXPECT_TRUE(optionBoxes[8].ticked) << "a click on the ticked density keeps it";

  // y is 285, inside box 6 (280 to 300). Ticking it has to clear the other two density boxes.
  ClickFrame(RunOptionsScreen, 905, 100 + 30 * 6 + 5);
  EXPECT_TRUE(optionBoxes[6].ticked);
  EXPECT_FALSE(optionBoxes[7].ticked);
  EXPECT_FALSE(optionBoxes[8].ticked);
  RunOptionsScreen();
  EXPECT_EQ(gameConfig.PartDens, 3);

  // The strict box of box 0 (top edge 100): only 900 < x < 920 and 100 < y < 120 toggle.
  struct Case {
    int32_t x, y;
    bool toggles;
  } cases[] = {{901, 110, true},  {919, 119, true},  {900, 110, false}, {920, 110, false},
               {950, 110, false}, {910, 100, false}, {910, 120, false}};
  for (const Case& c : cases) {
    // Cases run on the same box without a reset, so each is judged by whether the tick changed,
    // not by its value.
    bool before = optionBoxes[0].ticked;
    ClickFrame(RunOptionsScreen, c.x, c.y);
    EXPECT_EQ(optionBoxes[0].ticked != before, c.toggles) << c.x << "," << c.y;
  }
  // Hovering without a click changes nothing.
  std::vector<bool> before = Ticks();
  mouseX = 910;
  mouseY = 110;
  RunOptionsScreen();
  EXPECT_EQ(Ticks(), before);
}

TEST_F(ScreensTest, BoxesAreCopiedIntoTheOptionsEachFrame) {
  BuildScreens();
  for (tcbox& b : optionBoxes) b.ticked = true;
  // Boxes 6 and 8 stay ticked together, a state that clicking does not produce. Box 6 gives 3 and
  // box 8 then overwrites it with 1.
  optionBoxes[7].ticked = false;
  RunOptionsScreen();
  // A reference, not a copy: the later checks on c.music see what the following frames write.
  const tgameconfig& c = gameConfig;
  EXPECT_EQ(c.alphastars + c.lflares + c.sflares + c.sparks + c.swaves + c.glows, 6);
  EXPECT_EQ(c.PartDens, 1) << "the last ticked density wins";
  EXPECT_EQ(c.sound, 1);
  EXPECT_EQ(c.music, 1);
  ClickFrame(RunOptionsScreen, 910, 100 + 30 * 10 + 10);  // Musik off
  EXPECT_EQ(c.music, 1) << "takes effect from the next frame";
  RunOptionsScreen();
  EXPECT_EQ(c.music, 0);
}

TEST_F(ScreensTest, OptionsScreenDrawsLabelsRightAlignedAndTickedMarks) {
  gameConfig.sparks = 1;
  // Density 0 matches none of the three density boxes, which leaves Funken as the one ticked box.
  gameConfig.PartDens = 0;
  BuildScreens();
  DrawCapture cap;
  RunOptionsScreen();
  std::vector<DrawSpriteCall> checks = cap.OfTexture(FixedTexture(48));
  ASSERT_EQ(checks.size(), 11u + 1u);  // every frame 1, plus frame 0 of Funken
  // The tick is drawn right after its own empty box: index 3 is the box of row 3, index 4 its mark
  // at the same height, and index 5 already belongs to row 4.
  EXPECT_EQ(checks[3].frame, 1);
  EXPECT_EQ(checks[4].frame, 0);
  EXPECT_EQ(checks[4].y, 100 + 30 * 3);
  EXPECT_EQ(checks[5].frame, 1);
  // "Funken": 6 glyphs of 15 end at x 900.
  std::vector<DrawSpriteCall> font = cap.OfTexture(FixedTexture(8));
  bool found = false;
  for (const DrawSpriteCall& c : font)
    if (c.y == 100 + 30 * 3 + 2 && c.x == 900 - 15 * 6) found = true;
  EXPECT_TRUE(found);
}

TEST_F(ScreensTest, DifficultyMapsBothWays) {
  struct Case {
    double slider, diff;
  } cases[] = {{0, 0.1}, {4, 0.5}, {9, 1.0}, {10, 2.0}, {13, 5.0}, {18, 10.0}};
  // Up to 9 the slider moves in tenths, (v + 1) / 10, so 4 gives 0.5; above that it moves in whole
  // steps, v - 8, so 13 gives 5. Both formulas give 1 at 9, so the scale has no jump there.
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DifficultyFromSlider(c.slider), c.diff) << c.slider;
    EXPECT_DOUBLE_EQ(DifficultySliderValue(c.diff), c.slider) << c.diff;
  }
  EXPECT_EQ(DifficultyFromSlider(9), 1.0);
  EXPECT_DOUBLE_EQ(DifficultyFromSlider(9.5), 1.5);
}

TEST_F(ScreensTest, KeyRowsReferToThePlayersBindings) {
  // Each player has seven rows in the order up, down, left, right, shoot1, shoot2, change, so the
  // row is player * 7 + action. The rows hold pointers into playerStates, which is why writing
  // through them below changes the bindings.
  BuildScreens();
  ASSERT_EQ(keyRows[0].y, 80);
  ASSERT_EQ(keyRows[13].y, 650);
  *keyRows[4].code = 57;
  *keyRows[10].device = 2;
  EXPECT_EQ(playerStates[0].shoot1K, 57);
  EXPECT_EQ(playerStates[1].rightD, 2);  // row 10: player 2's fourth action
  *keyRows[13].code = 3;
  EXPECT_EQ(playerStates[1].changeK, 3);
}

TEST_F(ScreensTest, CaptureTakesTheFirstInputNextFrameAndEscapeCancels) {
  playerStates[0].upK = 200;
  playerStates[0].downK = 208;
  BuildScreens();
  keyboardState[57] = 0x80;  // held before the click
  // Row 0 starts at y 80, so 95 hits it. This frame just marks the row as waiting, even though a
  // key is already down.
  ClickFrame(RunControlsScreen, 850, 80 + 15);
  EXPECT_EQ(captureRow, 0);
  EXPECT_EQ(playerStates[0].upK, 200) << "the scan starts in the next frame";
  RunControlsScreen();
  EXPECT_EQ(captureRow, -1);
  EXPECT_EQ(playerStates[0].upK, 57);
  // Device 0 means the keyboard.
  EXPECT_EQ(playerStates[0].upD, 0);

  std::memset(keyboardState, 0, sizeof keyboardState);
  ClickFrame(RunControlsScreen, 850, 120 + 15);
  EXPECT_EQ(captureRow, 1);
  RunControlsScreen();
  EXPECT_EQ(captureRow, 1) << "nothing pressed: still waiting";
  keyboardState[1] = 0x80;
  keyboardState[30] = 0x80;  // Escape (code 1) is found first and cancels
  RunControlsScreen();
  EXPECT_EQ(captureRow, -1);
  // Cancelling leaves the old binding 208 in place instead of clearing it.
  EXPECT_EQ(playerStates[0].downK, 208);
  EXPECT_EQ(playerStates[0].downD, 0);
}

TEST_F(ScreensTest, CaptureScansTheKeyboardBeforeJoysticksAndSurvivesClosing) {
  BuildScreens();
  inputDevices.resize(3);
  inputDevices[1].device = true;
  inputDevices[2].device = true;
  inputDevices[2].state.buttons[3] = true;
  inputDevices[1].state.y = 200;  // axis down: code 131
  // Setting the row directly mimics a capture left pending. Device 2 already holds button 3, yet
  // the axis of device 1 wins because devices are scanned in ascending order.
  captureRow = 9;                 // player 2 left, clicked before the screen closed
  RunControlsScreen();
  EXPECT_EQ(playerStates[1].leftK, 131);
  EXPECT_EQ(playerStates[1].leftD, 1);

  // Centring the axis silences device 1, while button 3 of device 2 stays held and now competes
  // with the key.
  inputDevices[1].state.y = 0;
  captureRow = 10;
  keyboardState[205] = 0x80;
  RunControlsScreen();
  EXPECT_EQ(playerStates[1].rightK, 205) << "the keyboard goes first";
  EXPECT_EQ(playerStates[1].rightD, 0);

  // With the key released, the button that has been held all along is found: code 3 on device 2.
  keyboardState[205] = 0;
  captureRow = 11;
  RunControlsScreen();
  EXPECT_EQ(playerStates[1].shoot1K, 3);
  EXPECT_EQ(playerStates[1].shoot1D, 2);

  // Escape on a joystick has no special meaning: joystick button 1 is taken.
  inputDevices[2].state.buttons[3] = false;
  inputDevices[2].state.buttons[1] = true;
  captureRow = 12;
  RunControlsScreen();
  EXPECT_EQ(playerStates[1].shoot2K, 1);
  EXPECT_EQ(playerStates[1].shoot2D, 2);
}

// A mapped pad is captured by its standard layout (its raw codes are the same presses), a plain
// pad by its raw codes as ever.
TEST_F(ScreensTest, CaptureTakesAMappedPadsStandardButton) {
  BuildScreens();
  inputDevices.resize(3);
  inputDevices[1].device = inputDevices[2].device = true;
  // Setting a controller type is what makes this a mapped pad; device 2 keeps the default and
  // stays a plain one.
  inputDevices[1].controller = plat::PadType::PlayStation;
  inputDevices[1].state.buttons[0] = true;  // raw: the same press as west
  inputDevices[1].state.padButtons[plat::kPadX] = true;
  captureRow = 0;
  RunControlsScreen();
  EXPECT_EQ(playerStates[0].upK, kPadButtonCode + plat::kPadX);
  EXPECT_EQ(playerStates[0].upD, 1);

  // A fresh state releases the earlier button, which could otherwise be captured again in place of
  // the trigger.
  inputDevices[1].state = plat::JoyState{};
  inputDevices[1].state.padAxes[plat::kPadLeftTrigger] = 30000;
  captureRow = 1;
  RunControlsScreen();
  // Every pad axis has two codes, and a positive deflection gives the second one, hence the + 1.
  EXPECT_EQ(playerStates[0].downK, kPadAxisCode + 2 * plat::kPadLeftTrigger + 1);

  inputDevices[1].state = plat::JoyState{};
  inputDevices[2].state.padButtons[plat::kPadA] = true;  // a plain pad has no layout to read
  inputDevices[2].state.buttons[5] = true;
  captureRow = 2;
  RunControlsScreen();
  EXPECT_EQ(playerStates[0].leftK, 5);
  EXPECT_EQ(playerStates[0].leftD, 2);
}

TEST_F(ScreensTest, WaitingRowIsDrawnRedOthersBlue) {
  playerStates[0].upK = 200;
  BuildScreens();
  captureRow = 3;
  DrawCapture cap;
  RunControlsScreen();
  int red = 0;
  bool upText = false;
  for (const DrawSpriteCall& c : cap.OfTexture(FixedTexture(8))) {
    // Row 3 lies at y 200 and its text 7 below. Its glyphs are counted, so a row that draws no
    // text cannot pass unnoticed.
    if (c.y == 200 + 7) {
      EXPECT_EQ(c.color, 0xFFFF0000u);
      ++red;
    }
    // "200-0": five glyphs of 15 starting at 888 - 50.
    if (c.y == 80 + 7 && c.x == 838) upText = true;
  }
  EXPECT_EQ(red, 3);  // "0-0"
  EXPECT_TRUE(upText);
  EXPECT_EQ(cap.OfTexture(FixedTexture(9)).size(), 14u);
}

TEST_F(ScreensTest, ScoresShowBestOnTopAndEmptyNamesAsNothing) {
  DefaultHighscores();
  // The table is stored worst first: index 9 is rank 1 at y 30 and index 0 is rank 10 at y 300.
  highscores[9] = {12345, "ab"};
  highscores[0] = {7, ""};
  DrawCapture cap;
  RunScoresScreen();
  std::vector<DrawSpriteCall> font = cap.OfTexture(FixedTexture(8));
  int top = 0, bottom = 0;
  for (const DrawSpriteCall& c : font) {
    EXPECT_GE(c.intensity, 55);
    EXPECT_LE(c.intensity, 255);
    EXPECT_EQ(c.width, 20);
    if (c.y == 30) ++top;
    if (c.y == 300) ++bottom;
  }
  EXPECT_EQ(top, 2 + 2 + 5);  // "1." "ab" "12345"
  EXPECT_EQ(bottom, 3 + 1);   // "10." and "7", no name
}

TEST_F(ScreensTest, SlidersAreBuiltFromThePlayersAndWrittenBackEveryFrame) {
  playerStates[0].colour = 0xFF0A141Eu;  // (10, 20, 30)
  playerStates[0].diff = 0.5;
  playerStates[1].colour = 0xFFFF8000u;
  playerStates[1].diff = 4;
  BuildScreens();
  // Four sliders per player: red, green, blue and difficulty. Difficulty 0.5 lies at slider 4, and
  // 4 lies at 12.
  const double expected[8] = {10, 20, 30, 4, 255, 128, 0, 12};
  for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(menuSliders[i].value, expected[i]) << i;

  menuSliders[0].value = 12.5;  // rounds to the even 12
  menuSliders[2].value = 254.6;
  menuSliders[3].value = 18;
  menuSliders[7].value = 0;
  DrawCapture cap;
  RunSetupScreen();
  // 12 is 0x0C, the untouched green 20 is 0x14 and 254.6 rounds up to 0xFF; alpha stays full.
  EXPECT_EQ(playerStates[0].colour, 0xFF0C14FFu);
  EXPECT_DOUBLE_EQ(playerStates[0].diff, 10);
  EXPECT_DOUBLE_EQ(playerStates[1].diff, 0.1);
  std::vector<DrawSpriteCall> swatches = cap.OfTexture(FixedTexture(40));
  ASSERT_EQ(swatches.size(), 2u);
  EXPECT_EQ(swatches[0].color, 0xFF0C14FFu);
  EXPECT_EQ(swatches[0].colorKeyed, 1);
  EXPECT_EQ(swatches[1].y, 420);
  // The difficulty icon shows frame rnd(v / 18 * 32): the last of 33 at 18, the first at 0.
  std::vector<DrawSpriteCall> icons = cap.OfTexture(FixedTexture(26));
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0].frame, 32);
  EXPECT_EQ(icons[1].frame, 0);
}

TEST_F(ScreensTest, SetupScreenSendsHeartsOnEasyAndFlamesOnHard) {
  playerStates[0].diff = 0.1;  // slider 0
  playerStates[1].diff = 10;   // slider 18
  BuildScreens();
  // The screen emits particles in frames where tickFlag is set, here one for each player.
  tickFlag = true;
  RunSetupScreen();
  const std::vector<tparticle>& parts = effectLists.particleList;
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].texture, FixedTexture(41));
  EXPECT_DOUBLE_EQ(parts[0].width, 20);
  EXPECT_EQ(parts[1].texture, FixedTexture(42));
  EXPECT_DOUBLE_EQ(parts[1].width, -52);
  // Emptying the list first means that any particle found after the next frame must come from that
  // frame.
  ClearEffectLists();
  tickFlag = false;
  RunSetupScreen();
  EXPECT_TRUE(effectLists.particleList.empty());
}

TEST_F(ScreensTest, LevelScreenLocksLevelsBeyondTheReachedOne) {
  levelFiles = {"a.lvl", "b.lvl", "c.lvl", "d.lvl", "e.lvl"};
  // Each preview index equals its level number, so OfTexture(j) below picks out exactly the
  // picture of level j.
  levelPreviews = {0, 1, 2, 3, 4};
  levelReached = 1;
  levelIndex = 0;
  DrawCapture cap;
  // Level 4 sits in the second row, first column; it is locked.
  ClickFrame(RunLevelScreen, 350, 180 + 60);
  EXPECT_EQ(levelIndex, 0);
  std::vector<DrawSpriteCall> borders = cap.OfTexture(FixedTexture(32));
  ASSERT_EQ(borders.size(), 5u);
  // The mouse is over level 4, but a locked level is not highlighted, so its border stays at 100
  // like the others.
  for (const DrawSpriteCall& b : borders) EXPECT_EQ(b.intensity, 100);
  for (int32_t j = 0; j < 5; ++j) {
    std::vector<DrawSpriteCall> p = cap.OfTexture(j);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].color, j > 1 ? 0xFFFF8080u : 0xFFFFFFFFu) << j;
    EXPECT_EQ(p[0].intensityMode, 0);
    EXPECT_EQ(p[0].colorKeyed, 0);
    EXPECT_EQ(p[0].x, 270 + 180 * (j % 4));
  }
  // Without this the borders of the first frame would still come first, and the indices below
  // would read old calls.
  cap.calls.clear();
  mouseX = 300 + 180;  // level 1, reached: hovered
  mouseY = 100;
  RunLevelScreen();
  borders = cap.OfTexture(FixedTexture(32));
  EXPECT_EQ(borders[1].intensity, 255);
  EXPECT_EQ(borders[0].intensity, 100);
}

}  // namespace
