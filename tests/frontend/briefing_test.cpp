/*
 * Drives the briefing screen one frame at a time: each DrawBriefing call draws from the globals
 * level, briefTimer and briefTypeTimer, then advances them. The timer runs the panel's fade and
 * first scan line up to 1024, then the picture, its labels and the second scan line up to 2048.
 * Separately, text moves character by character from level.briefRemain to level.briefTyped. The
 * tests set these values directly, capture the sprites of a frame and compare them with worked
 * positions and intensities.
 */
#include "frontend/briefing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numeric.h"
#include "base/timer.h"
#include "gameplay/levelrun.h"
#include "platform/clock.h"
#include "support/draw_capture.h"
#include "world/frontend.h"

namespace {

constexpr uint32_t kMenuBlue = 0xFF66CCFFu;

class BriefingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTextureTable({1, 1});
    level = tlevel{};
    briefTimer = -150;
    briefTypeTimer = 0;
    FrameTime = 1;
    SeedRandom(3);
    plat::SetClock(&clock);
  }
  void TearDown() override {
    // The clock is a member of the fixture, so the platform must let go of it before the fixture
    // is destroyed.
    plat::SetClock(nullptr);
    level = tlevel{};
    textureTable.clear();
  }
  static int32_t Fixed(int32_t k) { return FixedTexture(k); }
  // Glyph sprites of font.bmp of one size.
  static std::vector<DrawSpriteCall> Glyphs(const DrawCapture& d, double size) {
    // All text shares one font texture, so the size tells the kinds apart: 10 for labels, 16 for
    // typed lines, 18 for the flicker.
    std::vector<DrawSpriteCall> out;
    for (const DrawSpriteCall& c : d.OfTexture(Fixed(8))) {
      if (c.width == size) out.push_back(c);
    }
    return out;
  }
  void Lines(const std::vector<std::string>& remain) {
    level.briefRemain = remain;
    // Both lists are indexed by the same line number, so each remaining line gets an empty typed
    // counterpart.
    level.briefTyped.assign(remain.size(), "");
  }
  plat::FixedClock clock;
};

// The panel, the picture and the two scan lines by the timer's value at the start of the frame.
TEST_F(BriefingTest, PanelPictureAndScanLinesFollowTheTimer) {
  struct Case {
    double t;
    int32_t panel;    // intensity of border.jpg
    int32_t picture;  // intensity of the picture; 0 = not drawn
    double scan1X;    // -1 = not drawn
    // The first scan line stands at the timer's value and the second at the timer less 1024, so
    // 1100 gives 76. At exactly 1024 and 2048 neither is drawn. The panel's intensity is a fifth
    // of the timer, capped at 128: 640 / 5 = 128, and 1000 stays there.
    double scan2X;
  } cases[] = {
      {-150, -30, 0, -150, -1},  // subtractive while negative
      {0, 0, 0, 0, -1},          {640, 128, 0, 640, -1},    {1000, 128, 0, 1000, -1},
      {1024, 128, 0, -1, -1},    {1100, 128, -285, -1, 76}, {1700, 128, -510, -1, 676},
      {2048, 128, -510, -1, -1},
  };
  level.briefImage = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    briefTimer = c.t;
    DrawCapture d;
    DrawBriefing();
    auto panel = d.OfTexture(Fixed(32));
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].intensity, c.panel);
    EXPECT_EQ(panel[0].intensityMode, 1);
    EXPECT_EQ(panel[0].x, 0);
    EXPECT_EQ(panel[0].y, 272);
    EXPECT_EQ(panel[0].width, 656);
    EXPECT_EQ(panel[0].height, 496);
    auto picture = d.OfTexture(1);
    if (c.picture == 0) {
      EXPECT_TRUE(picture.empty());
    } else {
      ASSERT_EQ(picture.size(), 1u);
      EXPECT_EQ(picture[0].intensity, c.picture);
      // The picture sits 8 inside the panel on every side: 8 + 640 + 8 = 656 and 272 + 8 = 280.
      EXPECT_EQ(picture[0].x, 8);
      EXPECT_EQ(picture[0].y, 280);
      EXPECT_EQ(picture[0].width, 640);
      EXPECT_EQ(picture[0].height, 480);
    }
    std::vector<DrawSpriteCall> scans = d.OfTexture(Fixed(31));
    // The two scan lines take turns, so the sum is 0 or 1. The marker -1 cannot be mistaken for a
    // position, since no case puts a line there.
    const int expected = (c.scan1X != -1) + (c.scan2X != -1);
    ASSERT_EQ(static_cast<int>(scans.size()), expected);
    if (expected == 1) {
      const DrawSpriteCall& s = scans[0];
      EXPECT_EQ(s.x, c.scan1X != -1 ? c.scan1X : c.scan2X);
      EXPECT_EQ(s.y, c.scan1X != -1 ? 272 : 280);
      EXPECT_EQ(s.height, c.scan1X != -1 ? 496 : 480);
      EXPECT_EQ(s.width, 100);
      // With the pivot at the right edge, x is the head of the line and its 100 units trail to the
      // left.
      EXPECT_EQ(s.pivotX, 1);
      EXPECT_EQ(s.pivotY, 0);
      EXPECT_EQ(s.color, kMenuBlue);
      EXPECT_EQ(s.intensity, 255);
    }
    // A frame of length 1 adds 30 after drawing, which is why the sprites match the old value;
    // from 2048 on the timer stands still.
    EXPECT_EQ(briefTimer, c.t < 2048 ? c.t + 30 : c.t);
  }
}

TEST_F(BriefingTest, WithoutAPictureOnlyThePanelAndTheScansDraw) {
  level.briefImage = -1;
  // Late enough for the picture to show if the level had one.
  briefTimer = 1500;
  DrawCapture d;
  DrawBriefing();
  // Level textures lie below FixedTextureBase, so this also catches a sprite drawn with the index
  // -1.
  for (const DrawSpriteCall& c : d.calls) EXPECT_GE(c.textureIndex, FixedTextureBase);
  EXPECT_EQ(d.OfTexture(Fixed(32)).size(), 1u);
  EXPECT_EQ(d.OfTexture(Fixed(31)).size(), 1u);
}

// Marker and label pulse together with the millisecond clock, on the picture's coordinates.
TEST_F(BriefingTest, LabelsPulseOnThePictureOnceItShows) {
  level.briefTexts = {{"ziel", 100, 50}, {"basis", 300, 200}};
  clock.Advance(7.5);  // 1250 ms: 250 into the pulse
  // One value on each side of 1024, with the clock unchanged, so only the timer decides whether
  // labels appear.
  for (double t : {1000.0, 1030.0}) {
    briefTimer = t;
    DrawCapture d;
    DrawBriefing();
    auto markers = d.OfTexture(Fixed(33));
    auto glyphs = Glyphs(d, 10);
    if (t < 1024) {
      EXPECT_TRUE(markers.empty());
      EXPECT_TRUE(glyphs.empty());
      continue;
    }
    ASSERT_EQ(markers.size(), 2u);
    // Label positions count from the picture's corner at (8, 280): 100 + 8 = 108 and 50 + 280 =
    // 330. The text starts 6 to the right of the marker and 5 above it.
    EXPECT_EQ(markers[0].x, 108);
    EXPECT_EQ(markers[0].y, 330);
    EXPECT_EQ(markers[1].x, 308);
    EXPECT_EQ(markers[1].y, 480);
    EXPECT_EQ(markers[0].width, 9);
    EXPECT_EQ(markers[0].pivotX, 0.5);
    EXPECT_EQ(markers[0].intensity, 125);
    EXPECT_EQ(markers[0].depth, 1);
    ASSERT_EQ(glyphs.size(), 9u);  // "ziel" and "basis"
    EXPECT_EQ(glyphs[0].x, 114);
    EXPECT_EQ(glyphs[0].y, 325);
    EXPECT_EQ(glyphs[0].intensity, 125);
    EXPECT_EQ(glyphs[0].depth, 0);
  }
}

// At most one character a frame, and one at most every 0.8 time units; a line is finished before
// the next is begun, empty lines are passed over.
TEST_F(BriefingTest, TypesOneCharacterAFrameAtMost) {
  struct Case {
    double frameTime;
    int frames;
    std::vector<std::string> typed;
  } cases[] = {
      {1.0, 1, {"a", "", ""}},  {1.0, 3, {"ab", "", "c"}}, {5.0, 2, {"ab", "", ""}},
      {0.5, 4, {"ab", "", ""}}, {0.5, 3, {"a", "", ""}},   {1.0, 9, {"ab", "", "cd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime * 100 + c.frames);
    Lines({"ab", "", "cd"});
    briefTypeTimer = 0;
    FrameTime = c.frameTime;
    for (int f = 0; f < c.frames; ++f) DrawBriefing();
    EXPECT_EQ(level.briefTyped, c.typed);
  }
}

TEST_F(BriefingTest, TypedLinesStayCentredAndTheFlickerFollowsTheLineBeingTyped) {
  Lines({"ab", "", "cde"});
  level.briefTyped[0] = "xy";
  level.briefRemain[0] = "";
  level.briefTyped[2] = "c";
  level.briefRemain[2] = "de";
  DrawCapture d;
  DrawBriefing();
  auto typed = Glyphs(d, 16);
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed[0].x, 512 - 16);  // "xy"
  EXPECT_EQ(typed[0].y, 0);
  EXPECT_EQ(typed[2].x, 512 - 8);  // "c" on line 2
  EXPECT_EQ(typed[2].y, 40);
  EXPECT_EQ(typed[0].color, kMenuBlue);
  auto flicker = Glyphs(d, 18);
  ASSERT_EQ(flicker.size(), 3u);
  for (const DrawSpriteCall& f : flicker) {
    // Directly behind the "c", which starts at 504 and is 16 wide.
    EXPECT_EQ(f.x, 512 + 8);
    EXPECT_EQ(f.y, 40);
    EXPECT_GE(f.frame, 0);
    EXPECT_LE(f.frame, 25);
    EXPECT_EQ(f.intensity, 100);
  }
  // The "d" is typed in this same call but after drawing, so the capture above holds only "c" on
  // this line.
  EXPECT_EQ(level.briefTyped[2], "cd");
}

TEST_F(BriefingTest, NothingLeftToTypeDrawsNoFlicker) {
  Lines({"", ""});
  level.briefTyped = {"fertig", "ende"};
  DrawCapture d;
  DrawBriefing();
  // Six glyphs for "fertig" and four for "ende": finished lines go on being drawn.
  EXPECT_EQ(Glyphs(d, 16).size(), 10u);
  EXPECT_TRUE(Glyphs(d, 18).empty());
}

TEST_F(BriefingTest, EmptyListsDrawAndTypeNothing) {
  Lines({});
  DrawCapture d;
  DrawBriefing();
  EXPECT_TRUE(d.OfTexture(Fixed(8)).empty());
  EXPECT_TRUE(level.briefTyped.empty());
}

}  // namespace
