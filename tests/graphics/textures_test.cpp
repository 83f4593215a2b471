/*
 * Exercises texture loading by writing small BMP and JPEG files to a temporary folder, loading
 * them, and checking the texture table, the pixels handed to a recording device and the lines of
 * the log. The fixture gives a test a new log, a new device and an empty table, and puts the
 * changed globals back afterwards, because the loader works on globals. A derived fixture adds a
 * folder of fixed textures for loads of the whole table, decoding begun early and loads that stop
 * on a failure. Further tests run the game through RunSim and read its log and state file, and the
 * last ones call the image decoder and scaler directly.
 */
#include "graphics/textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/config.h"
#include "base/ini.h"
#include "base/log.h"
#include "base/paths.h"
#include "graphics/display.h"
#include "platform/image.h"
#include "support/sim_runner.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fs = std::filesystem;

namespace {

// A 24-bit bottom-up BMP, written byte by byte.
std::string BmpBytes(int w, int h, const std::vector<uint32_t>& argb) {
  // BMP rows are padded to a multiple of four bytes: w = 3 needs 9 bytes and gets (9 + 3) / 4 * 4
  // = 12. The padding stays zero from the string's fill.
  int rowBytes = (w * 3 + 3) / 4 * 4;
  // 54 is the 14-byte file header plus the 40-byte info header; the pixels follow directly.
  uint32_t dataSize = static_cast<uint32_t>(rowBytes * h), fileSize = 54 + dataSize;
  std::string b(fileSize, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    // Little-endian whatever the host's byte order, as the format asks.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, fileSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  // One plane and 24 bits a pixel. Both fields are 16 bits wide, but the values fit the low byte.
  // The compression field at 30 stays zero, which means uncompressed.
  b[26] = 1;
  b[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < h; ++y) {
    // Row 0 of argb is the top of the picture and goes last in the file: with h = 2 it lands at 54
    // + rowBytes, and row 1 at 54.
    size_t row = 54 + static_cast<size_t>(h - 1 - y) * rowBytes;
    for (int x = 0; x < w; ++x) {
      uint32_t p = argb[static_cast<size_t>(y) * w + x];
      // Stored as blue, green, red. Alpha is dropped, so a value in argb only survives a round
      // trip if the decoder's alpha matches it; the tests use opaque colours.
      b[row + x * 3 + 0] = static_cast<char>(p);
      b[row + x * 3 + 1] = static_cast<char>(p >> 8);
      b[row + x * 3 + 2] = static_cast<char>(p >> 16);
    }
  }
  return b;
}

// Makes the parent folders first, so callers can name paths such as Data/x.bmp in an empty folder.
// An existing file is replaced, and the temporary stream closes at the end of its statement, so
// the file can be read as soon as this returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void WriteBmp(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
  WriteBytes(path, BmpBytes(w, h, argb));
}

// A strip whose frame i is filled with the colour 0xFF000000 | (i + 1) * 0x101010.
std::vector<uint32_t> Strip(int w, int h, int frames) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  // The frame comes from the column by integer division: with w = 200 and 4 frames, column 49
  // gives 196 / 200 = 0 and column 50 gives 1, so column 50 starts the colour 0xFF202020.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<size_t>(y) * w + x] = 0xFF000000u | (x * frames / w + 1) * 0x101010u;
  return px;
}

// Fills the whole picture with one colour, so that lossy compression changes it little. Returns
// void because ASSERT_TRUE needs that; a failed write leaves this function but not the calling
// test.
void WriteJpeg(const std::string& path, int w, int h, uint32_t argb) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = static_cast<uint8_t>(argb >> 16), rgb[i + 1] = static_cast<uint8_t>(argb >> 8);
    rgb[i + 2] = static_cast<uint8_t>(argb);
  }
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 95));
}

// A file that cannot be opened reads as an empty string, so callers see missing content rather
// than an error.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Keeps the pixels of every texture, and can round sizes up to powers of two as some devices do.
class CaptureDevice : public plat::RecordingDevice {
 public:
  using RecordingDevice::RecordingDevice;
  // Off by default, so the reported size is then whatever the base class reports. Set it before a
  // load for it to have an effect.
  bool powerOfTwo = false;
  std::map<plat::TextureId, std::vector<uint32_t>> pixels;
  plat::TextureId CreateTexture(int w, int h, const uint32_t* px, int& realW, int& realH,
                                int stride = 0) override {
    plat::TextureId id = RecordingDevice::CreateTexture(w, h, px, realW, realH, stride);
    // Only the size reported back grows; the base class has already been given the asked size. n &
    // (n - 1) is zero for a power of two, so 50 counts up to 64.
    if (powerOfTwo) {
      while (realW & (realW - 1)) ++realW;
      while (realH & (realH - 1)) ++realH;
    }
    std::vector<uint32_t>& kept = pixels[id];
    // Emptied first, so an id that comes back a second time holds just its latest pixels.
    kept.clear();
    if (px) {
      // The stride counts pixels, not bytes, and 0 means tightly packed rows. With a larger stride
      // only the first w pixels of a row are kept, so a frame cut out of a wider picture is stored
      // without its neighbours.
      const size_t rowStep = static_cast<size_t>(stride != 0 ? stride : w);
      for (int y = 0; y < h; ++y) kept.insert(kept.end(), px + y * rowStep, px + y * rowStep + w);
    }
    return id;
  }
};

class TexturesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("textures");
    ASSERT_TRUE(LogCreate(dir));
    // Saved before a test changes them; TearDown writes them back so that no setting leaks into
    // the next test.
    savedConfig = gameConfig;
    savedData = dataFolder;
    device = std::make_unique<CaptureDevice>(4096);
    // renderDevice only borrows the pointer, and the unique_ptr owns the device. A test that swaps
    // the device has to set both.
    renderDevice = device.get();
    textureTable.clear();
    FixedTextureBase = 0;
  }
  void TearDown() override {
    // Cleared here because the fixture's device is destroyed after TearDown, and the global must
    // not outlive it.
    renderDevice = nullptr;
    textureTable.clear();
    FixedTextureBase = 0;
    gameConfig = savedConfig;
    dataFolder = savedData;
  }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::string text = ReadAll(dir + "skorvane.log"), line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
      // The log ends its lines with CR LF and getline removes only the LF, so the CR is dropped to
      // let lines compare with plain text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // Joined to file names by plain concatenation, so it has to end with a separator.
  std::string dir;
  tgameconfig savedConfig;
  std::string savedData;
  std::unique_ptr<CaptureDevice> device;
};

TEST_F(TexturesTest, StripOfFourFramesGivesFourPicturesWithTheirOwnColumns) {
  WriteBmp(dir + "strip.bmp", 200, 50, Strip(200, 50, 4));
  device->powerOfTwo = true;
  // Loads into entry 2 of an empty table, which must grow to three entries to hold it.
  ASSERT_TRUE(LoadTexture(dir + "strip.bmp", 0, 2, 4, 0));
  ASSERT_EQ(textureTable.size(), 3u);
  EXPECT_EQ(textureTable[0].frames.size(), 0u);  // grown entries stay empty
  const texture& t = textureTable[2];
  EXPECT_EQ(t.frameCount, 4);
  ASSERT_EQ(t.frames.size(), 4u);
  EXPECT_EQ(t.imageWidth, 50);
  EXPECT_EQ(t.imageHeight, 50);
  // The real size of the created texture, not the picture's.
  EXPECT_EQ(t.texWidth, 64);
  EXPECT_EQ(t.texHeight, 64);
  EXPECT_EQ(t.file, dir + "strip.bmp");
  for (int i = 0; i < 4; ++i) {
    const std::vector<uint32_t>& px = device->pixels[t.frames[static_cast<size_t>(i)]];
    // 50 * 50 pixels: the device is handed the frame at its picture size, even though it reports a
    // 64 x 64 texture.
    ASSERT_EQ(px.size(), 2500u);
    uint32_t want = 0xFF000000u | (i + 1) * 0x101010u;
    for (uint32_t p : px) ASSERT_EQ(p, want) << "frame " << i;
  }
  EXPECT_EQ(LogLines().back(), "Textur " + dir + "strip.bmp geladen.");
}

// One row of the size table: the strip, the settings and the device limit come first, then the
// expected frame count and the expected size of one frame, not of the strip.
struct SizeCase {
  const char* name;
  int W, H, requested;
  double scale;
  uint8_t noanim, levelBitmap;
  int maxSize;
  int frameCount, imageW, imageH;
};

// A frame is W / requested wide, then scaled, rounded and cut to the device limit: 200 / 4 * 0.5 =
// 25. Halves go to the even neighbour, so 37.5 gives 38 but 62.5 gives 62. noanim reduces a level
// bitmap to one frame and leaves a fixed texture whole.
TEST_F(TexturesTest, SizesFramesAndNoanimFollowTheRules) {
  const SizeCase cases[] = {
      {"texRes 1", 200, 50, 4, 1.0, 0, 0, 4096, 4, 50, 50},
      {"texRes 2", 200, 50, 4, 0.5, 0, 0, 4096, 4, 25, 25},
      {"noanim level bitmap", 400, 50, 8, 1.0, 1, 1, 4096, 1, 50, 50},
      {"noanim fixed texture", 400, 50, 8, 1.0, 1, 0, 4096, 8, 50, 50},
      {"level bitmap without noanim", 400, 50, 8, 1.0, 0, 1, 4096, 8, 50, 50},
      {"wider than the device", 300, 40, 1, 1.0, 0, 0, 64, 1, 64, 40},
      {"both cut", 300, 200, 1, 1.0, 0, 0, 64, 1, 64, 64},
      {"37.5 rounds to 38", 150, 10, 4, 1.0, 0, 0, 4096, 4, 38, 10},
      {"62.5 rounds to 62", 250, 10, 4, 1.0, 0, 0, 4096, 4, 62, 10},
      {"12.5 rounds to 12", 100, 25, 4, 0.5, 0, 0, 4096, 4, 12, 12},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit is a constructor argument, so a case needs its own device. The assignment destroys
    // the previous one, and renderDevice must follow at once.
    device = std::make_unique<CaptureDevice>(c.maxSize);
    renderDevice = device.get();
    gameConfig.textureScale = c.scale;
    gameConfig.noanim = c.noanim;
    WriteBmp(dir + "img.bmp", c.W, c.H, Strip(c.W, c.H, c.requested));
    ASSERT_TRUE(LoadTexture(dir + "img.bmp", 0, 0, c.requested, c.levelBitmap));
    const texture& t = textureTable[0];
    EXPECT_EQ(t.frameCount, c.frameCount);
    // The list keeps the requested length even when noanim loads fewer frames. The rest hold id 0,
    // so a frame number stays a valid index.
    EXPECT_EQ(t.frames.size(), static_cast<size_t>(c.requested));
    EXPECT_EQ(t.imageWidth, c.imageW);
    EXPECT_EQ(t.imageHeight, c.imageH);
    EXPECT_EQ(t.texWidth, c.imageW);
    EXPECT_EQ(t.texHeight, c.imageH);
    // Counts what the device really holds, so a texture created for a skipped frame would show up
    // here.
    EXPECT_EQ(device->liveTextures, c.frameCount);
    for (size_t i = 0; i < t.frames.size(); ++i)
      EXPECT_EQ(t.frames[i] != 0, static_cast<int>(i) < c.frameCount);
  }
}

// Only frame 0 of the eight is loaded, and the others have id 0. The recorded quad must carry
// frame 0's texture instead of 0.
TEST_F(TexturesTest, NoanimLevelBitmapDrawsFrameZeroForAnEmptyFrame) {
  gameConfig.noanim = 1;
  WriteBmp(dir + "anim.bmp", 80, 10, Strip(80, 10, 8));
  ASSERT_TRUE(LoadTexture(dir + "anim.bmp", 0, 0, 8, 1));
  // Has to be on before the draw, since the check below reads the recorded quads.
  device->keepQuads = true;
  DrawSprite(0, 0, 5, 0, 0, 10, 10, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0);
  ASSERT_EQ(device->quads.size(), 1u);
  EXPECT_EQ(device->quads[0].texture, textureTable[0].frames[0]);
}

TEST_F(TexturesTest, DownscaledFrameAveragesItsOwnColumnsOnly) {
  // Frame 0 alternates black and white columns; frame 1 is solid red and must not bleed in.
  std::vector<uint32_t> px(8 * 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x)
      px[static_cast<size_t>(y) * 8 + x] = x < 4 ? (x % 2 ? 0xFFFFFFFFu : 0xFF000000u) : 0xFFFF0000u;
  WriteBmp(dir + "half.bmp", 8, 2, px);
  gameConfig.textureScale = 0.5;
  ASSERT_TRUE(LoadTexture(dir + "half.bmp", 0, 0, 2, 0));
  const std::vector<uint32_t>& f0 = device->pixels[textureTable[0].frames[0]];
  const std::vector<uint32_t>& f1 = device->pixels[textureTable[0].frames[1]];
  // A 4 x 2 frame at half scale is 2 x 1, so two pixels. Each averages a 2 x 2 block of two black
  // and two white pixels: 510 / 4 = 127.5, which rounds to 0x80.
  ASSERT_EQ(f0.size(), 2u);
  EXPECT_EQ(f0[0], 0xFF808080u);
  EXPECT_EQ(f0[1], 0xFF808080u);
  EXPECT_EQ(f1[0], 0xFFFF0000u);
  EXPECT_EQ(f1[1], 0xFFFF0000u);
}

TEST_F(TexturesTest, ColourKeyComparesInTheTextureFormat) {
  // A1R5G5B5 (25, the 16-bit format) keeps the top five bits of each colour: every pixel whose
  // 16-bit value is the key's is keyed out. A8R8G8B8 (21) compares all 32 bits.
  const uint32_t magenta = ColorARGB(255, 0, 255, 255), black = ColorARGB(0, 0, 0, 255),
                 green = ColorARGB(0, 255, 0, 255);
  // The cases sit on both sides of a five-bit step: 248 >> 3 and 255 >> 3 are both 31 while 247 >>
  // 3 is 30, and 7 >> 3 is 0 while 8 >> 3 is 1.
  struct KeyCase {
    int32_t format;
    uint32_t key, pixel;
    bool keyed;
  } cases[] = {
      {25, magenta, magenta, true},
      {25, magenta, ColorARGB(254, 3, 250, 255), true},
      {25, magenta, ColorARGB(248, 7, 248, 255), true},
      {25, magenta, ColorARGB(247, 0, 255, 255), false},
      {25, magenta, ColorARGB(255, 8, 255, 255), false},
      {25, black, ColorARGB(7, 7, 7, 255), true},
      {25, black, ColorARGB(0, 0, 8, 255), false},
      {25, green, ColorARGB(5, 250, 2, 255), true},
      {25, green, ColorARGB(0, 247, 0, 255), false},
      {21, magenta, magenta, true},
      {21, magenta, ColorARGB(254, 0, 255, 255), false},
      {21, black, ColorARGB(0, 0, 1, 255), false},
      {21, green, green, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.key) + " " + std::to_string(c.pixel));
    gameConfig.textureFormat = c.format;
    // The middle pixel matches none of the keys and must come through unchanged; the last is the
    // key itself and must turn into 0 in either format.
    const std::vector<uint32_t> px = {c.pixel, 0xFF123456u, c.key};
    WriteBmp(dir + "key.bmp", 3, 1, px);
    // A key of 0 switches keying off. The black key still works because its alpha makes it
    // 0xFF000000 and not 0.
    ASSERT_TRUE(LoadTexture(dir + "key.bmp", c.key, 0, 1, 0));
    const std::vector<uint32_t>& got = device->pixels[textureTable[0].frames[0]];
    EXPECT_EQ(got, (std::vector<uint32_t>{c.keyed ? 0u : c.pixel, 0xFF123456u, 0}))
        << "kept texels keep their 8 bits a channel";
    // Without a key nothing turns transparent.
    ASSERT_TRUE(LoadTexture(dir + "key.bmp", 0, 0, 1, 0));
    EXPECT_EQ(device->pixels[textureTable[0].frames[0]], px);
  }
  // Reloading an entry gave its old textures back.
  EXPECT_EQ(device->liveTextures, 1);
}

// Two frames of a 64 wide picture are 32 wide each. Pixels are compared within 3 a channel because
// JPEG is lossy, but alpha must be exactly opaque.
TEST_F(TexturesTest, JpegDecodes) {
  WriteJpeg(dir + "pic.jpg", 64, 16, 0xFF3366CCu);
  ASSERT_TRUE(LoadTexture(dir + "pic.jpg", 0, 0, 2, 0));
  const texture& t = textureTable[0];
  EXPECT_EQ(t.imageWidth, 32);
  EXPECT_EQ(t.imageHeight, 16);
  uint32_t p = device->pixels[t.frames[1]][5];
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x66, 3);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xCC, 3);
}

TEST_F(TexturesTest, BadFilesFailWithTheirLogLine) {
  std::string bmp = BmpBytes(20, 4, Strip(20, 4, 2));
  WriteBytes(dir + "text.bmp", "this is no picture at all");
  // The headers are intact and still promise 240 bytes of pixels, but the last stored row, the top
  // of the picture, is 7 bytes short.
  WriteBytes(dir + "short.bmp", bmp.substr(0, bmp.size() - 7));
  WriteBytes(dir + "header.bmp", bmp.substr(0, 20));
  WriteBytes(dir + "empty.jpg", "");
  WriteBytes(dir + "good.bmp", bmp);
  WriteJpeg(dir + "full.jpg", 32, 32, 0xFF808080u);
  std::string jpg = ReadAll(dir + "full.jpg");
  WriteBytes(dir + "short.jpg", jpg.substr(0, jpg.size() * 2 / 3));
  // Cuts just the two-byte end-of-image marker. A JPEG without it must count as truncated, even
  // though its picture data is all there.
  WriteBytes(dir + "noeoi.jpg", jpg.substr(0, jpg.size() - 2));
  // Data that cannot be decoded and a frame count that cannot be used give different reasons, so
  // the two kinds of failure stay apart in the log.
  const std::string decode = "Textur konnte nicht geladen werden: Unknown Error";
  const std::string invalid =
      "Textur konnte nicht geladen werden: An invalid parameter was passed to the returning function";
  struct BadCase {
    std::string file;
    int frames;
    std::string line;
  } cases[] = {
      {"missing.bmp", 1, "Textur nicht gefunden: " + dir + "missing.bmp"},
      {"text.bmp", 1, decode},
      {"short.bmp", 2, decode},
      {"header.bmp", 1, decode},
      {"empty.jpg", 1, decode},
      {"short.jpg", 1, decode},
      {"noeoi.jpg", 1, decode},
      {"good.bmp", 0, invalid},
      {"good.bmp", -3, invalid},
      {"good.bmp", 21, invalid},  // frames narrower than a texel
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.file + " / " + std::to_string(c.frames));
    ASSERT_FALSE(LoadTexture(dir + c.file, 0, 0, c.frames, 0));
    std::vector<std::string> lines = LogLines();
    // A missing file writes one line. The other failures write the reason and then the path on a
    // line of its own, which puts the reason second from the end.
    bool notFound = c.line.rfind("Textur nicht gefunden", 0) == 0;
    ASSERT_GE(lines.size(), notFound ? 1u : 2u);
    EXPECT_EQ(lines[lines.size() - (notFound ? 1 : 2)], c.line);
    if (!notFound) {
      EXPECT_EQ(lines.back(), dir + c.file);
    }
  }
  // None of the failed loads may leave a texture on the device.
  EXPECT_EQ(device->liveTextures, 0);
  // A complete copy of the same files loads.
  EXPECT_TRUE(LoadTexture(dir + "good.bmp", 0, 0, 2, 0));
  EXPECT_TRUE(LoadTexture(dir + "full.jpg", 0, 0, 1, 0));
}

TEST_F(TexturesTest, FileNamesIgnoreLetterCaseAndBackslashes) {
  WriteBmp(dir + "Data/Dot.BMP", 2, 2, Strip(2, 2, 1));
  // The request differs from the file on disk in case and separator; the entry must record the
  // spelling found on disk.
  ASSERT_TRUE(LoadTexture(dir + "data\\dot.bmp", 0, 0, 1, 0));
  EXPECT_EQ(textureTable[0].file, dir + "Data/Dot.BMP");
}

// Every fixed texture as a small picture, named as the table spells it but with other letter case.
const std::vector<std::pair<std::string, int>> kFixedFiles = {
    {"Data/dot.bmp", 1},
    {"Data/menubg.jpg", 1},
    {"Data/tovatext.jpg", 1},
    {"Data/tovalogo.jpg", 1},
    {"Data/light.jpg", 1},
    {"Data/sub.jpg", 1},
    {"Data/cursor.jpg", 25},
    {"Data/logo.bmp", 1},
    {"Data/font.bmp", 49},
    {"Data/buttons.jpg", 2},
    {"Data/player.bmp", 21},
    {"Data/glow.jpg", 1},
    {"Gfx/explo.jpg", 18},
    {"Data/bullet.jpg", 1},
    {"Data/glow1.jpg", 1},
    {"Data/flares.jpg", 3},
    {"Data/flares1.jpg", 3},
    {"Data/spark.jpg", 1},
    {"Data/shockw.jpg", 1},
    {"Data/bon_gun.jpg", 20},
    {"Data/bon_health.jpg", 20},
    {"Data/bon_rocket.jpg", 20},
    {"Data/bar0.jpg", 1},
    {"Data/bar1.jpg", 1},
    {"Data/rocket.bmp", 1},
    {"", 0},
    {"Data/diff.bmp", 33},
    {"Data/scrollbar.jpg", 2},
    {"Data/arrow.jpg", 20},
    {"Data/textfx.jpg", 1},
    {"Data/font1.bmp", 10},
    {"Data/gradient.jpg", 1},
    {"Data/border.jpg", 1},
    {"Data/marker.jpg", 1},
    {"Data/bullet1.jpg", 1},
    {"Data/bullet2.jpg", 1},
    {"Data/weapicon.jpg", 10},
    {"Data/weapglow.jpg", 1},
    {"Data/flash.jpg", 1},
    {"Data/scrollbuttons.jpg", 2},
    {"Data/shipsw.bmp", 1},
    {"Data/heart.bmp", 1},
    {"Data/fire.jpg", 1},
    {"Data/barrow.jpg", 1},
    {"", 0},
    {"Data/player2.bmp", 21},
    {"Data/rocketsw.jpg", 1},
    {"Gfx/shockexplo.jpg", 20},
    {"Data/check.jpg", 2},
    {"Data/bullet3.jpg", 6},
    {"Data/end.jpg", 1},
    {"Data/decal.jpg", 1},
};

// Writes a file for each named fixed texture and two level bitmaps. Strips are as wide as their
// frame count needs: 49 frames of 2 pixels make a 98 wide font.bmp. Boss.bmp has a capital letter
// on purpose for the tests, which ask for boss.bmp.
void WriteTextureFiles(const std::string& dir) {
  for (const auto& [file, frames] : kFixedFiles) {
    // Entries 25 and 44 have no file but keep their place, so that an index here is also the
    // number of the fixed texture.
    if (file.empty()) continue;
    if (file.ends_with(".jpg"))
      WriteJpeg(dir + file, frames * 8, 8, 0xFF404040u);
    else
      WriteBmp(dir + file, frames * 2, 2, Strip(frames * 2, 2, frames));
  }
  WriteBmp(dir + "Gfx/enemy1.bmp", 16, 4, Strip(16, 4, 4));
  WriteBmp(dir + "Gfx/Boss.bmp", 10, 5, Strip(10, 5, 1));
}

// Adds a complete data folder to the base fixture, but no Bitmaps.gfx: a test that wants level
// bitmaps calls WriteGfx first.
class LoadAllTest : public TexturesTest {
 protected:
  void SetUp() override {
    // Must run first: it creates dir and saves the old dataFolder, which the next line overwrites
    // and the inherited TearDown restores.
    TexturesTest::SetUp();
    dataFolder = dir;
    WriteTextureFiles(dir);
  }
  void WriteGfx(const std::string& body) { WriteBytes(dir + "Level/Bitmaps.gfx", "[Gfx]\r\n" + body); }
};

TEST_F(LoadAllTest, LevelBitmapsThenFixedTexturesWithEmptyEntries25And44) {
  // Number 2 is absent, so the list ends there and entry 3 is not reached. Its file does not
  // exist, and looking for it would make the load fail.
  WriteGfx("0Bmp=enemy1.bmp\r\n0Cnt=4\r\n1Bmp=boss.bmp\r\n1Cnt=1\r\n3Bmp=never.bmp\r\n3Cnt=1\r\n");
  ASSERT_TRUE(LoadAllTextures());
  EXPECT_EQ(FixedTextureBase, 2);
  // Two level bitmaps plus 52 fixed entries, the two empty ones included.
  ASSERT_EQ(textureTable.size(), 54u);
  EXPECT_EQ(textureTable[0].file, dir + "Gfx/enemy1.bmp");
  EXPECT_EQ(textureTable[0].frameCount, 4);
  EXPECT_EQ(textureTable[1].file, dir + "Gfx/Boss.bmp");
  for (int k = 0; k < 52; ++k) {
    SCOPED_TRACE(k);
    const texture& t = textureTable[static_cast<size_t>(FixedTexture(k))];
    const auto& [file, frames] = kFixedFiles[static_cast<size_t>(k)];
    EXPECT_EQ(t.file, file.empty() ? "" : dir + file);
    EXPECT_EQ(t.frameCount, frames);
    EXPECT_EQ(t.frames.size(), static_cast<size_t>(frames));
  }
  // Decoded on two threads, written in the table's order: one line per entry, entry by entry.
  std::vector<std::string> expected = {"Textur " + dir + "Gfx/enemy1.bmp geladen.",
                                       "Textur " + dir + "Gfx/Boss.bmp geladen."};
  for (const auto& [file, frames] : kFixedFiles) {
    if (!file.empty()) expected.push_back("Textur " + dir + file + " geladen.");
  }
  // Compares the whole log, so an extra, missing or reordered line fails as well.
  EXPECT_EQ(LogLines(), expected);
}

// Decoding that began before the device existed gives the same table, pictures and log lines as a
// load that begins with the device, also when the device turns out to take smaller textures
// than the early cut assumed.
TEST_F(LoadAllTest, DecodingBegunBeforeTheDeviceLoadsTheSameTable) {
  WriteGfx("0Bmp=enemy1.bmp\r\n0Cnt=4\r\n1Bmp=boss.bmp\r\n1Cnt=1\r\n");
  // Replaces the 8 wide picture with one that fits a limit of 4096 but not 64, so the second round
  // has something to cut.
  WriteJpeg(dir + "Data/menubg.jpg", 96, 8, 0xFF406080u);
  // Holds copies, since the next load replaces both the table and the device that keeps the
  // pixels.
  struct Loaded {
    std::vector<std::string> files;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    std::vector<std::vector<uint32_t>> pixels;
    std::vector<std::string> log;
  };
  // Starts a new log for each load so that the logs compare on their own. The device is taken away
  // before the early decoding begins and created only afterwards, as in a start-up where the
  // display comes later.
  auto load = [&](int maxSize, bool early) {
    ASSERT_TRUE(LogCreate(dir));
    renderDevice = nullptr;
    if (early) BeginTextureDecode();
    device = std::make_unique<CaptureDevice>(maxSize);
    renderDevice = device.get();
    ASSERT_TRUE(LoadAllTextures());
  };
  // Flattens the frames of all entries in table order. Pixels are compared rather than ids, and an
  // empty frame adds an empty list so that the positions still match.
  auto snapshot = [&] {
    Loaded l;
    for (const texture& t : textureTable) {
      l.files.push_back(t.file);
      l.sizes.emplace_back(t.imageWidth, t.imageHeight);
      for (plat::TextureId id : t.frames)
        l.pixels.push_back(id ? device->pixels[id] : std::vector<uint32_t>{});
    }
    l.log = LogLines();
    return l;
  };
  for (int maxSize : {4096, 64}) {
    SCOPED_TRACE(maxSize);
    load(maxSize, false);
    const Loaded plain = snapshot();
    load(maxSize, true);
    const Loaded early = snapshot();
    EXPECT_EQ(early.files, plain.files);
    EXPECT_EQ(early.sizes, plain.sizes);
    EXPECT_EQ(early.pixels, plain.pixels);
    EXPECT_EQ(early.log, plain.log);
    // The width is min(96, 4096) = 96 in the first round and min(96, 64) = 64 in the second.
    const texture& bg = textureTable[static_cast<size_t>(FixedTexture(fixedtex::menubg))];
    EXPECT_EQ(bg.imageWidth, std::min(96, maxSize));
  }
}

TEST_F(LoadAllTest, DecodingAbandonedBeforeTheLoadLeavesNothingBehind) {
  WriteGfx("0Bmp=enemy1.bmp\r\n0Cnt=4\r\n");
  // The two calls must cancel out: no entries, no textures and no log lines, even for pictures
  // already decoded.
  BeginTextureDecode();
  AbandonTextureDecode();
  EXPECT_TRUE(textureTable.empty());
  EXPECT_EQ(device->liveTextures, 0);
  EXPECT_TRUE(LogLines().empty());
  // A load after it decodes afresh.
  ASSERT_TRUE(LoadAllTextures());
  EXPECT_EQ(FixedTextureBase, 1);
}

TEST_F(LoadAllTest, MissingBitmapsFileMeansNoLevelBitmaps) {
  ASSERT_TRUE(LoadAllTextures());
  EXPECT_EQ(FixedTextureBase, 0);
  EXPECT_EQ(textureTable.size(), 52u);
  // With no level bitmaps the fixed textures start at 0, so entry 8 is font.bmp with its 49
  // frames.
  EXPECT_EQ(textureTable[8].frameCount, 49);
}

TEST_F(LoadAllTest, AFailedLoadStopsAtOnce) {
  // loaded is the number of success lines before the stop. glow.jpg is fixed texture 11, so
  // entries 0 to 10 load first and give 11. A bitmap without Cnt fails on its frame count, and a
  // name with .. is not found although Data/dot.bmp exists.
  struct StopCase {
    const char* name;
    std::string gfx;
    std::string removeFile;
    std::string lastLine;
    size_t loaded;
  } cases[] = {
      {"missing Cnt", "0Bmp=enemy1.bmp\r\n", "",
       "Textur konnte nicht geladen werden: An invalid parameter was passed to the returning function", 0},
      {"missing level bitmap", "0Bmp=boss.bmp\r\n0Cnt=1\r\n1Bmp=gone.bmp\r\n1Cnt=2\r\n", "",
       "Textur nicht gefunden: " + dir + "Gfx/gone.bmp", 1},
      {"name leaving the Gfx folder", "0Bmp=..\\Data\\dot.bmp\r\n0Cnt=1\r\n", "",
       "Textur nicht gefunden: " + dir + "Gfx/..\\Data\\dot.bmp", 0},
      {"missing fixed texture", "", "Data/glow.jpg", "Textur nicht gefunden: " + dir + "Data/glow.jpg", 11},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log per case, so that the success lines counted below belong to this case.
    ASSERT_TRUE(LogCreate(dir));
    WriteGfx(c.gfx);
    std::string saved;
    if (!c.removeFile.empty()) {
      // Kept in memory and written back at the end of the case, so the next one finds a complete
      // folder.
      saved = ReadAll(dir + c.removeFile);
      fs::remove(dir + c.removeFile);
    }
    EXPECT_FALSE(LoadAllTextures());
    std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    bool notFound = c.lastLine.rfind("Textur nicht gefunden", 0) == 0;
    EXPECT_EQ(lines[lines.size() - (notFound ? 1 : 2)], c.lastLine);
    size_t loaded = 0;
    for (const std::string& l : lines) loaded += l.ends_with(" geladen.") ? 1 : 0;
    EXPECT_EQ(loaded, c.loaded);
    if (!c.removeFile.empty()) WriteBytes(dir + c.removeFile, saved);
  }
}

// Reads a log by its path, for the tests that run without the fixture.
std::vector<std::string> LogLinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Runs the whole start-up twice in one folder: first complete, to check that textures load after
// the display, then with a fixed texture removed, to check that the start-up ends with an exit
// code and a message.
TEST(TexturesStartUp, LoadedAfterTheDisplayAndAFailureStopsTheStartUp) {
  std::string dir = MakeTempFolder("simtex");
  WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n");
  WriteFile(dir + "Data/cred.crd", "");
  WriteFile(dir + "Data/end.end", "");
  WriteFile(dir + "Level/levels.txt", "");
  WriteFile(dir + "Level/Bitmaps.gfx", "[Gfx]\r\n0Bmp=enemy1.bmp\r\n0Cnt=4\r\n");
  WriteTextureFiles(dir);
  RunSim({"--program-folder", dir, "--null-device"});
  std::vector<std::string> lines = LogLinesOf(dir + "skorvane.log");
  auto start = std::find(lines.begin(), lines.end(), "Lade Texturen...");
  ASSERT_NE(start, lines.end());
  EXPECT_EQ(*(start - 3), "DirectX initialisiert.");
  // The heading, one level bitmap and 50 named fixed textures make 52 lines; checked first because
  // the indexing below relies on it.
  ASSERT_GE(lines.end() - start, 52);
  EXPECT_EQ(start[1], "Textur " + dir + "Gfx/enemy1.bmp geladen.");
  // line advances apart from k, because the two unnamed entries write no log line.
  for (size_t k = 0, line = 2; k < kFixedFiles.size(); ++k) {
    if (kFixedFiles[k].first.empty()) continue;
    EXPECT_EQ(start[line++], "Textur " + dir + kFixedFiles[k].first + " geladen.");
  }

  std::filesystem::remove(dir + "Data/glow.jpg");
  SimResult r = RunSim({"--program-folder", dir, "--null-device"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.stderrText.find("Textur"), std::string::npos) << r.stderrText;
  lines = LogLinesOf(dir + "skorvane.log");
  ASSERT_FALSE(lines.empty());
  // The missing file's line must be the last, so nothing more is logged after the failure.
  EXPECT_EQ(lines.back(), "Textur nicht gefunden: " + dir + "Data/glow.jpg");
}

TEST(TexturesBundled, EveryTextureOfTheGameFolderLoads) {
  if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/Bitmaps.gfx")) {
    GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  }
  std::string dir = MakeTempFolder("simbundled");
  CopyGameFolder(dir);
  SimResult r = RunSim({"--program-folder", dir, "--null-device", "--state", "1:" + dir + "state.json"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  size_t loaded = 0;
  for (const std::string& line : LogLinesOf(dir + "skorvane.log")) {
    // Checks both failure texts line by line, so the report names the picture that failed instead
    // of only a wrong total.
    EXPECT_NE(line.rfind("Textur nicht gefunden", 0), 0u) << line;
    EXPECT_NE(line.rfind("Textur konnte nicht", 0), 0u) << line;
    loaded += line.rfind("Textur ", 0) == 0 && line.ends_with(" geladen.") ? 1 : 0;
  }
  Json state = ReadState(dir + "state.json");
  const int base = static_cast<int>(state["FixedTextureBase"].i());
  EXPECT_GT(base, 0);
  // The 52 fixed entries include two empty ones, which leaves 50 success lines on top of the level
  // bitmaps.
  EXPECT_EQ(loaded, static_cast<size_t>(base) + 50);
  const Json& textures = state["textures"];
  ASSERT_GE(textures.size(), static_cast<size_t>(base) + 52);
  for (int i = 0; i < base + 52; ++i) {
    const Json& t = textures[static_cast<size_t>(i)];
    SCOPED_TRACE(t["file"].str);
    if (i == base + 25 || i == base + 44) {
      EXPECT_EQ(t["file"].str, "");
      EXPECT_EQ(t["frameCount"].i(), 0);
      continue;
    }
    // Negative for level bitmaps, whose names and frame counts depend on the game data, so only a
    // minimum is checked for them. From 0 on, k indexes kFixedFiles.
    int k = i - base;
    if (k < 0) {
      EXPECT_GE(t["frameCount"].i(), 1);
    } else {
      EXPECT_EQ(t["frameCount"].i(), kFixedFiles[static_cast<size_t>(k)].second);
      // Letter case is ignored because the entry holds the spelling found on disk, which may
      // differ from the table's.
      EXPECT_EQ(LowerAscii(t["file"].str), LowerAscii(kFixedFiles[static_cast<size_t>(k)].first));
    }
    EXPECT_GT(t["imageWidth"].i(), 0);
    EXPECT_GT(t["imageHeight"].i(), 0);
    // The device may make a texture larger than the picture, but not smaller.
    EXPECT_GE(t["texWidth"].i(), t["imageWidth"].i());
    EXPECT_GE(t["texHeight"].i(), t["imageHeight"].i());
  }
}

TEST(ImageDecode, RejectsWhatIsNotAnImage) {
  // Nothing at all, bare BMP and JPEG signatures, a GIF signature with no real content, and zeros.
  // Each must give an error text and leave the image without pixels.
  const std::string inputs[] = {"", "BM", "\xFF\xD8\xFF", "GIF89a......", std::string(100, '\0')};
  for (const std::string& in : inputs) {
    plat::Image img;
    std::string error;
    EXPECT_FALSE(plat::DecodeImage(reinterpret_cast<const uint8_t*>(in.data()), in.size(), img, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(img.pixels.empty());
  }
}

TEST(ImageDecode, HugeClaimedSizeIsRejected) {
  std::string bmp = BmpBytes(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
  // Overwrites the little-endian width field at offset 18. The file is only 70 bytes long, so the
  // claimed width has to be refused rather than allocated or read.
  bmp[18] = 0, bmp[19] = 0, bmp[20] = 0, bmp[21] = 0x10;  // width 0x10000000
  plat::Image img;
  std::string error;
  EXPECT_FALSE(plat::DecodeImage(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), img, error));
}

TEST(ImageCopy, RejectsRectanglesOutsideTheImage) {
  plat::Image img;
  img.width = 4, img.height = 2;
  img.pixels.assign(8, 0xFF000000u);
  std::vector<uint32_t> out;
  EXPECT_FALSE(plat::CopyScaled(img, 0, 0, 5, 2, 0, 1, 1, out));
  EXPECT_FALSE(plat::CopyScaled(img, 2, 0, 2, 2, 0, 1, 1, out));
  // A target width of 0 is refused even though the source rectangle is the whole picture.
  EXPECT_FALSE(plat::CopyScaled(img, 0, 0, 4, 2, 0, 0, 1, out));
  // Enlarging is allowed: the 4 x 2 picture becomes 8 x 4, which gives the 32 pixels checked
  // below.
  EXPECT_TRUE(plat::CopyScaled(img, 0, 0, 4, 2, 0, 8, 4, out));
  EXPECT_EQ(out.size(), 32u);
}

}  // namespace
