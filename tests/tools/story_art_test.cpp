// The generated story pictures as the game shows them: the labels of every briefing sit on the
// dark plates their pictures provide, and the end text stays readable over the end
// picture, which is more than a dark backdrop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini.h"
#include "base/text.h"
#include "platform/image.h"
#include "support/sim_runner.h"

namespace {

const std::string kGame = std::string(SKORVANE_GAME_DIR) + "/";

plat::Image Decode(const std::string& path) {
  std::string bytes = ReadFile(path);
  plat::Image img;
  std::string error;
  EXPECT_TRUE(plat::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), img, error))
      << path << ": " << error;
  return img;
}

// Mean luminance (0..255) of the rectangle, clipped to the picture.
double MeanLuma(const plat::Image& img, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      uint32_t p = img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
      sum += 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255);
      ++n;
    }
  return n ? sum / n : 0;
}

TEST(StoryArt, BriefingLabelsSitOnDarkPlates) {
  IniFile gfx;
  gfx.Load(kGame + "Level/Bitmaps.gfx");
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    IniFile level;
    level.Load(kGame + "Level/level" + std::to_string(k) + ".lvl");
    const int img = level.ReadInteger("Brief", "Img", -1);
    ASSERT_GE(img, 0);
    plat::Image pic = Decode(kGame + "Gfx/" + gfx.ReadString("Gfx", std::to_string(img) + "Bmp", ""));
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 480);
    const double whole = MeanLuma(pic, 0, 0, 640, 480);
    int labels = 0;
    for (;; ++labels) {
      const std::string key = std::to_string(labels);
      std::string text = level.ReadString("Brief", key + "Text", "");
      if (text.empty()) break;
      const int x = level.ReadInteger("Brief", key + "PosX", 0),
                y = level.ReadInteger("Brief", key + "PosY", 0);
      // the game writes the text from 6 right of the marker, 10 units a glyph, 5 above it
      const double plate = MeanLuma(pic, x + 6, y - 5, x + 6 + 10 * int(text.size()), y + 5);
      EXPECT_LT(plate, 30) << text;
      EXPECT_LT(plate, whole * 0.6) << text;
    }
    EXPECT_EQ(labels, 3);
  }
}

TEST(StoryArt, EndTextStaysReadableOverAPictureWithLightInIt) {
  plat::Image pic = Decode(kGame + "Data/end.jpg");
  ASSERT_EQ(pic.width, 1024);
  ASSERT_EQ(pic.height, 768);
  std::vector<std::string> lines = SplitLines(ReadFile(kGame + "Data/end.end"));
  ASSERT_FALSE(lines.empty());
  const int n = int(lines.size());
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    const int len = int(lines[size_t(i)].size());
    if (len == 0) continue;
    const int y = 20 * i - 10 * n + 384;
    worst = std::max(worst, MeanLuma(pic, 512 - 10 * len, y, 512 + 10 * len, y + 20));
  }
  EXPECT_LT(worst, 45);
  // the picture itself is lit somewhere: a sunrise, a planet, not a black screen
  double brightest = 0;
  for (int y = 0; y < 768; y += 32)
    for (int x = 0; x < 1024; x += 32) brightest = std::max(brightest, MeanLuma(pic, x, y, x + 32, y + 32));
  EXPECT_GT(brightest, 100);
}

}  // namespace
