/*
 * Checks how text becomes sprites: which glyph frame a character maps to, where each cell lands,
 * which blend mode the intensity gives, and that the frame rate shown in the running game uses the
 * same glyphs. The fixture listens to DrawSprite calls through drawSpriteHook; one test also puts
 * a recording device behind them to see the resulting quads. The last test runs the game through
 * RunSim and reads its draw logs and state file instead.
 */
#include "graphics/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "graphics/display.h"
#include "graphics/textures.h"
#include "base/text.h"
#include "support/sim_runner.h"

namespace {

// Upper case gives -1 here because DrawFontText does the folding. The zero character has to be
// refused explicitly by any lookup that, like strchr, would find the terminator of the map. Bytes
// such as \xE4 are negative where char is signed, so they must not be used as an index
// unconverted.
TEST(GlyphIndex, PositionsInTheGlyphMap) {
  const struct {
    char c;
    int32_t index;
  } cases[] = {{'a', 0},  {'z', 25}, {'0', 26}, {'9', 35},  {':', 36}, {',', 37},    {'.', 38},   {'@', 39},
               {'*', 40}, {'#', 41}, {'(', 42}, {')', 43},  {'~', 44}, {'"', 45},    {'-', 46},   {'/', 47},
               {'%', 48}, {'A', -1}, {' ', -1}, {'\0', -1}, {'!', -1}, {'\xE4', -1}, {'\xDF', -1}};
  for (const auto& c : cases) EXPECT_EQ(GlyphIndex(c.c), c.index) << "char " << static_cast<int>(c.c);
  EXPECT_EQ(std::string(glyphMap).size(), 49u);
}

class FontTest : public testing::Test {
 protected:
  void SetUp() override {
    // The hook holds this, so TearDown has to remove it before the fixture is destroyed.
    drawSpriteHook = [this](const DrawSpriteCall& c) { calls.push_back(c); };
  }
  void TearDown() override {
    drawSpriteHook = nullptr;
    // A test may have pointed renderDevice at a device on its own stack, which is already gone by
    // now; the pointer must not reach the next test.
    renderDevice = nullptr;
    textureTable.clear();
  }
  std::vector<DrawSpriteCall> calls;
};

struct Glyph {
  int32_t frame;
  double x;
};

// A character without a glyph makes no draw call but still takes its cell. In "abcde fgh" the f is
// character 6, so it is drawn at 100 + 6 * 20 = 220. W1252 matters for the same reason: the umlaut
// has to be one byte to leave a gap of one cell.
TEST_F(FontTest, GlyphsAndCells) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Glyph> glyphs;  // x, y = 100, 40, glyph size 20
  } cases[] = {
      {"space keeps its cell",
       "abcde fgh",
       {{0, 100}, {1, 120}, {2, 140}, {3, 160}, {4, 180}, {5, 220}, {6, 240}, {7, 260}}},
      {"upper case folds", "ABC", {{0, 100}, {1, 120}, {2, 140}}},
      {"lower case", "abc", {{0, 100}, {1, 120}, {2, 140}}},
      {"umlaut leaves a gap", W1252("zäb"), {{25, 100}, {1, 140}}},
      {"empty", "", {}},
      {"digits and signs", "9:%\"", {{35, 100}, {36, 120}, {48, 140}, {45, 160}}},
      {"only A to Z fold", W1252("Ä1"), {{27, 120}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    DrawFontText(c.text, 100, 40, 0xFF66CCFFu, 0, 7, 12, 20);
    // This must stop the test on a mismatch, as the loop indexes both lists by the same i.
    ASSERT_EQ(calls.size(), c.glyphs.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      const DrawSpriteCall& d = calls[i];
      EXPECT_EQ(d.frame, c.glyphs[i].frame);
      EXPECT_EQ(d.x, c.glyphs[i].x);
      EXPECT_EQ(d.y, 40);
      EXPECT_EQ(d.width, 20);
      EXPECT_EQ(d.height, 20);
      EXPECT_EQ(d.angle, 0);
      EXPECT_EQ(d.pivotX, 0);
      EXPECT_EQ(d.pivotY, 0);
      EXPECT_EQ(d.textureIndex, 12);
      EXPECT_EQ(d.depth, 7);
      EXPECT_EQ(d.color, 0xFF66CCFFu);
    }
  }
}

TEST_F(FontTest, IntensityChoosesTheBlendMode) {
  // On a device: additive above 0, colour-keyed (not invisible) at 0 and below.
  plat::RecordingDevice device;
  device.keepQuads = true;
  renderDevice = &device;
  texture font;
  font.frameCount = 49;
  font.imageWidth = font.imageHeight = font.texWidth = font.texHeight = 16;
  // Every glyph needs a texture id of its own, or the checks below could not tell which frame was
  // drawn.
  for (int i = 0; i < 49; ++i) {
    int w, h;
    font.frames.push_back(device.CreateTexture(16, 16, nullptr, w, h));
  }
  // The font sits at entry 1 because DrawSprite falls back to entry 0 for a bad index, which would
  // hide a wrong index.
  textureTable = {texture{}, font};
  const struct {
    int32_t intensity;
    plat::BlendMode mode;
    float factor;
  } cases[] = {{200, plat::BlendMode::Additive, 200 / 255.0f},
               {255, plat::BlendMode::Additive, 1.0f},
               {0, plat::BlendMode::ColorKeyed, 1.0f},
               {-1, plat::BlendMode::ColorKeyed, 1.0f},
               {-300, plat::BlendMode::ColorKeyed, 1.0f}};
  // Handed straight to DrawSprite in intensity mode, 0 would add nothing, -1 would subtract and
  // -300 would be translucent, so the text code has to switch to colour keying itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intensity);
    device.quads.clear();
    DrawFontText("b-", 0, 0, 0xFFFFFFFFu, c.intensity, 3, 1, 16);
    ASSERT_EQ(device.quads.size(), 2u);
    EXPECT_EQ(device.quads[0].texture, font.frames[1]);
    EXPECT_EQ(device.quads[1].texture, font.frames[46]);
    EXPECT_EQ(device.quads[0].mode, c.mode);
    if (c.mode == plat::BlendMode::Additive) {
      EXPECT_FLOAT_EQ(device.quads[0].factor, c.factor);
    }
    // The second cell starts one glyph to the right, top-left pivot.
    EXPECT_FLOAT_EQ(device.quads[1].v[0].x, 16.0f);
    EXPECT_FLOAT_EQ(device.quads[1].v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(device.quads[1].v[3].x, 32.0f);
    EXPECT_FLOAT_EQ(device.quads[1].v[3].y, 16.0f);
    EXPECT_FLOAT_EQ(device.quads[1].v[0].z, 3.0f);
  }
}

TEST(FontInGame, TypingFShowsTheFrameRateGlyphs) {
  if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/Bitmaps.gfx")) {
    GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  }
  std::string dir = MakeTempFolder("simfps");
  CopyGameFolder(dir);
  // Character 102 is f, typed in frame 2. Frame 1 is logged as well, to show that the digits are
  // absent before the key.
  WriteFile(dir + "f.script", "2 char 102\n");
  SimResult r = RunSim({"--program-folder", dir, "--null-device", "--frames", "2", "--script",
                        dir + "f.script", "--draw-log", "1:" + dir + "draw1.json", "--draw-log",
                        "2:" + dir + "draw2.json", "--state", "2:" + dir + "state.json"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  Json state = ReadState(dir + "state.json");
  const std::string value = std::to_string(state["frameRateValue"].i());
  auto glyphs = [](const std::vector<Json>& draws) {
    std::vector<Json> out;
    for (const Json& d : draws)
      if (d["texture"].str == "font.bmp" && d["depth"].i() == 10 && d["y"].d() == 0) out.push_back(d);
    return out;
  };
  EXPECT_TRUE(glyphs(ParseJsonLines(ReadFile(dir + "draw1.json"))).empty());
  std::vector<Json> shown = glyphs(ParseJsonLines(ReadFile(dir + "draw2.json")));
  // The digits must match the value in the state of the same frame: 60 would be frames 32 and 26
  // at x 0 and 20.
  ASSERT_EQ(shown.size(), value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    EXPECT_EQ(shown[i]["frame"].i(), GlyphIndex(value[i]));
    EXPECT_EQ(shown[i]["x"].d(), 20.0 * static_cast<double>(i));
    EXPECT_EQ(shown[i]["width"].d(), 20);
    EXPECT_EQ(shown[i]["colorKeyed"].i(), 1);
  }
}

}  // namespace
