/*
 * Runs the main menu one frame at a time and checks it from outside: the tests set the menu's
 * global state, run a frame, then read that state back or look at the sprites it drew. Pointer
 * position, button and click flags are written straight into globals, so no real input device
 * takes part. Since the globals outlive a test, the fixture sets them afresh before each one, and
 * tests that loop over cases call the same set-up again. Time comes from FrameTime and a fixed
 * clock, which makes fades, glows and ring angles exact numbers.
 */
#include "frontend/menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "base/config.h"
#include "base/timer.h"
#include "effects/geometry.h"
#include "effects/stars.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "input/input.h"
#include "platform/clock.h"
#include "shell/savefiles.h"
#include "support/draw_capture.h"
#include "world/frontend.h"

namespace {

// Fixed textures by load order.
constexpr int32_t kDot = 0, kMenuBg = 1, kCursor = 6, kLogo = 7, kButtons = 9, kScrollbar = 27, kArrow = 28,
                  kScrollbuttons = 39;

class MenuTest : public ::testing::Test {
 protected:
  // Also called by hand inside tests, so it has to undo whatever an earlier case left behind.
  // BuildMenu comes last because the label of item 7 is made from lastPlayer, and because it
  // resets the glow and visibility of the items.
  void SetUp() override {
    FakeTextureTable({});
    BuildSineTable();
    plat::SetClock(&clock);
    // Steps scale with this: at 1.0 a frame takes 3 off the black overlay and 20 off the glow of a
    // button that is not hovered.
    FrameTime = 1.0;
    menuActive = true;
    introActive = briefingActive = creditsActive = endTextActive = nameEntryActive = false;
    setupScreen = levelScreen = controlsScreen = scoresScreen = optionsScreen = false;
    mouseX = mouseY = 0;
    mouseDown = mouseClicked = false;
    lastPlayer = 0;
    playerStates[0] = tplayer{};
    playerStates[1] = tplayer{};
    gameConfig = tgameconfig{};
    level = tlevel{};
    // At 128 the arrow rings have faded to nothing; hovering a button pulls the radius down
    // towards -10.
    ringRadius = 128;
    cursorFrame = 0;
    blackFade = 255;
    logoTimer = 0;
    backgroundScroll = 0;
    BuildMenu();
  }
  void TearDown() override {
    // The clock is a member of the fixture, so the global pointer to it must go before the fixture
    // does.
    plat::SetClock(nullptr);
    InitStars(0);
    // The music test logs through a lambda that refers to its own local vector; left installed, it
    // would write to a dead object in a later test.
    SetAudioCallLog(nullptr);
  }
  // One frame of the menu; the click lasts this frame only, as in the frame loop.
  void Frame() {
    RunMenu();
    mouseClicked = false;
  }
  // The pointer stays where it was clicked, so frames run afterwards still hover that spot.
  void Click(int32_t x, int32_t y) {
    mouseX = x;
    mouseY = y;
    mouseClicked = true;
    Frame();
  }
  // The offset (100, 20) lies within the 219 by 42 button. It works from the stored position even
  // when the item is hidden, which lets a test click where a hidden button would be.
  void ClickItem(int32_t i) { Click(menuItems[i].x + 100, menuItems[i].y + 20); }
  static int32_t Tex(int32_t k) { return FixedTexture(k); }
  // Stands still unless a test advances it; running a frame does not move it.
  plat::FixedClock clock;
};

// The expected glyph sizes are 150 divided by the label length, rounded with ties to even: "Neues
// Spiel" has 11 characters, 13.6 gives 14; "Spielersetup" has 12, and 12.5 gives 12.
TEST_F(MenuTest, BuildLaysOutThirteenItemsWithLabelsAbout150UnitsWide) {
  struct Item {
    const char* text;
    int32_t x, y, glyph;
    bool visible;
  } want[13] = {{"Neues Spiel", 20, 30, 14, true},   {"Levelwahl", 20, 80, 17, true},
                {"Credits", 20, 130, 21, true},      {"Spielersetup", 20, 180, 12, true},
                {"Zurueck", 800, 700, 21, true},     {"Steuerung", 20, 230, 17, true},
                {"Scores", 20, 280, 25, true},       {"1 Spieler", 500, 700, 17, true},
                {"Wechseln", 700, 283, 19, false},   {"Wechseln", 700, 593, 19, false},
                {"Optionen", 20, 330, 19, true},     {"Wiederholungen", 20, 380, 11, true},
                {"Netzwerkspiel", 20, 430, 12, true}};
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menuItems[i].text, want[i].text);
    EXPECT_EQ(menuItems[i].x, want[i].x);
    EXPECT_EQ(menuItems[i].y, want[i].y);
    EXPECT_EQ(menuItems[i].glyphSize, want[i].glyph);
    EXPECT_EQ(menuItems[i].visible, want[i].visible);
    EXPECT_EQ(menuItems[i].style, 0);
    EXPECT_EQ(menuItems[i].glow, 0);
  }
  const int32_t ys[8] = {140, 170, 200, 240, 440, 470, 500, 540};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(menuSliders[i].x, 500) << i;
    EXPECT_EQ(menuSliders[i].y, ys[i]) << i;
    // The sliders come in two groups of four, one per player; the last of each, index 3 and 7, is
    // the difficulty with its shorter range.
    EXPECT_EQ(menuSliders[i].maxValue, i % 4 == 3 ? 18 : 255) << i;
    EXPECT_FALSE(menuSliders[i].visible) << i;
  }
  lastPlayer = 1;
  BuildMenu();
  EXPECT_EQ(menuItems[7].text, "2 Spieler");
}

TEST_F(MenuTest, HoverGlowStopsNear230AndRingsAtMinus10ThenBothFallBack) {
  FrameTime = 0.5;
  mouseX = 100;
  mouseY = 50;
  for (int f = 0; f < 40; ++f) Frame();
  EXPECT_DOUBLE_EQ(menuItems[0].glow, 230);
  EXPECT_DOUBLE_EQ(ringRadius, -10);
  EXPECT_EQ(menuItems[1].glow, 0);
  mouseX = 600;
  mouseY = 400;
  // At FrameTime 0.5 the glow loses 10 a frame, so it gets from 230 to 10 in 22 frames and the
  // rest must leave it alone.
  for (int f = 0; f < 60; ++f) Frame();
  // The last step would reach 0: a glow below one step stays.
  EXPECT_DOUBLE_EQ(menuItems[0].glow, 10);
  EXPECT_DOUBLE_EQ(ringRadius, 130);
  DrawCapture cap;
  Frame();
  EXPECT_TRUE(cap.OfTexture(Tex(kArrow)).empty());  // rings gone at 128 and above
}

// Item 0 starts at (20, 30) and is 219 by 42, so a hit needs 20 < x < 239 and 30 < y < 72.
TEST_F(MenuTest, HoverTestIsStrictOnAllFourEdges) {
  struct Case {
    int32_t x, y;
    bool hovered;
  } cases[] = {{20, 50, false},  {21, 50, true},  {238, 50, true}, {239, 50, false},
               {100, 30, false}, {100, 31, true}, {100, 71, true}, {100, 72, false}};
  for (const Case& c : cases) {
    // Without a fresh start the glow and radius of a hovered case would carry over into the next
    // one.
    SetUp();
    mouseX = c.x;
    mouseY = c.y;
    Frame();
    EXPECT_EQ(menuItems[0].glow > 0, c.hovered) << c.x << "," << c.y;
    EXPECT_EQ(ringRadius < 128, c.hovered) << c.x << "," << c.y;
  }
}

TEST_F(MenuTest, ButtonSinksOntoItsShadowAndItsLabelBrightens) {
  for (double glow : {0.0, 230.0}) {
    SetUp();
    // Set after SetUp, which would put it back to 0. The pointer at x = 600 then keeps clear of
    // the button.
    menuItems[0].glow = glow;
    mouseX = 600;
    DrawCapture cap;
    Frame();
    std::vector<DrawSpriteCall> faces = cap.OfTexture(Tex(kButtons));
    ASSERT_GE(faces.size(), 2u);
    // The shadow is drawn first and is the part that moves: it sits 5.1 units off the face at glow
    // 0 and only 0.5 at glow 230.
    const double d = (255 - glow) / 50;  // drawn before this frame's glow step
    EXPECT_EQ(faces[0].frame, 1);
    EXPECT_DOUBLE_EQ(faces[0].x, 20 + d);
    EXPECT_DOUBLE_EQ(faces[0].y, 30 + d);
    EXPECT_EQ(faces[1].frame, 0);
    EXPECT_EQ(faces[1].x, 20);
    EXPECT_EQ(faces[1].width, 219);
    EXPECT_EQ(faces[1].height, 42);
    EXPECT_EQ(faces[1].intensity, 255);
    EXPECT_EQ(faces[1].depth, 180);
    // "Neues Spiel": 11 cells of 14 centred on the button.
    std::vector<DrawSpriteCall> label;
    for (const DrawSpriteCall& c : cap.OfTexture(Tex(8))) {
      // 30 + 21 - 7 = 44 centres a 14 unit glyph in the button's height, and this row separates
      // the label from the other text drawn in the frame.
      if (c.y == 30 - 7 + 21) label.push_back(c);
    }
    ASSERT_EQ(label.size(), 10u);  // the space draws nothing
    // The label is 11 * 14 = 154 wide: 20 + 109 - 77 = 52, with half of 219 taken as 109.
    EXPECT_EQ(label[0].x, 52);
    EXPECT_EQ(label[0].width, 14);
    EXPECT_EQ(label[0].color, menuBlue);
    EXPECT_EQ(label[0].intensity, glow > 0 ? 225 : 85);  // after the step: rnd(210 / 3 * 2) + 85
    EXPECT_EQ(label[0].depth, 10);
  }
}

TEST_F(MenuTest, ButtonActionsOpenOneScreenAtATime) {
  enum Flag { Setup, Level, Controls, Scores, Options, None };
  struct Case {
    int32_t item;
    Flag open;
    bool setupWidgets;
  } cases[] = {
      {1, Level, false}, {3, Setup, true}, {5, Controls, false}, {6, Scores, false}, {10, Options, false}};
  // Must keep the order of Flag, since the loop below compares a position in this array with
  // c.open.
  bool* flags[] = {&setupScreen, &levelScreen, &controlsScreen, &scoresScreen, &optionsScreen};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SetUp();
    // Another screen open with its widgets shown: the click replaces it.
    ClickItem(3);
    // For item 3 this is a second click on the same button, which must leave the setup open and
    // not toggle it shut.
    ClickItem(c.item);
    for (int f = 0; f < 5; ++f) EXPECT_EQ(*flags[f], f == c.open) << f;
    EXPECT_EQ(menuItems[8].visible, c.setupWidgets);
    EXPECT_EQ(menuItems[9].visible, c.setupWidgets);
    for (const tslider& s : menuSliders) EXPECT_EQ(s.visible, c.setupWidgets);
    EXPECT_TRUE(menuItems[4].visible);  // shown while a screen is open
    ClickItem(4);
    for (bool* f : flags) EXPECT_FALSE(*f);
    EXPECT_FALSE(menuItems[8].visible);
    for (const tslider& s : menuSliders) EXPECT_FALSE(s.visible);
    // The back button's visibility follows the open screen, so one more frame runs after the
    // closing click before it is checked.
    Frame();
    EXPECT_FALSE(menuItems[4].visible);
  }
}

TEST_F(MenuTest, ClickOnAHiddenItemOrOnNothingDoesNothing) {
  // BuildMenu leaves the back button visible; a frame with no screen open is what hides it.
  Frame();
  ASSERT_FALSE(menuItems[4].visible);
  ClickItem(4);
  ClickItem(8);
  Click(600, 400);
  EXPECT_FALSE(setupScreen || levelScreen || controlsScreen || scoresScreen || optionsScreen);
  EXPECT_EQ(playerStates[0].shipindex, 0);
  EXPECT_FALSE(creditsActive);
}

TEST_F(MenuTest, PlayersButtonTogglesAndKeepsItsGlyphSize) {
  ClickItem(7);
  EXPECT_EQ(lastPlayer, 1);
  EXPECT_EQ(menuItems[7].text, "2 Spieler");
  ClickItem(7);
  EXPECT_EQ(lastPlayer, 0);
  EXPECT_EQ(menuItems[7].text, "1 Spieler");
  // Both labels have nine characters, so the size worked out for one fits the other.
  EXPECT_EQ(menuItems[7].glyphSize, 17);
}

TEST_F(MenuTest, ChangeButtonsSwitchEachPlayersShipType) {
  // The change buttons ignore clicks while hidden, so the setup screen has to be opened first.
  ClickItem(3);
  ClickItem(8);
  EXPECT_EQ(playerStates[0].shipindex, 1);
  EXPECT_EQ(playerStates[1].shipindex, 0);
  ClickItem(9);
  ClickItem(8);
  EXPECT_EQ(playerStates[0].shipindex, 0);
  EXPECT_EQ(playerStates[1].shipindex, 1);
}

TEST_F(MenuTest, CreditsButtonStartsTheCreditsAndHidesTheButtons) {
  ClickItem(2);
  EXPECT_TRUE(creditsActive);
  // Captures the frame after the click, when creditsActive is already set as the frame begins.
  DrawCapture cap;
  Frame();
  EXPECT_TRUE(cap.OfTexture(Tex(kButtons)).empty());
  EXPECT_TRUE(cap.OfTexture(Tex(kCursor)).empty());
  EXPECT_FALSE(cap.OfTexture(Tex(kMenuBg)).empty());  // the background stays
}

TEST_F(MenuTest, SliderKnobFollowsThePointerInsideItsBoxAndStopsAtBothEnds) {
  tslider& s = menuSliders[3];  // difficulty, 0..18 at (500, 240)
  s.visible = true;
  s.value = 9;
  // Knob's left edge at 500 + 9 / 18 * 273 = 636.5.
  {
    DrawCapture cap;
    Frame();
    std::vector<DrawSpriteCall> knob = cap.OfTexture(Tex(kScrollbuttons));
    ASSERT_EQ(knob.size(), 2u);
    EXPECT_DOUBLE_EQ(knob[1].x, 636.5);
    EXPECT_EQ(knob[1].y, 236);
    // The first of the two sprites is the knob's shadow, 2 units to the right and dimmer, drawn
    // before the knob so that it lies beneath.
    EXPECT_DOUBLE_EQ(knob[0].x, 638.5);
    EXPECT_EQ(knob[0].intensity, 180);
    std::vector<DrawSpriteCall> track = cap.OfTexture(Tex(kScrollbar));
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[1].x, 500);
    EXPECT_EQ(track[1].width, 300);
  }
  mouseDown = true;
  mouseY = 245;
  mouseX = 660;  // inside the box (626.5 .. 673.5)
  Frame();
  // The pointer holds the knob 13 units from its left edge, and that edge travels 273 units: 18 *
  // 147 / 273 is about 9.69.
  EXPECT_DOUBLE_EQ(s.value, 18.0 * (660 - 13 - 500) / 273);
  // Step by step to the right end and beyond: the box follows, the value stops at 18.
  for (int x = 680; x <= 900; x += 20) {
    mouseX = x;
    Frame();
  }
  EXPECT_EQ(s.value, 18);
  // Starts at 780 because the knob stopped at the right end has its edge at 773 and a box from 763
  // to 810.
  for (int x = 780; x >= 300; x -= 20) {
    mouseX = x;
    Frame();
  }
  EXPECT_EQ(s.value, 0);
  // A pointer that jumps out of the box drops the knob.
  mouseX = 700;
  Frame();
  EXPECT_EQ(s.value, 0);
  // Without the button held nothing moves.
  mouseDown = false;
  mouseX = 510;
  Frame();
  EXPECT_EQ(s.value, 0);
}

TEST_F(MenuTest, ArrowRingSpinsWithTheMillisecondTick) {
  // The fixed clock starts at T = 1000 ms.
  ASSERT_EQ(plat::CurrentClock().TickMs(), 1000u);
  mouseX = 400;
  mouseY = 300;
  // The expected intensities fit min(255, 255 - 2 * radius) / scale²: radius 100 at scale 1.5
  // gives 55 / 2.25 = 24.4, so 24, and radius -10 at scale 2.5 gives 255 / 6.25 = 40.8, so 41.
  struct Case {
    double radius;
    int32_t count;
    double scale;
    int32_t intensity;
  } cases[] = {{-10, 6, 1.0, 255}, {-10, 12, 2.5, 41}, {100, 8, 1.5, 24}, {128, 10, 2.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ringRadius = c.radius;
    DrawCapture cap;
    DrawArrowRing(c.count, c.scale);
    ASSERT_EQ(cap.calls.size(), static_cast<size_t>(c.count));
    for (int b = 0; b < c.count; ++b) {
      const DrawSpriteCall& a = cap.calls[b];
      const double theta = (200 + b * 360.0 / c.count) * M_PI / 180;
      // Arrows sit at (radius + 25) * scale from the pointer, so radius -10 still leaves a ring of
      // 15. The tolerance is 2 percent of that distance, here 0.3 at scale 1.
      EXPECT_NEAR(a.x, 400 + c.scale * std::cos(theta) * (c.radius + 25), 0.02 * c.scale * (c.radius + 25));
      EXPECT_NEAR(a.y, 300 + c.scale * std::sin(theta) * (c.radius + 25), 0.02 * c.scale * (c.radius + 25));
      EXPECT_EQ(a.textureIndex, Tex(kArrow));
      EXPECT_EQ(a.frame, 10);
      EXPECT_EQ(a.width, 12);
      EXPECT_EQ(a.height, 27);
      EXPECT_EQ(a.pivotX, 0.5);
      EXPECT_EQ(a.intensity, c.intensity);
      // rnd(-1000 / 4.5) mod 400 = -222.
      EXPECT_DOUBLE_EQ(a.angle, std::nearbyint(-1.11 * 360 / c.count * b) - 222 - 100 - 5 * c.scale);
    }
  }
  // 75 frame units are 2500 ms, as 30 units make a second.
  clock.Advance(30.0 * 2.5);  // T = 3500: the frame and the turn move on
  ringRadius = -10;
  DrawCapture cap;
  DrawArrowRing(6, 1.0);
  EXPECT_EQ(cap.calls[0].frame, 15);                   // rnd(35) mod 20
  EXPECT_DOUBLE_EQ(cap.calls[0].angle, -378 - 105.0);  // rnd(-777.8) = -778, mod 400 = -378
}

TEST_F(MenuTest, MenuRisesOutOfBlackThenTheLogoFades) {
  std::vector<int> fadeFrames, logoIntensity;
  for (int f = 1; f <= 200; ++f) {
    DrawCapture cap;
    Frame();
    std::vector<DrawSpriteCall> dots;
    for (const DrawSpriteCall& c : cap.OfTexture(Tex(kDot))) {
      // The width picks the full-screen overlay out of the other sprites that use the dot texture.
      if (c.width == 1024) dots.push_back(c);
    }
    if (!dots.empty()) {
      fadeFrames.push_back(f);
      EXPECT_EQ(dots[0].intensity, -static_cast<int>(std::nearbyint(255 - 3.0 * f))) << f;
      EXPECT_EQ(dots[0].depth, 0);
    }
    std::vector<DrawSpriteCall> logo = cap.OfTexture(Tex(kLogo));
    logoIntensity.push_back(logo.empty() ? -1 : logo[0].intensity);
    if (!logo.empty()) {
      EXPECT_EQ(logo[0].x, 512);
      EXPECT_EQ(logo[0].width, 800);
      EXPECT_EQ(logo[0].pivotX, 0.5);
    }
  }
  // 255 - 3f > 10 up to frame 81.
  ASSERT_FALSE(fadeFrames.empty());
  // Frame 81 still draws with 12 left; frame 82 has 9 and draws nothing. The matching count shows
  // that no frame in between was skipped.
  EXPECT_EQ(fadeFrames.back(), 81);
  EXPECT_EQ(fadeFrames.size(), 81u);
  // In frame 85 the overlay (3 left) is within one step: it stays there and the logo's clock
  // starts. The logo is full while the clock is below 32, then fades, and is gone from 98.
  EXPECT_EQ(logoIntensity[0], 255);
  // Element n belongs to frame n + 1, so index 84 is frame 85 and the number added to it is the
  // logo's clock.
  EXPECT_EQ(logoIntensity[84 + 31], 255);
  // The fade takes 64 units from 32 on, so at 48 a quarter is gone: 191.25 rounds to 191.
  EXPECT_EQ(logoIntensity[84 + 48], std::nearbyint(48.0 / 64 * 255));
  EXPECT_EQ(logoIntensity[84 + 98], -1);
  EXPECT_EQ(blackFade, 3);
  // Never again: the timer holds below 255 and nothing resets it.
  for (int f = 0; f < 300; ++f) Frame();
  EXPECT_LE(logoTimer, 255);
  EXPECT_GT(logoTimer, 254);
}

TEST_F(MenuTest, CursorAnimatesAndTheBackgroundScrollsEndlessly) {
  mouseX = 333;
  mouseY = 222;
  backgroundScroll = 767.95;
  cursorFrame = 23.8;
  DrawCapture cap;
  Frame();
  std::vector<DrawSpriteCall> bg = cap.OfTexture(Tex(kMenuBg));
  ASSERT_EQ(bg.size(), 2u);
  EXPECT_DOUBLE_EQ(bg[0].y, 767.95);
  // The second copy sits one tile height of 768 above the first and fills the gap the scroll opens
  // at the top.
  EXPECT_DOUBLE_EQ(bg[1].y, 767.95 - 768);
  EXPECT_EQ(bg[0].intensityMode, 0);
  EXPECT_EQ(bg[0].depth, 200);
  // Drawing uses the old position; the step of 0.1 then passes 768 and wraps, keeping the
  // remainder instead of restarting at 0.
  EXPECT_NEAR(backgroundScroll, 0.05, 1e-9);
  std::vector<DrawSpriteCall> cursor = cap.OfTexture(Tex(kCursor));
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_EQ(cursor[0].frame, 24);
  EXPECT_EQ(cursor[0].x, 333);
  EXPECT_EQ(cursor[0].pivotX, 0.15);
  EXPECT_EQ(cursorFrame, 0);  // 24.3 restarts at 0
  backgroundScroll = 0;
  DrawCapture once;
  Frame();
  // At scroll 0 a single copy covers the screen, so the second is left out.
  EXPECT_EQ(once.OfTexture(Tex(kMenuBg)).size(), 1u);
}

TEST_F(MenuTest, LevelPositionIsHeldAtZeroOnlyOnTheMenuItself) {
  struct Case {
    bool briefing, endText;
    double pos;
  } cases[] = {{false, false, 0}, {true, false, 55}, {false, true, 55}};
  for (const Case& c : cases) {
    SetUp();
    // A value other than 0 makes the reset visible: the plain menu must clear it, while a briefing
    // or end text must leave it at 55.
    level.levelPos = 55;
    briefingActive = c.briefing;
    endTextActive = c.endText;
    // A pending name entry keeps the briefing screen itself out of this test.
    nameEntryActive = c.briefing;
    DefaultHighscores();
    playerStates[0].score = 100;
    Frame();
    EXPECT_EQ(level.levelPos, c.pos);
  }
}

TEST_F(MenuTest, MenuMusicPlaysOnlyWhileTheMusicOptionIsOn) {
  std::vector<taudiocall> calls;
  SetAudioCallLog([&](const taudiocall& call) { calls.push_back(call); });
  gameConfig.music = 1;
  Frame();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].call, "PlayMusic");
  EXPECT_EQ(calls[0].index, musicCount);
  calls.clear();
  gameConfig.music = 0;
  Frame();
  // Switching the option off takes two audio calls in the frame; only the second, which stops the
  // music, is checked by name.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].call, "StopMusic");
}

}  // namespace
