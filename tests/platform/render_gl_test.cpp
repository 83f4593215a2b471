#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gl_window.h"
#include "platform/render.h"

using plat::BlendMode;
using testgl::Pixel;
using testgl::Rect;

namespace {

constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;

class GlDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testgl::EnsureGlWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    Open(true);
  }
  void TearDown() override {
    if (dev) dev->Shutdown();
  }
  void Open(bool batching) {
    if (dev) dev->Shutdown();
    dev = plat::CreateGLDevice(batching);
    std::string why;
    ASSERT_TRUE(dev->Init(1024, 768, why)) << why;
    dev->BeginScene();
    dev->Clear(kBlue, 1.0f);
  }
  plat::TextureId Solid(uint32_t argb, int w = 1, int h = 1) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h), argb);
    int rw, rh;
    return dev->CreateTexture(w, h, px.data(), rw, rh);
  }
  std::unique_ptr<plat::RenderDevice> dev;
};

TEST_F(GlDevice, TextureZeroIsWhiteAndReadBackStartsTopLeft) {
  Rect(*dev, 0, BlendMode::Opaque, 1, 0, 0, 100, 50, 10, 0xFF1080C8u);
  EXPECT_EQ(Pixel(*dev, 0, 0), 0xFF1080C8u);
  EXPECT_EQ(Pixel(*dev, 99, 49), 0xFF1080C8u);
  EXPECT_EQ(Pixel(*dev, 99, 50), kBlue);
  EXPECT_EQ(Pixel(*dev, 1023, 767), kBlue);
  std::vector<uint32_t> out;
  EXPECT_FALSE(dev->ReadPixels(1020, 0, 8, 1, out));
  EXPECT_EQ(dev->Width(), 1024);
  EXPECT_EQ(dev->Height(), 768);
}

// A fully transparent black quad at depth 100, then opaque red at depth 500 over it: every family
// but the colour-keyed one has written depth for all its texels and hides the red.
TEST_F(GlDevice, EveryTexelWritesDepthExceptDroppedKeyedOnes) {
  struct Case {
    BlendMode mode;
    float factor;
    uint32_t expected;
  } cases[] = {
      {BlendMode::Additive, 1.0f, kBlue},    {BlendMode::Additive, 0.5f, kBlue},
      {BlendMode::Subtractive, 1.0f, kBlue}, {BlendMode::Subtractive, 0.25f, kBlue},
      {BlendMode::Translucent, 1.0f, kBlue}, {BlendMode::Translucent, 0.0f, kBlue},
      {BlendMode::Opaque, 1.0f, kBlack},     {BlendMode::ColorKeyed, 1.0f, kRed},
  };
  const plat::TextureId clear = Solid(0x00000000u);
  for (const Case& c : cases) {
    dev->Clear(kBlue, 1.0f);
    Rect(*dev, clear, c.mode, c.factor, 100, 100, 200, 200, 100);
    Rect(*dev, 0, BlendMode::Opaque, 1, 50, 50, 250, 250, 500, kRed);
    EXPECT_EQ(Pixel(*dev, 150, 150), c.expected) << "mode " << int(c.mode) << " f " << c.factor;
    EXPECT_EQ(Pixel(*dev, 60, 60), kRed);
  }
}

TEST_F(GlDevice, DepthOutsideZeroToThousandIsClipped) {
  struct Case {
    float depth;
    bool drawn;
  } cases[] = {{0, true},     {1, true},   {500, true},    {999, true},  {1000, true},
               {1001, false}, {-1, false}, {-0.5f, false}, {5000, false}};
  for (const Case& c : cases) {
    dev->Clear(kBlue, 1.0f);
    Rect(*dev, 0, BlendMode::Opaque, 1, 0, 0, 64, 64, c.depth, kGreen);
    EXPECT_EQ(Pixel(*dev, 32, 32), c.drawn ? kGreen : kBlue) << "depth " << c.depth;
  }
}

TEST_F(GlDevice, NearerHidesFartherAndEqualDepthLetsTheLaterThrough) {
  struct Case {
    float first, second;
    uint32_t expected;  // first is red, second green
  } cases[] = {{20, 10, kGreen}, {10, 20, kRed}, {300, 300, kGreen}, {1000, 1000, kGreen}};
  for (const Case& c : cases) {
    dev->Clear(kBlue, 1.0f);
    Rect(*dev, 0, BlendMode::Opaque, 1, 0, 0, 64, 64, c.first, kRed);
    Rect(*dev, 0, BlendMode::Opaque, 1, 0, 0, 64, 64, c.second, kGreen);
    EXPECT_EQ(Pixel(*dev, 32, 32), c.expected) << c.first << " then " << c.second;
  }
}

// A render target takes the whole virtual screen onto its own pixels, upright: what is drawn in
// the top-left quarter ends in the top-left quarter when the target is shown full screen.
TEST_F(GlDevice, RenderTargetMapsTheVirtualScreenUpright) {
  int rw = 0, rh = 0;
  const plat::TextureId layer = dev->CreateRenderTarget(256, 192, rw, rh);
  ASSERT_NE(layer, 0u);
  EXPECT_EQ(rw, 256);
  EXPECT_EQ(rh, 192);
  dev->SetRenderTarget(layer);
  dev->Clear(kBlack, 1.0f);
  Rect(*dev, 0, BlendMode::Opaque, 1, 0, 0, 512, 384, 0, kRed);
  // The layer's own depth buffer: the back buffer's depth does not reach in here.
  Rect(*dev, 0, BlendMode::Opaque, 1, 512, 384, 1024, 768, 1000, kGreen);
  dev->SetRenderTarget(0);
  dev->Clear(kBlue, 1.0f);
  Rect(*dev, layer, BlendMode::Opaque, 1, 0, 0, 1024, 768, 5);
  EXPECT_EQ(Pixel(*dev, 100, 100), kRed);
  EXPECT_EQ(Pixel(*dev, 900, 100), kBlack);
  EXPECT_EQ(Pixel(*dev, 100, 700), kBlack);
  EXPECT_EQ(Pixel(*dev, 900, 700), kGreen);
  dev->ReleaseTexture(layer);
}

TEST_F(GlDevice, ConsecutiveQuadsShareADrawCallUntilTextureOrEquationChanges) {
  // Small images share an atlas page; a big one has a GL texture of its own.
  const plat::TextureId a = Solid(0xFFFFFFFFu), b = Solid(0xFF808080u, 16, 16),
                        big = Solid(0xFF404040u, 300, 8);
  struct Quad {
    plat::TextureId tex;
    BlendMode mode;
  };
  struct Case {
    std::vector<Quad> quads;
    uint64_t drawCalls;
  } cases[] = {
      {{{a, BlendMode::Opaque}, {a, BlendMode::Opaque}, {a, BlendMode::Opaque}}, 1},
      // Factor and family ride in the vertices: only reverse subtraction needs other GL state.
      {{{a, BlendMode::Additive},
        {a, BlendMode::Translucent},
        {a, BlendMode::ColorKeyed},
        {a, BlendMode::Opaque}},
       1},
      {{{a, BlendMode::Additive}, {a, BlendMode::Subtractive}, {a, BlendMode::Additive}}, 3},
      {{{a, BlendMode::Opaque}, {b, BlendMode::Opaque}, {0, BlendMode::Opaque}, {a, BlendMode::Opaque}}, 1},
      {{{a, BlendMode::Opaque}, {big, BlendMode::Opaque}, {big, BlendMode::Opaque}, {a, BlendMode::Opaque}},
       3},
  };
  for (const Case& c : cases) {
    dev->ResetStats();
    float x = 0;
    for (const Quad& q : c.quads) {
      Rect(*dev, q.tex, q.mode, 0.5f, x, 0, x + 10, 10, 1);
      x += 10;
    }
    dev->EndScene();
    EXPECT_EQ(dev->Stats().quads, c.quads.size());
    EXPECT_EQ(dev->Stats().drawCalls, c.drawCalls);
  }
}

// Neighbours in the atlas never bleed in: magnified, and even sampled far outside its own
// coordinates, a texture shows only its own edge texels, as clamping to the edge would.
TEST_F(GlDevice, AtlasNeighboursStayOutOfSight) {
  const plat::TextureId red = Solid(kRed, 16, 16), green = Solid(kGreen, 16, 16), blue = Solid(kBlue, 16, 16);
  const plat::TextureId below = Solid(0xFFFFFF00u, 64, 64);
  ASSERT_NE(blue, 0u);
  ASSERT_NE(below, 0u);
  dev->Clear(kBlack, 1.0f);
  const plat::Vertex v[4] = {{100, 100, 1, 0xFFFFFFFFu, -1, -1},
                             {420, 100, 1, 0xFFFFFFFFu, 2, -1},
                             {100, 420, 1, 0xFFFFFFFFu, -1, 2},
                             {420, 420, 1, 0xFFFFFFFFu, 2, 2}};
  dev->DrawQuad(green, BlendMode::Opaque, 1, v);
  Rect(*dev, red, BlendMode::Opaque, 1, 500, 100, 820, 420, 1);
  std::vector<uint32_t> px;
  ASSERT_TRUE(dev->ReadPixels(100, 100, 320, 320, px));
  size_t off = 0;
  for (uint32_t p : px) off += p != kGreen;
  EXPECT_EQ(off, 0u);
  ASSERT_TRUE(dev->ReadPixels(500, 100, 320, 320, px));
  off = 0;
  for (uint32_t p : px) off += p != kRed;
  EXPECT_EQ(off, 0u);
}

// Frames cut straight out of a strip (rows of the strip's width): each texture holds its own
// columns only, on an atlas page and as a texture of its own.
TEST_F(GlDevice, FramesTakenFromAStripWithItsRowLengthHoldTheirOwnColumns) {
  for (int side : {16, 300}) {
    SCOPED_TRACE(side);
    const uint32_t colours[3] = {kRed, kGreen, 0xFFFFFF00u};
    std::vector<uint32_t> strip(static_cast<size_t>(3 * side * side));
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < 3 * side; ++x) strip[static_cast<size_t>(y * 3 * side + x)] = colours[x / side];
    plat::TextureId frames[3];
    for (int k = 0; k < 3; ++k) {
      int rw = 0, rh = 0;
      frames[k] = dev->CreateTexture(side, side, strip.data() + k * side, rw, rh, 3 * side);
      ASSERT_NE(frames[k], 0u);
      EXPECT_EQ(rw, side);
    }
    dev->Clear(kBlack, 1.0f);
    for (int k = 0; k < 3; ++k) {
      const float x0 = 20.0f + 330.0f * k;
      Rect(*dev, frames[k], BlendMode::Opaque, 1, x0, 20, x0 + 300, 320, 1);
    }
    for (int k = 0; k < 3; ++k) {
      std::vector<uint32_t> px;
      ASSERT_TRUE(dev->ReadPixels(20 + 330 * k, 20, 300, 300, px));
      size_t off = 0;
      for (uint32_t p : px) off += p != colours[k];
      EXPECT_EQ(off, 0u) << "frame " << k;
    }
    // A row length below the width is refused.
    int rw = 0, rh = 0;
    EXPECT_EQ(dev->CreateTexture(side, side, strip.data(), rw, rh, side - 1), 0u);
  }
}

// The same scene with a draw call per quad and with batches: identical pixels.
std::vector<uint32_t> DrawMixedScene(plat::RenderDevice& d, uint64_t& drawCalls) {
  std::vector<uint32_t> gradient(16 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint32_t a = static_cast<uint32_t>(x * 17), r = static_cast<uint32_t>(y * 16);
      gradient[static_cast<size_t>(y * 16 + x)] = (a << 24) | (r << 16) | (0x40u << 8) | (255u - r);
    }
  }
  std::vector<uint32_t> keyed(8 * 8, 0xFFE0C020u);
  for (int i = 0; i < 8; ++i) keyed[static_cast<size_t>(i * 8 + i)] = 0;
  int rw, rh;
  const plat::TextureId tex[3] = {d.CreateTexture(16, 16, gradient.data(), rw, rh),
                                  d.CreateTexture(8, 8, keyed.data(), rw, rh), 0};
  const plat::TextureId layer = d.CreateRenderTarget(128, 128, rw, rh);
  const BlendMode modes[5] = {BlendMode::Additive, BlendMode::Subtractive, BlendMode::Translucent,
                              BlendMode::ColorKeyed, BlendMode::Opaque};
  d.ResetStats();
  d.BeginScene();
  d.Clear(0xFF203040u, 1.0f);
  for (int i = 0; i < 240; ++i) {
    if (i == 120) {
      // Into the layer and back in the middle of a run of equal state.
      d.SetRenderTarget(layer);
      d.Clear(0x00000000u, 1.0f);
      for (int k = 0; k < 6; ++k) {
        Rect(d, tex[0], modes[k % 5], 0.8f, k * 150.0f, k * 100.0f, k * 150.0f + 400, k * 100.0f + 300,
             50.0f * k);
      }
      d.SetRenderTarget(0);
      Rect(d, layer, BlendMode::Additive, 1.0f, 600, 400, 1000, 760, 3);
    }
    const float x = static_cast<float>((i * 97) % 900), y = static_cast<float>((i * 61) % 650);
    const float w = 40.0f + static_cast<float>((i * 13) % 120),
                h = 30.0f + static_cast<float>((i * 29) % 100);
    const uint32_t color = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFFu);
    Rect(d, tex[(i / 3) % 3], modes[(i / 2) % 5], static_cast<float>((i * 37) % 256) / 255.0f, x, y, x + w,
         y + h, static_cast<float>((i * 53) % 1000), color);
  }
  d.EndScene();
  drawCalls = d.Stats().drawCalls;
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(d.ReadPixels(0, 0, 1024, 768, pixels));
  for (plat::TextureId t : tex) d.ReleaseTexture(t);
  d.ReleaseTexture(layer);
  return pixels;
}

TEST_F(GlDevice, BatchedPictureEqualsOneDrawPerQuad) {
  uint64_t batchedCalls = 0, singleCalls = 0;
  const std::vector<uint32_t> batched = DrawMixedScene(*dev, batchedCalls);
  Open(false);
  const std::vector<uint32_t> single = DrawMixedScene(*dev, singleCalls);
  ASSERT_EQ(batched.size(), single.size());
  size_t differing = 0;
  for (size_t i = 0; i < batched.size(); ++i) differing += batched[i] != single[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(singleCalls, 247u);
  EXPECT_LT(batchedCalls, singleCalls);
  // The scene is not trivial: something of every kind reached the screen.
  size_t distinct = 0;
  for (size_t i = 1; i < batched.size(); ++i) distinct += batched[i] != batched[i - 1];
  EXPECT_GT(distinct, 1000u);
}

// Frame after frame the vertices fill one stream buffer, then the next from its start, and so
// round: every frame still shows exactly what it drew, across the switches.
TEST_F(GlDevice, FramesStayRightWhileTheVertexStreamGoesRoundItsBuffers) {
  const plat::TextureId red = Solid(kRed), green = Solid(kGreen);
  // 4,000 quads of 36-byte corners a frame: 30 frames go round two 2 MB buffers five times.
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    dev->BeginScene();
    dev->Clear(kBlack, 1.0f);
    const int shift = frame % 7;
    for (int q = 0; q < 4000; ++q) {
      const float x = static_cast<float>((q % 100) * 10 + shift), y = static_cast<float>((q / 100) * 10);
      Rect(*dev, (q + frame) % 2 ? red : green, BlendMode::Opaque, 1, x, y, x + 4, y + 4, 1);
    }
    dev->EndScene();
    for (int q : {0, 1, 2345, 3999}) {
      const int x = (q % 100) * 10 + shift + 2, y = (q / 100) * 10 + 2;
      EXPECT_EQ(Pixel(*dev, x, y), (q + frame) % 2 ? kRed : kGreen) << "quad " << q;
      EXPECT_EQ(Pixel(*dev, x + 5, y), kBlack) << "beside quad " << q;
    }
    dev->Present();
  }
}

}  // namespace

// A rectangle clear reaches only its own pixels, on a render target (stored upside down) as on
// the back buffer, and quads drawn before it are not clipped by it.
TEST_F(GlDevice, ClearRectClearsOnlyItsPixels) {
  int rw = 0, rh = 0;
  const plat::TextureId layer = dev->CreateRenderTarget(256, 192, rw, rh);
  ASSERT_NE(layer, 0u);
  dev->SetRenderTarget(layer);
  dev->Clear(kBlack, 1.0f);
  Rect(*dev, 0, BlendMode::Opaque, 1, 0, 0, 1024, 768, 10, kRed);
  dev->ClearRect(128, 0, 128, 48, kGreen, 1.0f);  // right half of the top quarter
  dev->SetRenderTarget(0);
  dev->Clear(kBlue, 1.0f);
  Rect(*dev, layer, BlendMode::Opaque, 1, 0, 0, 1024, 768, 5);
  EXPECT_EQ(Pixel(*dev, 100, 100), kRed);
  EXPECT_EQ(Pixel(*dev, 900, 100), kGreen);
  EXPECT_EQ(Pixel(*dev, 900, 300), kRed);
  EXPECT_EQ(Pixel(*dev, 100, 700), kRed);

  dev->ClearRect(0, 700, 10, 10, kGreen, 1.0f);
  EXPECT_EQ(Pixel(*dev, 5, 705), kGreen);
  EXPECT_EQ(Pixel(*dev, 5, 695), kRed);
  EXPECT_EQ(Pixel(*dev, 15, 705), kRed);
  dev->ReleaseTexture(layer);
}
