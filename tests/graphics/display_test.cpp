/*
 * Checks DrawSprite at two levels. The recording fixture reads back the quad handed to the device
 * and compares blend mode, factor, corners and texture coordinates as numbers; the pixel fixture
 * draws on an offscreen OpenGL device and reads colours off the screen. Both work through the
 * globals displayKind, renderDevice and textureTable, so each fixture opens the display before a
 * test, then releases it and empties the table afterwards. A test adds its own textures first and
 * passes the returned table index to DrawSprite, usually once for each row of a case table.
 */
#include "graphics/display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/textures.h"
#include "platform/gl_window.h"
#include "platform/render.h"

using plat::BlendMode;

namespace {

// An entry of the texture table made by hand: one texture a frame, each texW x texH texels
// of which the top-left imageW x imageH are the image.
int32_t AddEntry(const std::vector<std::vector<uint32_t>>& frames, int texW, int texH, int imageW,
                 int imageH) {
  // Each picture has to hold texW * texH values: CreateTexture gets a bare pointer and the size,
  // so it cannot notice a vector that is too short.
  texture t;
  t.frameCount = static_cast<int32_t>(frames.size());
  t.imageWidth = imageW;
  t.imageHeight = imageH;
  for (const auto& px : frames) {
    // The device reports a size back through rw and rh, and the entry keeps that one rather than
    // the size asked for. There is one size for the whole entry, so the last frame's is what
    // stays.
    int rw = 0, rh = 0;
    t.frames.push_back(renderDevice->CreateTexture(texW, texH, px.data(), rw, rh));
    t.texWidth = rw;
    t.texHeight = rh;
  }
  // Earlier indexes stay good when entries are added, but push_back can move the entries
  // themselves, so no reference into textureTable may be held across this call.
  textureTable.push_back(t);
  return static_cast<int32_t>(textureTable.size()) - 1;
}

// Each frame gets a texture of its own although the colours are alike, so frames made here can be
// told apart by texture id but not by colour.
int32_t AddSolid(uint32_t argb, int frames = 1) {
  return AddEntry(std::vector<std::vector<uint32_t>>(static_cast<size_t>(frames), {argb}), 1, 1, 1, 1);
}

// Four quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
std::vector<uint32_t> Quadrants(int n) {
  // Rows run from the top, so pixel (x, y) sits at y * n + x. With n = 8, pixel (5, 2) is element
  // 21; 5 >= 4 and 2 < 4 put it in the top-right quadrant, which is green.
  std::vector<uint32_t> px(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const bool right = x >= n / 2, bottom = y >= n / 2;
      px[static_cast<size_t>(y * n + x)] =
          bottom ? (right ? 0xFFFFFFFFu : 0xFF0000FFu) : (right ? 0xFF00FF00u : 0xFFFF0000u);
    }
  }
  return px;
}

// ---- what DrawSprite hands to the device (recording device) ----

class DisplayRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    // InitDisplay goes by displayKind, so the kind has to be set first. The unchecked static_cast
    // below is valid only because the recording device was chosen here.
    displayKind = DisplayKind::Recording;
    ASSERT_TRUE(InitDisplay(1, 1024, 768, 0));
    rec = static_cast<plat::RecordingDevice*>(renderDevice);
    rec->keepQuads = true;
  }
  void TearDown() override {
    ReleaseDisplay();
    textureTable.clear();
    // The global outlives the fixture, so it goes back to OpenGL for tests that run later in the
    // same process.
    displayKind = DisplayKind::OpenGL;
  }
  // At least one quad must have been drawn, since back() on an empty vector is undefined. The
  // reference holds only until the next draw, which may make the vector grow and move.
  const plat::RecordedQuad& Last() { return rec->quads.back(); }
  plat::RecordingDevice* rec = nullptr;
};

// With intensity mode 1 the sign and size of the intensity pick the blend: 0 to 255 adds with i /
// 255, -1 to -255 subtracts with -i / 255, and -256 to -510 is translucent with (-i - 255) / 255,
// so -383 gives 128 / 255. The colour-key flag has no say there. In the other modes tried the
// intensity is ignored, and a flag of exactly 1 means colour keyed; 2 is opaque.
TEST_F(DisplayRecording, ChoosesBlendFamilyAndFactor) {
  AddSolid(0xFFFFFFFFu);
  struct Case {
    uint8_t intensityMode, colorKeyed;
    int32_t intensity;
    BlendMode mode;
    float factor;  // checked for the intensity family only
  } cases[] = {
      {1, 0, 255, BlendMode::Additive, 1.0f},
      {1, 0, 0, BlendMode::Additive, 0.0f},
      {1, 0, 128, BlendMode::Additive, 128 / 255.0f},
      {1, 1, 128, BlendMode::Additive, 128 / 255.0f},
      {1, 0, -1, BlendMode::Subtractive, 1 / 255.0f},
      {1, 0, -255, BlendMode::Subtractive, 1.0f},
      {1, 1, -100, BlendMode::Subtractive, 100 / 255.0f},
      {1, 0, -256, BlendMode::Translucent, 1 / 255.0f},
      {1, 0, -510, BlendMode::Translucent, 1.0f},
      {1, 0, -383, BlendMode::Translucent, 128 / 255.0f},
      {0, 1, 77, BlendMode::ColorKeyed, 0},
      {2, 1, -300, BlendMode::ColorKeyed, 0},
      {0, 0, 0, BlendMode::Opaque, 0},
      {0, 2, 255, BlendMode::Opaque, 0},
  };
  for (const Case& c : cases) {
    DrawSprite(0, 10, 0, 100, 100, 32, 32, 0, 0xFFFFFFFFu, c.intensityMode, c.colorKeyed, c.intensity, 0.5,
               0.5);
    SCOPED_TRACE(testing::Message() << int(c.intensityMode) << "/" << int(c.colorKeyed) << "/"
                                    << c.intensity);
    EXPECT_EQ(Last().mode, c.mode);
    if (c.intensityMode == 1) {
      EXPECT_NEAR(Last().factor, c.factor, 1e-6);
    }
  }
}

// The pivot is a fraction of the size and is the point that lands on x, y: at 300 with width 100,
// pivot 0.5 puts the left edge at 250 and pivot 1 puts it at 200. Angles count 400 to a full turn.
// At angle 100 an offset (dx, dy) from the pivot becomes (dy, -dx), so the top-left corner at
// (-50, -25) moves to (-25, 50), which is (275, 250) on the screen.
TEST_F(DisplayRecording, CornersFollowPivotSizeAndAngle) {
  AddSolid(0xFFFFFFFFu);
  struct Case {
    double x, y, w, h, angle, px, py;
    float corners[4][2];  // top-left, top-right, bottom-left, bottom-right of the image
  } cases[] = {
      {300, 200, 100, 50, 0, 0.5, 0.5, {{250, 175}, {350, 175}, {250, 225}, {350, 225}}},
      {300, 200, 100, 50, 0, 0, 0, {{300, 200}, {400, 200}, {300, 250}, {400, 250}}},
      {300, 200, 100, 50, 0, 1, 1, {{200, 150}, {300, 150}, {200, 200}, {300, 200}}},
      // Negative sizes mirror: the image's left edge lies on the right.
      {300, 200, -100, 50, 0, 0.5, 0.5, {{350, 175}, {250, 175}, {350, 225}, {250, 225}}},
      {300, 200, 100, -50, 0, 0.5, 0.5, {{250, 225}, {350, 225}, {250, 175}, {350, 175}}},
      // A quarter turn counter-clockwise: the top edge becomes the left edge, running upwards.
      {300, 200, 100, 50, 100, 0.5, 0.5, {{275, 250}, {275, 150}, {325, 250}, {325, 150}}},
      {300, 200, 100, 50, -100, 0.5, 0.5, {{325, 150}, {325, 250}, {275, 150}, {275, 250}}},
      {300, 200, 100, 50, 200, 0.5, 0.5, {{350, 225}, {250, 225}, {350, 175}, {250, 175}}},
      {0, 0, 10, 10, 100, 0, 0, {{0, 0}, {0, -10}, {10, 0}, {10, -10}}},
  };
  for (const Case& c : cases) {
    DrawSprite(0, 321, 0, c.x, c.y, c.w, c.h, c.angle, 0x80112233u, 0, 0, 0, c.px, c.py);
    const plat::RecordedQuad& q = Last();
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message()
                   << "angle " << c.angle << " w " << c.w << " h " << c.h << " corner " << i);
      // Corners pass through a rotation and are stored as floats, hence the tolerance. Depth and
      // colour are handed on untouched and must match exactly.
      EXPECT_NEAR(q.v[i].x, c.corners[i][0], 1e-3);
      EXPECT_NEAR(q.v[i].y, c.corners[i][1], 1e-3);
      EXPECT_EQ(q.v[i].z, 321.0f);
      EXPECT_EQ(q.v[i].color, 0x80112233u);
    }
  }
}

TEST_F(DisplayRecording, TextureCoordinatesEndHalfATexelInsideTheImage) {
  struct Case {
    int texW, texH, imageW, imageH;
  } cases[] = {{64, 64, 64, 64}, {64, 32, 64, 30}, {256, 128, 200, 100}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    const int32_t e = AddEntry({std::vector<uint32_t>(static_cast<size_t>(c.texW * c.texH))}, c.texW, c.texH,
                               c.imageW, c.imageH);
    DrawSprite(e, 0, 0, 512, 384, 64, 64, 0, 0xFFFFFFFFu, 0, 1, 0, 0.5, 0.5);
    const plat::RecordedQuad& q = Last();
    // The comparison below is exact, so these have to be worked out in double and rounded to float
    // once at the end; doing it in float could differ in the last bit. For a 200 wide image in a
    // 256 wide texture uMax is 199.5 / 256. The v end carries an extra 0.0001 that u does not
    // have.
    const float uMax = static_cast<float>((c.imageW - 0.5) / c.texW);
    const float vMax = static_cast<float>((c.imageH - 0.5) / c.texH + 0.0001);
    const float us[4] = {0, uMax, 0, uMax}, vs[4] = {0, 0, vMax, vMax};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q.v[i].u, us[i]) << c.imageW << " in " << c.texW << ", corner " << i;
      EXPECT_EQ(q.v[i].v, vs[i]) << c.imageH << " in " << c.texH << ", corner " << i;
    }
  }
  // The first quad is the 64 x 64 case, checked against a number written out by hand so that the
  // formula above is not only compared with itself.
  EXPECT_EQ(rec->quads.front().v[3].u, 63.5f / 64.0f);
}

TEST_F(DisplayRecording, OutOfRangeIndexOrFrameDrawsEntryZeroFrameZero) {
  AddSolid(0xFFFF0000u, 1);
  AddSolid(0xFF00FF00u, 3);
  // Ids and the reference are taken after both entries exist, because adding an entry could move
  // the table. A frame past the end falls back to frame 0, not to the last one: entry 1 has three
  // frames, and frame 3 draws f1[0]. A bad index falls back to entry 0 whatever frame was asked
  // for.
  const plat::TextureId e0 = textureTable[0].frames[0];
  const auto& f1 = textureTable[1].frames;
  struct Case {
    int32_t index, frame;
    plat::TextureId expected;
  } cases[] = {{0, 0, e0}, {1, 2, f1[2]}, {1, 1, f1[1]}, {1, 3, f1[0]}, {1, -1, f1[0]},
               {2, 0, e0}, {-1, 0, e0},   {99, 2, e0},   {0, 5, e0},    {1, 1000000, f1[0]}};
  for (const Case& c : cases) {
    DrawSprite(c.index, 0, c.frame, 10, 10, 8, 8, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0);
    EXPECT_EQ(Last().texture, c.expected) << "index " << c.index << " frame " << c.frame;
  }
}

// ---- how it looks (offscreen OpenGL device, 1024 x 768 pixels = the virtual screen) ----

class DisplayPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // GTEST_SKIP leaves SetUp at once, but TearDown still runs. The display may then never have
    // been opened, which is why TearDown tests renderDevice before it ends the scene.
    if (!testgl::EnsureGlWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    displayKind = DisplayKind::OpenGL;
    ASSERT_TRUE(InitDisplay(1, 1024, 768, 0));
    white = AddSolid(0xFFFFFFFFu);
    // The scene stays open for the whole test, so pixels are read back between draws and before
    // EndScene.
    BeginScene();
    ClearScene();
  }
  void TearDown() override {
    if (renderDevice) EndScene();
    ReleaseDisplay();
    textureTable.clear();
  }
  uint32_t At(int x, int y) { return testgl::Pixel(*renderDevice, x, y); }
  // Paints the whole screen in one colour, far behind everything.
  void Background(uint32_t argb) {
    // The clear has to come first: depth left by the previous case's sprite, say 100, would
    // otherwise hide this quad at 1000. Sprites drawn later at 1000 still show, as equal depth
    // passes.
    ClearScene();
    DrawSprite(white, 1000, 0, 0, 0, 1024, 768, 0, argb, 0, 0, 0, 0, 0);
  }
  int32_t white = 0;
};

// Compares channel by channel and leaves alpha out, so a rounding step in one colour does not fail
// a blend check.
void ExpectNear(uint32_t got, int r, int g, int b, int tolerance, const std::string& what) {
  EXPECT_NEAR(testgl::Red(got), r, tolerance) << what;
  EXPECT_NEAR(testgl::Green(got), g, tolerance) << what;
  EXPECT_NEAR(testgl::Blue(got), b, tolerance) << what;
}

// Worked example for additive 128: f is about 0.502 and f * (1 - f) about 0.25. An opaque texel
// gets a = 0.752, so red is 10 + 200 * 0.752 = 160; a texel with alpha 0 still gets a = 0.25 and
// red 60. Results are clamped to 0 and 255, as the white cases show.
TEST_F(DisplayPixels, BlendFormulas) {
  struct Case {
    uint8_t intensityMode, colorKeyed;
    int32_t intensity;
    uint32_t texel, color;
    int dest[3];
    int expected[3];
  } cases[] = {
      // additive: dest + src * a, a = texel alpha * f + f * (1 - f)
      {1, 0, 255, 0xFFC86432u, 0xFFFFFFFFu, {10, 20, 30}, {210, 120, 80}},
      {1, 0, 255, 0x00C86432u, 0xFFFFFFFFu, {10, 20, 30}, {10, 20, 30}},
      {1, 0, 128, 0xFFC86432u, 0xFFFFFFFFu, {10, 20, 30}, {160, 95, 68}},
      {1, 0, 128, 0x00C86432u, 0xFFFFFFFFu, {10, 20, 30}, {60, 45, 42}},
      {1, 0, 0, 0xFFC86432u, 0xFFFFFFFFu, {10, 20, 30}, {10, 20, 30}},
      {1, 0, 255, 0xFF000000u, 0xFFFFFFFFu, {10, 20, 30}, {10, 20, 30}},
      {1, 0, 255, 0xFFFFFFFFu, 0xFFFFFFFFu, {200, 200, 200}, {255, 255, 255}},
      {1, 0, 255, 0xFFC86432u, 0xFF8000FFu, {10, 20, 30}, {110, 20, 80}},
      {1, 1, 255, 0x00C86432u, 0xFFFFFFFFu, {10, 20, 30}, {10, 20, 30}},  // keyed flag ignored
      // subtractive: dest - src * a, same a
      {1, 0, -255, 0xFF326496u, 0xFFFFFFFFu, {200, 200, 200}, {150, 100, 50}},
      {1, 0, -128, 0x00C86432u, 0xFFFFFFFFu, {200, 200, 200}, {150, 175, 187}},
      {1, 0, -255, 0xFFFFFFFFu, 0xFFFFFFFFu, {100, 100, 100}, {0, 0, 0}},
      // translucent: src * a + dest * (1 - a), a = texel alpha * (-intensity - 255) / 255
      {1, 0, -510, 0xFFC86432u, 0x00FFFFFFu, {10, 20, 30}, {200, 100, 50}},
      {1, 0, -383, 0xFFC86432u, 0xFFFFFFFFu, {0, 0, 200}, {100, 50, 125}},
      {1, 0, -510, 0x80C86432u, 0xFFFFFFFFu, {0, 0, 200}, {100, 50, 125}},
      {1, 0, -256, 0xFFC86432u, 0xFFFFFFFFu, {10, 20, 30}, {11, 20, 30}},
      // colour keyed: blends by texel alpha, alpha 0 dropped
      {0, 1, 0, 0xFFC86432u, 0xFFFFFFFFu, {10, 20, 30}, {200, 100, 50}},
      {0, 1, 0, 0x00C86432u, 0xFFFFFFFFu, {10, 20, 30}, {10, 20, 30}},
      {0, 1, 0, 0x80C86432u, 0xFFFFFFFFu, {0, 0, 200}, {100, 50, 125}},
      {7, 1, 99, 0x80C86432u, 0xFFFFFFFFu, {0, 0, 200}, {100, 50, 125}},
      // opaque: the texel times the vertex colour, whatever its alpha
      {0, 0, 0, 0x00C86432u, 0xFFFFFFFFu, {10, 20, 30}, {200, 100, 50}},
      {0, 0, 0, 0xFFC86432u, 0xFF80FF00u, {10, 20, 30}, {100, 100, 0}},
  };
  for (const Case& c : cases) {
    const int32_t sprite = AddSolid(c.texel);
    Background(ColorRGB(static_cast<uint32_t>(c.dest[0]), static_cast<uint32_t>(c.dest[1]),
                        static_cast<uint32_t>(c.dest[2])));
    DrawSprite(sprite, 100, 0, 512, 384, 200, 200, 0, c.color, c.intensityMode, c.colorKeyed, c.intensity,
               0.5, 0.5);
    char what[96];
    std::snprintf(what, sizeof what, "mode %d keyed %d intensity %d texel %08X", c.intensityMode,
                  c.colorKeyed, c.intensity, c.texel);
    // The sprite covers x 412 to 611 and y 284 to 483, so the centre shows the blend and (20, 20)
    // must still show the bare background, with no tolerance.
    ExpectNear(At(512, 384), c.expected[0], c.expected[1], c.expected[2], 2, what);
    ExpectNear(At(20, 20), c.dest[0], c.dest[1], c.dest[2], 0, what);
  }
}

// A transparent sprite in front, a red one behind it drawn afterwards.
TEST_F(DisplayPixels, DepthRule) {
  // Red is missing wherever the unseen front sprite wrote its depth. Only the colour-keyed one
  // drops its alpha 0 texels and writes none, so red at 500 shows through it. The last row uses
  // that too: nothing in front hides the red there, yet at depth -1 it is out of range and not
  // drawn.
  const int32_t clear = AddSolid(0x00000000u);
  struct Case {
    uint8_t intensityMode, colorKeyed;
    int32_t intensity;
    int32_t frontDepth, backDepth;
    bool redVisible;
  } cases[] = {
      {1, 0, 255, 100, 500, false},  {1, 0, 0, 100, 500, false},    {1, 0, -255, 100, 500, false},
      {1, 0, -510, 100, 500, false}, {0, 0, 0, 100, 500, false},    {0, 1, 0, 100, 500, true},
      {0, 0, 0, 500, 100, true},     {1, 0, 255, 1000, 1000, true}, {0, 0, 0, 100, 1001, false},
      {0, 1, 0, 100, -1, false},
  };
  for (const Case& c : cases) {
    Background(ColorRGB(0, 0, 255));
    DrawSprite(clear, c.frontDepth, 0, 512, 384, 200, 200, 0, 0xFFFFFFFFu, c.intensityMode, c.colorKeyed,
               c.intensity, 0.5, 0.5);
    DrawSprite(white, c.backDepth, 0, 512, 384, 100, 100, 0, ColorRGB(255, 0, 0), 0, 0, 0, 0.5, 0.5);
    EXPECT_EQ(At(512, 384) == ColorRGB(255, 0, 0), c.redVisible)
        << int(c.intensityMode) << "/" << int(c.colorKeyed) << "/" << c.intensity << " at " << c.frontDepth
        << ", red at " << c.backDepth;
  }
}

TEST_F(DisplayPixels, NegativeSizesMirrorAndAngleTurnsCounterClockwise) {
  const int32_t quads = AddEntry({Quadrants(8)}, 8, 8, 8, 8);
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, white32 = 0xFFFFFFFFu;
  struct Case {
    double w, h, angle;
    uint32_t topLeft, topRight, bottomLeft, bottomRight;  // what the screen shows there
  } cases[] = {
      {400, 400, 0, red, green, blue, white32},    {-400, 400, 0, green, red, white32, blue},
      {400, -400, 0, blue, white32, red, green},   {-400, -400, 0, white32, blue, green, red},
      {400, 400, 100, green, white32, red, blue},  {400, 400, 200, white32, blue, green, red},
      {400, 400, -100, blue, red, white32, green}, {400, 400, 400, red, green, blue, white32},
  };
  for (const Case& c : cases) {
    Background(ColorRGB(0, 0, 0));
    DrawSprite(quads, 10, 0, 512, 384, c.w, c.h, c.angle, 0xFFFFFFFFu, 0, 0, 0, 0.5, 0.5);
    SCOPED_TRACE(testing::Message() << "w " << c.w << " h " << c.h << " angle " << c.angle);
    // Each sample lies 100 pixels from the centre, in the middle of a quadrant. Column 412 falls
    // between the centres of texels 1 and 2, both in the left half, so filtering mixes equal
    // colours and the values can be compared exactly.
    EXPECT_EQ(At(412, 284), c.topLeft);
    EXPECT_EQ(At(612, 284), c.topRight);
    EXPECT_EQ(At(412, 484), c.bottomLeft);
    EXPECT_EQ(At(612, 484), c.bottomRight);
  }
}

// The last texel column is met at its centre: stretched ten times, its colour ramps in over the
// last half texel only, and padding beyond the image never bleeds in.
TEST_F(DisplayPixels, TextureCoordinatesStopAtTheLastTexelCentre) {
  std::vector<uint32_t> edge(64 * 4, 0xFF000000u);
  for (int y = 0; y < 4; ++y) edge[static_cast<size_t>(y * 64 + 63)] = 0xFFFFFFFFu;
  const int32_t full = AddEntry({edge}, 64, 4, 64, 4);
  Background(ColorRGB(0, 0, 255));
  DrawSprite(full, 10, 0, 0, 0, 640, 40, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0);
  for (int i = 600; i < 640; ++i) {
    // Column 629 is at t = 62.46 and still black, column 630 at 62.56 is the first to brighten,
    // and column 639 at 63.45 reaches a grey of about 242. It never gets to 255, because the
    // stretch ends at the last centre.
    const double t = (i + 0.5) / 640.0 * 63.5;  // texel space; centres at k + 0.5
    const double grey = 255.0 * std::clamp(t - 62.5, 0.0, 1.0);
    EXPECT_NEAR(testgl::Red(At(i, 20)), grey, 3) << "column " << i;
  }

  std::vector<uint32_t> padded(64 * 4, 0xFFFF0000u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 60; ++x) padded[static_cast<size_t>(y * 64 + x)] = 0xFF00FF00u;
  }
  // Only 60 of the 64 columns are image. The coordinates end at 59.5, the centre of the last green
  // texel, where the red one beside it has no weight in the filter.
  const int32_t inner = AddEntry({padded}, 64, 4, 60, 4);
  DrawSprite(inner, 10, 0, 0, 100, 600, 40, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0);
  for (int i = 560; i < 600; ++i) EXPECT_EQ(At(i, 120), 0xFF00FF00u) << "column " << i;
  // The first column past the sprite still shows the blue background, so the sprite is no wider
  // than asked.
  EXPECT_EQ(At(600, 120), 0xFF0000FFu);
}

TEST_F(DisplayPixels, OutOfRangeIndexOrFrameDrawsEntryZeroFrameZero) {
  // SetUp has already put the white texture at entry 0; it must go so that red becomes the
  // fallback. The index in white now means the red entry, so this test clears the scene instead of
  // calling Background.
  textureTable.clear();
  AddSolid(0xFFFF0000u);
  AddEntry({{0xFF00FF00u}, {0xFF0000FFu}}, 1, 1, 1, 1);
  struct Case {
    int32_t index, frame;
    uint32_t expected;
  } cases[] = {{0, 0, 0xFFFF0000u},  {1, 0, 0xFF00FF00u}, {1, 1, 0xFF0000FFu},  {1, 2, 0xFF00FF00u},
               {1, -1, 0xFF00FF00u}, {2, 0, 0xFFFF0000u}, {-5, 1, 0xFFFF0000u}, {7, 1, 0xFFFF0000u}};
  for (const Case& c : cases) {
    ClearScene();
    DrawSprite(c.index, 10, c.frame, 512, 384, 64, 64, 0, 0xFFFFFFFFu, 0, 0, 0, 0.5, 0.5);
    EXPECT_EQ(At(512, 384), c.expected) << "index " << c.index << " frame " << c.frame;
  }
}

}  // namespace
