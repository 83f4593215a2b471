#include "frontend/credits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/errors.h"
#include "base/language.h"
#include "base/paths.h"
#include "base/numeric.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "effects/particles.h"
#include "gameplay/levelrun.h"
#include "support/draw_capture.h"
#include "support/sim_runner.h"
#include "world/frontend.h"

namespace {

constexpr uint32_t kMenuBlue = 0xFF66CCFFu;

class CreditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTextureTable({});
    textureTable[static_cast<size_t>(FixedTexture(30))].frameCount = 10;
    level = tlevel{};
    CreateEffectLists();
    ClearEffectLists();
    FillFlareElements();
    saved = gameConfig;
    gameConfig.sflares = 1;
    gameConfig.PartDens = 2;
    FrameTime = 1;
    tickFlag = false;
    SeedRandom(5);
  }
  void TearDown() override {
    gameConfig = saved;
    ClearEffectLists();
    ClearLights();
    creditsLines.clear();
    endLines.clear();
    creditsBurnX.clear();
    creditsBurnDone.clear();
    textureTable.clear();
  }
  // Glyphs of the credits lines (font.bmp, size 20).
  static std::vector<DrawSpriteCall> Glyphs(const DrawCapture& d) {
    std::vector<DrawSpriteCall> out;
    for (const DrawSpriteCall& c : d.OfTexture(FixedTexture(8))) {
      if (c.width == 20) out.push_back(c);
    }
    return out;
  }
  tgameconfig saved;
};

TEST_F(CreditsTest, StartGivesEveryNonEmptyLineASweepFromTheRight) {
  creditsLines = {"abc", "", "de"};
  creditsBurnX = {5, 5, 5};
  creditsBurnDone = {true, true, true};
  creditsPos = 400;
  StartCredits();
  EXPECT_EQ(creditsBurnX, (std::vector<double>{1100, -200, 1100}));
  EXPECT_EQ(creditsBurnDone, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(creditsPos, -20);
}

// Line 0 of "abcd" at y = 768 - creditsPos: fading in over the bottom band, full in the middle,
// fading out over the top band, not drawn outside.
TEST_F(CreditsTest, LinesFadeInAndOutAtTheBandEdges) {
  struct Case {
    double pos;
    int intensity;  // -1 = not drawn
  } cases[] = {{30, -1},   {60.4, -1}, {61, 4},   {100, 160}, {300, 255}, {643, 255},
               {644, 255}, {660, 192}, {700, 32}, {707, 4},   {708, -1}};
  creditsLines = {"abcd"};
  creditsBurnX = {-200};
  creditsBurnDone = {true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    creditsPos = c.pos;
    DrawCapture d;
    RunCredits();
    auto g = Glyphs(d);
    if (c.intensity < 0) {
      EXPECT_TRUE(g.empty());
      continue;
    }
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].x, 512 - 40);
    EXPECT_EQ(g[0].y, RoundHalfEven(768 - c.pos));
    EXPECT_EQ(g[0].intensity, c.intensity);
    EXPECT_EQ(g[0].color, kMenuBlue);
    EXPECT_EQ(g[0].depth, 180);
  }
}

TEST_F(CreditsTest, ScrollStopsAtTwentyPerLinePlus1050AndTheLogoFollowsTheLastLine) {
  creditsLines = {"a", "b", "c"};
  creditsBurnX.assign(3, -200);
  creditsBurnDone.assign(3, true);
  creditsPos = 1108;
  FrameTime = 2;
  for (double expected : {1111.0, 1111.0}) {
    DrawCapture d;
    const double before = creditsPos;
    RunCredits();
    EXPECT_EQ(creditsPos, expected);
    auto logo = d.OfTexture(FixedTexture(3));
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0].y, 75 + 768 - before + 65);
    EXPECT_EQ(logo[0].x, 512);
    EXPECT_EQ(logo[0].width, 70);
    EXPECT_EQ(logo[0].height, 76);
    EXPECT_EQ(logo[0].depth, 5);
  }
}

// One burn step: the band moves 40 a time unit, draws at its head, lights it and spawns an ember
// every step and sparks on the tick, as many as the density gives.
TEST_F(CreditsTest, ABurnStepMovesTheSweepAndSpawnsSparksAndAnEmber) {
  struct Case {
    int partDens;
    bool tick;
    size_t particles;
  } cases[] = {{1, true, 7}, {2, true, 4}, {3, true, 4}, {2, false, 1}, {0, true, 7},
               // A negative density is taken as it stands: rnd(5 / -1) + 1 is below 1, so no sparks;
               // rnd(5 / -10) + 1 is 1.
               {-1, true, 1}, {-10, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partDens * 10 + c.tick);
    ClearEffectLists();
    gameConfig.PartDens = c.partDens;
    tickFlag = c.tick;
    creditsLines = {"abc"};
    creditsBurnX = {1100};
    creditsBurnDone = {false};
    creditsPos = 268;  // line 0 at y 500
    DrawCapture d;
    RunCredits();
    EXPECT_EQ(creditsBurnX[0], 1060);
    auto band = d.OfTexture(FixedTexture(29));
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].x, 1050);
    EXPECT_EQ(band[0].y, 495);
    EXPECT_EQ(band[0].width, 300);
    EXPECT_EQ(band[0].height, 30);
    ASSERT_EQ(lightList.size(), 1u);
    EXPECT_EQ(lightList[0].x, 1060);
    EXPECT_EQ(lightList[0].y, 510);
    EXPECT_EQ(effectLists.particleList.size(), c.particles);
    const tparticle& ember = effectLists.particleList.back();
    EXPECT_EQ(ember.texture, FixedTexture(30));
    // 20 x rnd(1060 / 20 + 1) = 1080, and a half cell for the odd length
    EXPECT_EQ(ember.x, 1090);
    EXPECT_EQ(ember.colour, 0xFF993300u);
  }
}

TEST_F(CreditsTest, LinesAreSweptEnteringAndOnceMoreAtTheTopButEmptyOnesNever) {
  creditsLines = {"abc", ""};
  StartCredits();
  // Entering: line 0 burns between y 738 and 300.
  creditsPos = 100;  // y 668
  RunCredits();
  EXPECT_EQ(creditsBurnX[0], 1060);
  EXPECT_EQ(creditsBurnX[1], -200);
  // At the top the second sweep starts once.
  creditsBurnX[0] = -210;
  creditsPos = 650;  // y 118 and 143
  RunCredits();
  EXPECT_EQ(creditsBurnX[0], 1100);
  EXPECT_TRUE(creditsBurnDone[0]);
  EXPECT_FALSE(creditsBurnDone[1]);
  EXPECT_EQ(creditsBurnX[1], -200);
  creditsPos = 651;
  RunCredits();
  EXPECT_EQ(creditsBurnX[0], 1060);
  creditsPos = 680;  // line 1 at y 113: still no sweep for the empty line
  RunCredits();
  EXPECT_EQ(creditsBurnX[1], -200);
  EXPECT_FALSE(creditsBurnDone[1]);
}

// The picture rises out of black over 765 units, the text fades to menu blue over 255.
TEST_F(CreditsTest, EndTextRisesOutOfBlack) {
  struct Case {
    double fadeBefore;
    uint32_t picture;
    uint32_t text;
  } cases[] = {
      {0, 0xFF000000u, 0xFF000101u},
      {149, 0xFF323232u, 0xFF3C7896u},
      {299, 0xFF646464u, kMenuBlue},
      {764, 0xFFFFFFFFu, kMenuBlue},
  };
  endLines = {"das ende", "", "ok"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fadeBefore);
    endFade = c.fadeBefore;
    DrawCapture d;
    DrawEndText();
    EXPECT_EQ(endFade, c.fadeBefore + 1);
    auto pic = d.OfTexture(FixedTexture(50));
    ASSERT_EQ(pic.size(), 1u);
    EXPECT_EQ(pic[0].color, c.picture);
    EXPECT_EQ(pic[0].intensityMode, 0);
    EXPECT_EQ(pic[0].colorKeyed, 0);
    EXPECT_EQ(pic[0].depth, 60);
    EXPECT_EQ(pic[0].width, 1024);
    auto g = Glyphs(d);
    ASSERT_EQ(g.size(), 9u);  // the space has no glyph
    EXPECT_EQ(g[0].x, 512 - 80);
    EXPECT_EQ(g[0].y, 384 - 30);
    EXPECT_EQ(g[7].x, 512 - 20);
    EXPECT_EQ(g[7].y, 384 + 10);
    EXPECT_EQ(g[0].color, c.text);
    EXPECT_EQ(g[0].intensityMode, 0);  // colour-keyed glyphs
  }
}

}  // namespace

TEST(CreditsFiles, TheLanguagesVersionsReplaceTheGermanFilesWhereThereAreAny) {
  const std::string saved = dataFolder;
  dataFolder = MakeTempFolder("credlang");
  WriteFile(dataFolder + "Data/cred.crd", "mitwirkende\r\n\r\ndanke\r\n");
  WriteFile(dataFolder + "Data/end.end", "ende\r\n");
  WriteFile(dataFolder + "Data/en/cred.crd", "credits\r\nthanks\r\n");
  struct Case {
    std::string code;
    std::vector<std::string> credits, end;
  } cases[] = {
      {"", {"mitwirkende", "", "danke"}, {"ende"}},
      {"en", {"credits", "thanks"}, {"ende"}},  // no English end text: the German one
  };
  for (const Case& c : cases) {
    language = tlanguage{c.code, {}};
    ReadCreditsAndEndText();
    EXPECT_EQ(creditsLines, c.credits) << c.code;
    EXPECT_EQ(endLines, c.end) << c.code;
    EXPECT_EQ(creditsBurnX.size(), c.credits.size()) << c.code;
  }
  // The German file must be there even so: the English one alone is not enough.
  std::filesystem::remove(dataFolder + "Data/cred.crd");
  EXPECT_THROW(ReadCreditsAndEndText(), IoError);
  language = tlanguage{};
  dataFolder = saved;
  creditsLines.clear();
  endLines.clear();
  creditsBurnX.clear();
  creditsBurnDone.clear();
}
