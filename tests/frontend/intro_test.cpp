/*
 * Checks the intro frame by frame: a test puts the timeline at a chosen introPos, calls RunIntro
 * or RenderIntroLayer, and compares the draws that DrawCapture or the recording device collected.
 * RunIntro draws with the position it finds and then advances it, so expected values are computed
 * from the position set beforehand. The layer is a texture of its own: InitIntroLayer adds it to
 * the table, RenderIntroLayer draws into it, and ReleaseIntroLayer gives it back to the device.
 * All of this works on globals, which the fixture sets before and resets after each test.
 */
#include "frontend/intro.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/config.h"
#include "base/numeric.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "effects/particles.h"
#include "gameplay/levelrun.h"
#include "support/draw_capture.h"
#include "world/frontend.h"

namespace {

constexpr uint32_t kMenuBlue = 0xFF66CCFFu;

// The code under test takes its input from globals, so the fixture owns their state. Tests change
// only the values they are about and rely on the rest being as SetUp leaves it.
class IntroTest : public ::testing::Test {
 protected:
  // With FrameTime at 1, one RunIntro call moves the timeline by 3. The tick flag starts false, so
  // no logo particle appears unless a test asks for one, and density 1 gives the full 40 echoes.
  void SetUp() override {
    FakeTextureTable({1});
    level = tlevel{};
    CreateEffectLists();
    ClearEffectLists();
    saved = gameConfig;
    gameConfig.PartDens = 1;
    FrameTime = 1;
    tickFlag = false;
    introActive = menuActive = true;
    introPos = -100;
    SeedRandom(9);
  }
  // Tests point renderDevice at devices on their own stack, so the pointer has to be cleared here
  // before another test could follow it. The configuration goes back to the copy taken in SetUp.
  void TearDown() override {
    gameConfig = saved;
    ClearEffectLists();
    renderDevice = nullptr;
    textureTable.clear();
    introActive = menuActive = true;
    introPos = -100;
  }
  // The layer and its echoes.
  static std::vector<DrawSpriteCall> Layer(const DrawCapture& d) { return d.OfTexture(FixedTexture(52)); }
  // Table without the layer's slot, as the texture loading leaves it.
  static void TableBeforeTheLayer() { textureTable.resize(static_cast<size_t>(FixedTexture(52))); }
  tgameconfig saved;
};

// Two time units at 3 each take the position from 40 to 46, while the sprite is still drawn for
// position 40.
TEST_F(IntroTest, TheLayerShowsInTheMiddleAndTheTimelineRunsThreeAUnit) {
  introPos = 40;
  FrameTime = 2;
  DrawCapture d;
  RunIntro();
  auto layer = Layer(d);
  ASSERT_EQ(layer.size(), 1u);  // no echoes before 100
  EXPECT_EQ(layer[0].x, 512);
  EXPECT_EQ(layer[0].y, 384);
  EXPECT_EQ(layer[0].width, 400);
  EXPECT_EQ(layer[0].height, 100);
  EXPECT_EQ(layer[0].pivotX, 0.5);
  EXPECT_EQ(layer[0].intensity, 255);
  EXPECT_EQ(layer[0].depth, 200);
  EXPECT_EQ(introPos, 46);
  EXPECT_TRUE(introActive);
}

// The limit itself still belongs to the intro: 1297 + 3 = 1300 stays active, 1298 + 3 = 1301 ends
// it.
TEST_F(IntroTest, EndsOncePast1300) {
  for (double start : {1297.0, 1298.0}) {
    introActive = true;
    introPos = start;
    RunIntro();
    EXPECT_EQ(introActive, start + 3 <= 1300) << start;
  }
}

// Echo count by density, their spread and strength: collapsing onto the layer at 512.
TEST_F(IntroTest, EchoesByDensityAndPosition) {
  // The echo count is 40 divided by the density, rounded down, so density 3 gives 13. Echoes exist
  // above 100 and up to 924 inclusive. The last one lies at 512 + (512 - p) * count / 80 *
  // density: for density 2 at 206 that is 512 + 306 * 20 / 80 * 2 = 665.
  struct Case {
    int pd;
    double p;
    size_t echoes;
    double lastX;
    int lastIntensity;
  } cases[] = {
      {1, 512, 40, 512, 0},
      {2, 512, 20, 512, 0},
      {3, 512, 13, 512, 0},
      {1, 100, 0, 0, 0},
      {1, 924, 40, 512 + (512 - 924) * 40 / 80.0, 0},
      {2, 206, 20, 512 + 306 * 20 / 80.0 * 2, 0},
      {3, 412, 13, 512 + 100 * 13 / 80.0 * 3, 0},
      {1, 925, 0, 0, 0},
      {-1, 512, 0, 0, 0},  // a negative density counts no echoes; only 0 is taken as 1
  };
  for (const Case& c : cases) {
    // Packs both inputs into one number for the failure message: density 2 at 206 reads 20206.
    SCOPED_TRACE(c.pd * 10000 + c.p);
    gameConfig.PartDens = c.pd;
    introPos = c.p;
    DrawCapture d;
    RunIntro();
    auto layer = Layer(d);
    // The layer itself is entry 0 and the echoes follow it, hence the one extra.
    ASSERT_EQ(layer.size(), c.echoes + 1);
    // Without echoes there is no layer[1] to look at.
    if (c.echoes == 0) continue;
    const DrawSpriteCall& first = layer[1];
    // The growth step follows the density, so fewer echoes spread further apart: the first is 400
    // * (1 + 1/35), about 411 wide, at density 1, and 400 * (1 + 2/35), about 423, at density 2.
    const double k1 = 1 / 35.0 * c.pd + 1;
    EXPECT_DOUBLE_EQ(first.width, k1 * 400);
    EXPECT_DOUBLE_EQ(first.height, k1 * 100);
    EXPECT_DOUBLE_EQ(layer.back().x, c.lastX);
    EXPECT_EQ(layer.back().intensity, c.lastIntensity);
  }
  // Half strength on the way in: c = 0.5 at 206.
  gameConfig.PartDens = 1;
  introPos = 206;
  DrawCapture d;
  RunIntro();
  // 0.5 * 9.75 = 4.875, which rounds to 5.
  EXPECT_EQ(Layer(d)[1].intensity, RoundHalfEven(0.5 * 9.75));
}

// The logo fades in additively with intensity p - 700, so 701 gives 1 and 955 gives 255. It is
// opaque from 956 to 1099 and fades out additively from 1100. The rows sit on both sides of each
// switch, so a comparison that is off by one shows up.
TEST_F(IntroTest, LogoFlashAndBurstAlongTheTimeline) {
  struct Case {
    double p;
    int logoMode;  // -1 none, 0 opaque, 1 additive
    int logoIntensity;
    bool flash;
  } cases[] = {
      {700, -1, 0, true},  {701, 1, 1, true},     {955, 1, 255, false},  {956, 0, 0, false},
      {1099, 0, 0, false}, {1100, 1, 255, false}, {1200, 1, 128, false}, {649, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    introPos = c.p;
    DrawCapture d;
    RunIntro();
    auto logo = d.OfTexture(FixedTexture(3));
    if (c.logoMode < 0) {
      EXPECT_TRUE(logo.empty());
    } else {
      ASSERT_EQ(logo.size(), 1u);
      EXPECT_EQ(logo[0].x, 755);
      EXPECT_EQ(logo[0].width, 70);
      EXPECT_EQ(logo[0].height, 76);
      EXPECT_EQ(logo[0].depth, 198);
      EXPECT_EQ(logo[0].intensityMode, c.logoMode);
      // The intensity is compared for additive rows only; the 0 in the opaque rows is a filler.
      if (c.logoMode == 1) {
        EXPECT_EQ(logo[0].intensity, c.logoIntensity);
      }
    }
    auto flash = d.OfTexture(FixedTexture(4));
    ASSERT_EQ(flash.size(), c.flash ? 1u : 0u);
    if (c.flash) {
      // The flash grows by one unit per position from 650 on and turns with the position, while
      // its strength falls towards 950: at 701 it is 51 wide with intensity 249 / 300 * 255 =
      // 211.65, rounded to 212.
      EXPECT_EQ(flash[0].width, c.p - 650);
      EXPECT_EQ(flash[0].angle, RoundHalfEven(c.p));
      EXPECT_EQ(flash[0].intensity, RoundHalfEven((950 - c.p) / 300 * 255));
    }
  }
}

// Both ends are exclusive: 650 and 800 give nothing even on a tick. Between them a tick adds one
// particle, whose width is half the distance from 650, so 25 at 700 and 65 at 780.
TEST_F(IntroTest, LogoParticlesBurstOnTheTickBetween650And800) {
  struct Case {
    double p;
    bool tick;
    size_t particles;
  } cases[] = {{700, true, 1}, {700, false, 0}, {650, true, 0}, {780, true, 1}, {800, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    // Particles outlive the call that made them, so without this the count would include those of
    // earlier rows.
    ClearEffectLists();
    tickFlag = c.tick;
    introPos = c.p;
    RunIntro();
    ASSERT_EQ(effectLists.particleList.size(), c.particles);
    if (c.particles) {
      const tparticle& r = effectLists.particleList[0];
      EXPECT_EQ(r.texture, FixedTexture(3));
      EXPECT_EQ(r.colour, kMenuBlue);
      EXPECT_EQ(r.width, (c.p - 650) / 2);
    }
  }
}

// The layer's entry: 400 x 100 shown of a texture rounded up to powers of two, or a square of the
// largest size on a device that cannot hold 400 texels.
TEST_F(IntroTest, LayerEntryFitsTheDevice) {
  // 400 x 100 rounds up to 512 x 128. A limit of 512 still holds that; a limit of 256 gives 256 x
  // 256, with the image size equal to the texture size.
  struct Case {
    int maxSize;
    int texW, texH, imageW, imageH;
  } cases[] = {{4096, 512, 128, 400, 100}, {512, 512, 128, 400, 100}, {256, 256, 256, 256, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxSize);
    FakeTextureTable({1});
    // InitIntroLayer appends its entry, so the table has to end just before the layer's slot for
    // the entry to land on the index that FixedTexture(52) names.
    TableBeforeTheLayer();
    plat::RecordingDevice dev(c.maxSize);
    renderDevice = &dev;
    InitIntroLayer();
    ASSERT_EQ(textureTable.size(), static_cast<size_t>(FixedTexture(52)) + 1);
    const texture& t = textureTable.back();
    EXPECT_EQ(t.frameCount, 1);
    ASSERT_EQ(t.frames.size(), 1u);
    EXPECT_NE(t.frames[0], 0u);
    EXPECT_EQ(t.texWidth, c.texW);
    EXPECT_EQ(t.texHeight, c.texH);
    EXPECT_EQ(t.imageWidth, c.imageW);
    EXPECT_EQ(t.imageHeight, c.imageH);
    // Released while the device is still set, so that the device can count its live textures back
    // to 0.
    ReleaseIntroLayer();
    EXPECT_EQ(dev.liveTextures, 0);
    // The device dies with this loop pass, so the global must not keep pointing at it.
    renderDevice = nullptr;
  }
}

// The name is drawn into the layer, everything right of p - 112 texels cleared again, the shadow
// band over it; the frame's own target is current again afterwards.
TEST_F(IntroTest, RenderingTheLayerRevealsTheNameFromTheLeft) {
  // The edge is p - 112 held at 0 or above: -100 gives 0, 200 gives 88, and 400.5 gives 288 as a
  // whole texel. At 512 it reaches 400, the full width, and the clear is left out.
  struct Case {
    double p;
    int edge;  // -1: nothing cleared
    int nameMode;
  } cases[] = {{-100, 0, 0}, {200, 88, 0}, {400.5, 288, 0}, {512, -1, 0}, {1200, -1, 1}};
  TableBeforeTheLayer();
  plat::RecordingDevice dev;
  // The quads are kept because their render target is what this test checks.
  dev.keepQuads = true;
  renderDevice = &dev;
  InitIntroLayer();
  const plat::TextureId layer = textureTable.back().frames[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    dev.quads.clear();
    dev.rectClears.clear();
    introPos = c.p;
    DrawCapture d;
    RenderIntroLayer();
    auto name = d.OfTexture(FixedTexture(2));
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].width, 800);
    EXPECT_EQ(name[0].height, 600);
    EXPECT_EQ(name[0].intensityMode, c.nameMode);
    auto band = d.OfTexture(FixedTexture(5));
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].x, (c.p - 312) * 2);
    EXPECT_EQ(band[0].intensity, -255);
    // One quad for the name and one for the band, both aimed at the layer's texture.
    ASSERT_EQ(dev.quads.size(), 2u);
    for (const plat::RecordedQuad& q : dev.quads) EXPECT_EQ(q.target, layer);
    if (c.edge < 0) {
      EXPECT_TRUE(dev.rectClears.empty());
    } else {
      ASSERT_EQ(dev.rectClears.size(), 1u);
      EXPECT_EQ(dev.rectClears[0].x, c.edge);
      EXPECT_EQ(dev.rectClears[0].w, 400 - c.edge);
      EXPECT_EQ(dev.rectClears[0].h, 100);
      EXPECT_EQ(dev.rectClears[0].target, layer);
    }
    // Back on the back buffer.
    DrawSprite(FixedTexture(0), 0, 0, 0, 0, 1, 1, 0, 0xFFFFFFFFu, 1, 0, 255, 0, 0);
    // The sprite above is only a probe: its quad shows which target is current after the call, and
    // 0 stands for the back buffer.
    EXPECT_EQ(dev.quads.back().target, 0u);
  }
  // Nothing is rendered once the intro is over.
  introActive = false;
  dev.quads.clear();
  RenderIntroLayer();
  EXPECT_TRUE(dev.quads.empty());
}

}  // namespace
