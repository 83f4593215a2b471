/*
 * Checks the in-game overlay: typed messages, boss bar, player panels, scores, kill percentage and
 * the decision at the level's end. Drawing tests record sprite calls with DrawCapture and pick
 * them out by texture, then by colour or y where several elements share one. CheckLevelEnd fills
 * messageQueue, DrawMessages types that queue into messageLines, and the lines on screen in turn
 * hold back the ships' fly-off. FrameTime scales the timers, so expected frame numbers depend on
 * it.
 */
#include "gameplay/hud.h"

#include <gtest/gtest.h>

#include "gameplay/levelfiles.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/font.h"
#include "shell/frameloop.h"
#include "support/draw_capture.h"
#include "support/language_fixture.h"
#include "world/frontend.h"

namespace {

// Resets the message, level and player globals and sets FrameTime to 1, so that one frame equals
// one time unit unless a test changes it. Table tests call SetUp again for each row.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTextureTable({});
    level = tlevel{};
    FrameTime = 1.0;
    messageQueue.clear();
    messageLines.clear();
    msgTypeTimer = msgEraseTimer = msgLineAge = msgOffset = 0;
    // CheckLevelEnd decides just once while this is set, so it has to be cleared before every new
    // case.
    outcomeDone = false;
    lastPlayer = 0;
    playerStates[0] = tplayer{};
    playerStates[1] = tplayer{};
  }
  void TearDown() override {
    level = tlevel{};
    messageQueue.clear();
    messageLines.clear();
  }
  int32_t Tex(int32_t k) const { return FixedTexture(k); }
  // Runs n message frames; returns the lines after each.
  std::vector<std::vector<std::string>> Frames(int n) {
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < n; ++i) {
      DrawMessages();
      // Stores a copy, so index i holds the lines as they stood after frame i + 1.
      out.push_back(messageLines);
    }
    return out;
  }
  // A level past its end, killLimit k, total enemies and remaining ones.
  void PastTheEnd(double killLimit, int32_t total, size_t remaining) {
    // levelPos must be greater than levelLength, not equal, for the end to count. The killed share
    // follows from total and remaining: 20 and 10 give 0.5. Only player 0 is prepared here; a test
    // with two players sets the second one itself.
    level.levelLength = 1000;
    level.levelPos = 1000.5;
    level.killLimit = killLimit;
    level.enemyTotal = total;
    level.enemies.assign(remaining, tenemy{});
    playerStates[0].health = 100;
    playerStates[0].posY = 600;
  }
};

TEST_F(HudTest, MessageOf19CharactersStaysWhole59UnitsThenIsErased) {
  const std::string text = "Mission erfolgreich";
  // All frame numbers below are worked out from this length.
  ASSERT_EQ(text.size(), 19u);
  AddMessage(text);
  // 120 frames cover typing, waiting and erasing, and leave time for the empty line to age out.
  auto frames = Frames(120);
  // One character per time unit: whole after frame 19.
  EXPECT_EQ(frames[0][0], "M");
  EXPECT_EQ(frames[18][0], text);
  // Top line since frame 1: whole through 59 units of age, shortened in the 60th.
  for (int f = 19; f <= 59; ++f) EXPECT_EQ(frames[f - 1][0], text) << f;
  // Frame 60 leaves 18 characters and frame 76 leaves 2: 16 frames for 16 characters.
  EXPECT_EQ(frames[59][0], text.substr(0, 18));
  // One character a frame (0.8 units apart, at most one per frame) until one is left: then gone.
  EXPECT_EQ(frames[75][0], text.substr(0, 2));
  EXPECT_EQ(frames[76].size(), 1u);  // only the empty line after it
  EXPECT_EQ(frames[76][0], "");
  EXPECT_TRUE(messageQueue.empty());
  EXPECT_TRUE(messageLines.empty());  // the empty line aged out too
}

TEST_F(HudTest, TwoMessagesAreTypedOnTwoLines) {
  AddMessage("ab");
  AddMessage("cd");
  // Each message takes two frames for its characters and one to open the next line, which makes
  // six in all.
  auto frames = Frames(6);
  using L = std::vector<std::string>;
  EXPECT_EQ(frames[0], (L{"a"}));
  EXPECT_EQ(frames[1], (L{"ab"}));
  EXPECT_EQ(frames[2], (L{"ab", ""}));  // the typed-out message opens the next line
  EXPECT_EQ(frames[3], (L{"ab", "c"}));
  EXPECT_EQ(frames[4], (L{"ab", "cd"}));
  EXPECT_EQ(frames[5], (L{"ab", "cd", ""}));
  EXPECT_TRUE(messageQueue.empty());
}

TEST_F(HudTest, TypingWaitsForTheTimerAndLinesSlideUp) {
  FrameTime = 0.5;
  AddMessage("xyz");
  // Two frames of 0.5 make one time unit, enough for a single character.
  Frames(2);
  EXPECT_EQ(messageLines[0], "x");  // the second half unit only runs the timer down
  messageLines = {"", "second"};
  // Without this the rest of "xyz" would go on being typed into the lines set above.
  messageQueue.clear();
  // The empty top line is old enough to be removed in the next frame, even though it has no
  // characters to erase.
  msgLineAge = 40.5;
  msgOffset = 0;
  Frames(1);
  ASSERT_EQ(messageLines.size(), 1u);
  EXPECT_EQ(messageLines[0], "second");
  // One line height. The remaining line is first drawn where it was and then slides up by 2 per
  // time unit, so half a unit brings 20 to 19.
  EXPECT_EQ(msgOffset, 20);
  EXPECT_EQ(msgLineAge, 0);
  Frames(1);
  EXPECT_EQ(msgOffset, 19);
}

TEST_F(HudTest, BossBarHas29SegmentsAtFullHealth) {
  level.bossVisible = true;
  level.bossBar = 29;
  DrawCapture cap;
  DrawHud();
  auto frame = cap.OfTexture(Tex(22));
  // The boss frame is drawn before the player panel, which uses the same texture.
  ASSERT_GE(frame.size(), 2u);
  EXPECT_EQ(frame[0].x, 409);
  EXPECT_EQ(frame[0].y, 0);
  EXPECT_EQ(frame[0].width, 206);
  EXPECT_EQ(frame[0].color, 0xFFFF0000u);
  auto seg = cap.OfTexture(Tex(23));
  // Player health segments share this texture, so the red colour picks out those of the boss.
  std::vector<DrawSpriteCall> red;
  for (const auto& s : seg) {
    if (s.color == 0xFFFF0000u) red.push_back(s);
  }
  ASSERT_EQ(red.size(), 29u);
  // Segments start 7 inside the frame and are 6 apart: 409 + 7 + 28 * 6 = 584.
  EXPECT_EQ(red[28].x, 584);
  EXPECT_EQ(red[28].x + red[28].width, 599);
  EXPECT_EQ(red[28].y, 4);
  EXPECT_EQ(red[28].intensity, 50);
  EXPECT_EQ(red[28].depth, 10);

  // A negative count must draw no red segment at all.
  level.bossBar = -3;  // a dying boss
  DrawCapture dying;
  DrawHud();
  for (const auto& s : dying.OfTexture(Tex(23))) EXPECT_NE(s.color, 0xFFFF0000u);
}

TEST_F(HudTest, PlayerPanels) {
  lastPlayer = 1;
  for (int k = 0; k < 2; ++k) {
    playerStates[k].colour = k == 0 ? ColorRGB(0, 255, 0) : ColorRGB(255, 0, 255);
    playerStates[k].health = 34;  // 3 segments (3.4)
    playerStates[k].maxWeapon = 2;
    playerStates[k].weapon = 1;
    playerStates[k].rockets = 3;
  }
  DrawCapture cap;
  DrawHud();
  auto bars = cap.OfTexture(Tex(22));
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].x, 0);
  EXPECT_EQ(bars[0].width, 206);
  // The right panel mirrors the left one: it starts at the screen edge 1024 and its negative width
  // runs to the left.
  EXPECT_EQ(bars[1].x, 1024);
  EXPECT_EQ(bars[1].width, -206);
  EXPECT_EQ(bars[1].color, ColorRGB(255, 0, 255));

  auto health = cap.OfTexture(Tex(23));
  // Health 34 gives three whole segments for each player, the left ones first. The third is at 7 +
  // 2 * 6 = 19, mirrored at 1024 - 19 = 1005.
  ASSERT_EQ(health.size(), 6u);
  EXPECT_EQ(health[2].x, 19);
  EXPECT_EQ(health[2].width, 15);
  EXPECT_EQ(health[3].x, 1017);
  EXPECT_EQ(health[5].x, 1005);
  EXPECT_EQ(health[5].width, -15);
  EXPECT_EQ(health[5].color, 0xFFFFFFFFu);

  auto icons = cap.OfTexture(Tex(36));
  ASSERT_EQ(icons.size(), 12u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(icons[i].frame, i);
    EXPECT_EQ(icons[i].x, 20 * i);
    EXPECT_EQ(icons[i].y, 50);
    // Icons up to maxWeapon, here 0 to 2, are bright and the others dimmed. All six are drawn
    // either way.
    EXPECT_EQ(icons[i].intensity, i <= 2 ? 255 : 50);
    EXPECT_EQ(icons[6 + i].x, 1024 - 20 * i);
    // The pivot at the right edge makes the icon extend to the left from its x.
    EXPECT_EQ(icons[6 + i].pivotX, 1);
    EXPECT_EQ(icons[6 + i].pivotY, 0);
  }
  auto glows = cap.OfTexture(Tex(37));
  ASSERT_EQ(glows.size(), 2u);
  // The glow marks the selected weapon 1 at the centre of its icon: 20 * 1 + 10 = 30, mirrored at
  // 1024 - 30 = 994.
  EXPECT_EQ(glows[0].x, 30);
  EXPECT_EQ(glows[0].y, 60);
  EXPECT_EQ(glows[0].pivotX, 0.5);
  EXPECT_EQ(glows[1].x, 994);

  auto rockets = cap.OfTexture(Tex(46));
  // Three rockets for each player, 10 apart.
  ASSERT_EQ(rockets.size(), 6u);
  EXPECT_EQ(rockets[2].x, 20);
  EXPECT_EQ(rockets[2].y, 70);
  EXPECT_EQ(rockets[2].height, 32);
  EXPECT_EQ(rockets[3].x, 1014);
  EXPECT_EQ(rockets[5].x, 994);
  for (const auto& c : cap.calls) {
    EXPECT_EQ(c.depth, 10);
    EXPECT_EQ(c.intensityMode, 1);
  }

  lastPlayer = 0;
  DrawCapture one;
  DrawHud();
  EXPECT_EQ(one.OfTexture(Tex(22)).size(), 1u);
}

TEST_F(HudTest, OutcomeTable) {
  // The share is (total - remaining) / total: 10 of 20 left is exactly 0.5 and passes, 11 left is
  // 0.45 and fails. A total of 0 passes even with a limit of 0.7. With hasBoss still set the
  // mission fails although 19 of 20 are gone.
  struct Case {
    double killLimit;
    int32_t total;
    size_t remaining;
    bool hasBoss;
    std::vector<std::string> messages;
    bool shipsLost;
  } cases[] = {
      {0.5, 20, 10, false, {"Mission erfolgreich"}, false},
      {0.5, 20, 11, false, {"Mission gescheitert", "Zuwenig Gegner zerstoert"}, true},
      {0.0, 20, 20, false, {"Mission erfolgreich"}, false},
      {0.7, 0, 0, false, {"Mission erfolgreich"}, false},
      {0.5, 20, 1, true, {"Mission gescheitert", "Ziel wurde nicht zerstoert"}, true},
  };
  for (const Case& c : cases) {
    SetUp();
    lastPlayer = 1;
    PastTheEnd(c.killLimit, c.total, c.remaining);
    // PastTheEnd leaves player 1 alone, and the success rows expect 100 for both ships.
    playerStates[1].health = 100;
    level.hasBoss = c.hasBoss;
    CheckLevelEnd();
    EXPECT_TRUE(outcomeDone);
    EXPECT_EQ(messageQueue, c.messages) << c.killLimit << " " << c.remaining;
    for (int k = 0; k < 2; ++k) EXPECT_EQ(playerStates[k].health, c.shipsLost ? -100 : 100);
    CheckLevelEnd();  // decided once
    EXPECT_EQ(messageQueue.size(), c.messages.size());
  }
}

TEST_F(HudTest, NoOutcomeBeforeTheEndOrWhileABossIsOnScreen) {
  PastTheEnd(0.5, 20, 20);
  // Exactly at the length is not yet past the end.
  level.levelPos = 1000;
  CheckLevelEnd();
  EXPECT_FALSE(outcomeDone);
  level.levelPos = 5000;
  // A living boss puts off the decision however far the level has run, and the ship stays in place
  // too.
  level.hasBoss = level.bossAlive = true;
  CheckLevelEnd();
  EXPECT_FALSE(outcomeDone);
  EXPECT_EQ(playerStates[0].posY, 600);
  EXPECT_TRUE(messageQueue.empty());
}

TEST_F(HudTest, FlyOffPausesWhileMessagesShow) {
  PastTheEnd(0, 0, 0);
  FrameTime = 0.5;
  CheckLevelEnd();  // decides, no line yet: one step
  // The ship climbs 24 per time unit, so 12 in a frame of 0.5.
  EXPECT_EQ(playerStates[0].posY, 600 - 12);
  DrawMessages();  // first character on screen
  ASSERT_FALSE(messageLines.empty());
  for (int i = 0; i < 10; ++i) CheckLevelEnd();
  EXPECT_EQ(playerStates[0].posY, 600 - 12);
  // The pause depends on the visible lines, not on the queue: the rest of the message is still
  // queued here, yet the ship moves on.
  messageLines.clear();
  CheckLevelEnd();
  EXPECT_EQ(playerStates[0].posY, 600 - 24);
}

TEST_F(HudTest, KillPercentageCentredAtTheBottom) {
  level.killLimit = 0.5;
  level.enemyTotal = 20;
  level.enemies.assign(5, tenemy{});
  DrawCapture cap;
  DrawHud();
  std::vector<DrawSpriteCall> text;
  // Scores use the same font texture, so the row at y 748 singles out the percentage.
  for (const auto& s : cap.OfTexture(Tex(8))) {
    if (s.y == 748) text.push_back(s);
  }
  // "Prozent zerstoert: 75": 21 characters centred on 512, the two spaces draw nothing.
  ASSERT_EQ(text.size(), 19u);
  // 5 of 20 enemies left gives 75. The text is 21 * 20 = 420 wide, so it starts at 512 - 210 =
  // 302.
  EXPECT_EQ(text[0].x, 302);
  EXPECT_EQ(text[18].x, 302 + 20 * 20);
  EXPECT_EQ(text[0].color, ColorRGB(102, 204, 255));
  EXPECT_EQ(text[0].intensity, 200);
  EXPECT_EQ(text[0].depth, 10);
  EXPECT_EQ(text[0].width, 20);
}

TEST_F(HudTest, MessageLinesCentredBelowEachOther) {
  messageLines = {"ab", "cdef"};
  msgOffset = 6.5;  // rounds to 6 ... after this frame's draw it shrinks
  msgTypeTimer = 5;
  DrawCapture cap;
  DrawMessages();
  auto glyphs = cap.OfTexture(Tex(8));
  ASSERT_EQ(glyphs.size(), 6u);
  // Two characters of 20 start 20 left of 512, four start 40 left of it. Rows are 20 apart and
  // shifted down by the rounded offset: 20 + 6 = 26, then 46.
  EXPECT_EQ(glyphs[0].x, 492);
  EXPECT_EQ(glyphs[0].y, 26);
  EXPECT_EQ(glyphs[2].x, 472);
  EXPECT_EQ(glyphs[2].y, 46);
  EXPECT_EQ(msgOffset, 4.5);
}

TEST_F(HudTest, ScoresLeftAndRightAligned) {
  lastPlayer = 1;
  // Halves round to the even neighbour, which is why 1234.5 goes down and 99.5 goes up.
  playerStates[0].scoreShown = 1234.5;  // rounds to 1234
  playerStates[1].scoreShown = 99.5;    // rounds to 100
  playerStates[1].colour = ColorRGB(1, 2, 3);
  DrawCapture cap;
  DrawHud();
  std::vector<DrawSpriteCall> score;
  for (const auto& s : cap.OfTexture(Tex(8))) {
    if (s.y == 24) score.push_back(s);
  }
  // Four digits and three. The right score ends at the edge: 1024 - 3 * 20 = 964.
  ASSERT_EQ(score.size(), 7u);
  EXPECT_EQ(score[0].x, 0);
  EXPECT_EQ(score[3].x, 60);
  EXPECT_EQ(score[4].x, 964);
  EXPECT_EQ(score[6].x, 1004);
  EXPECT_EQ(score[6].color, ColorRGB(1, 2, 3));
}

TEST_F(HudTest, KillPercentageHiddenWithoutKillLimitOrEnemies) {
  // A limit of 0 means there is no goal to show, and a total of 0 leaves no share to work out.
  struct Case {
    double killLimit;
    int32_t total;
  } cases[] = {{0, 20}, {0.5, 0}};
  for (const Case& c : cases) {
    level.killLimit = c.killLimit;
    level.enemyTotal = c.total;
    DrawCapture cap;
    DrawHud();
    for (const auto& s : cap.calls) EXPECT_NE(s.y, 748) << c.killLimit << " " << c.total;
  }
}

}  // namespace

TEST_F(HudTest, OutcomesAndPercentageInTheLanguageShownCentredByTheirOwnLength) {
  // Stands outside the loop because SetUp resets level, players and messages but not the language.
  EnglishTexts english;
  struct Case {
    size_t remaining;
    bool hasBoss;
    std::vector<std::string> messages;
  } cases[] = {
      {10, false, {"Mission accomplished"}},
      {11, false, {"Mission failed", "Too few enemies destroyed"}},
      {1, true, {"Mission failed", "Target was not destroyed"}},
  };
  for (const Case& c : cases) {
    SetUp();
    PastTheEnd(0.5, 20, c.remaining);
    level.hasBoss = c.hasBoss;
    CheckLevelEnd();
    EXPECT_EQ(messageQueue, c.messages) << c.remaining;
  }

  SetUp();
  level.killLimit = 0.5;
  level.enemyTotal = 20;
  level.enemies.assign(5, tenemy{});
  DrawCapture cap;
  DrawHud();
  std::vector<DrawSpriteCall> text;
  for (const auto& s : cap.OfTexture(Tex(8)))
    if (s.y == 748) text.push_back(s);
  // "Percent destroyed: 75": 21 characters from 512 - 210, the two spaces draw nothing.
  ASSERT_EQ(text.size(), 19u);
  EXPECT_EQ(text[0].x, 302);
  // The text begins with a capital P, which is expected to draw the glyph of the small letter.
  EXPECT_EQ(text[0].frame, GlyphIndex('p'));
  EXPECT_EQ(text[18].x, 302 + 20 * 20);
}

namespace {

// A line put up at once sits above the one being typed, which goes on typing where it was; with
// game time standing still it stays whole.
TEST_F(HudTest, LineShownAtOnceKeepsTheTypingLineLast) {
  ShowMessageNow("Eins");
  // The empty line added below is where the next queued message will be typed.
  EXPECT_EQ(messageLines, (std::vector<std::string>{"Eins", ""}));
  AddMessage("abc");
  Frames(2);
  EXPECT_EQ(messageLines, (std::vector<std::string>{"Eins", "ab"}));
  ShowMessageNow("Zwei");
  Frames(2);
  // "Zwei" goes in above "ab". The first of the two frames then adds the "c" and the second opens
  // a new line.
  EXPECT_EQ(messageLines, (std::vector<std::string>{"Eins", "Zwei", "abc", ""}));
  FrameTime = 0;
  Frames(500);
  EXPECT_EQ(messageLines, (std::vector<std::string>{"Eins", "Zwei", "abc", ""}));
}

}  // namespace
