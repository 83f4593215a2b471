// Texture table and image loading: a horizontal strip cut into frames, one texture a frame.
#include "graphics/textures.h"

#include <algorithm>

#include "graphics/display.h"
#include "platform/image.h"
#include "base/config.h"
#include "base/ini.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/paths.h"

std::vector<texture> textureTable;
int32_t FixedTextureBase = 0;

namespace {
// Result codes for the failure line, in the device's own terms.
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057u);
constexpr int32_t kOutOfVideoMemory = static_cast<int32_t>(0x8876017Cu);
constexpr int32_t kInvalidCall = static_cast<int32_t>(0x8876086Cu);
// What the image loader answers for a file it cannot decode; it has no text of its own.
constexpr int32_t kInvalidData = static_cast<int32_t>(0x88760B59u);

constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

struct tfixedtexture {
  const char* file;  // nullptr: the entry stays empty
  int32_t frames;
  uint32_t key;
};

// In load order; other units name them by place (FixedTexture(k)).
constexpr tfixedtexture kFixedTextures[52] = {
    {"data\\dot.bmp", 1, 0},
    {"data\\menubg.jpg", 1, 0},
    {"data\\tovatext.jpg", 1, 0},
    {"data\\tovalogo.jpg", 1, 0},
    {"data\\light.jpg", 1, 0},
    {"data\\sub.jpg", 1, 0},
    {"data\\cursor.jpg", 25, 0},
    {"data\\logo.bmp", 1, kMagenta},
    {"data\\font.bmp", 49, kBlack},
    {"data\\buttons.jpg", 2, kBlack},
    {"data\\player.bmp", 21, kMagenta},
    {"data\\glow.jpg", 1, kBlack},
    {"gfx\\explo.jpg", 18, kMagenta},
    {"data\\bullet.jpg", 1, 0},
    {"data\\glow1.jpg", 1, kBlack},
    {"data\\flares.jpg", 3, kBlack},
    {"data\\flares1.jpg", 3, kBlack},
    {"data\\spark.jpg", 1, kBlack},
    {"data\\shockw.jpg", 1, kBlack},
    {"data\\bon_gun.jpg", 20, kBlack},
    {"data\\bon_health.jpg", 20, kBlack},
    {"data\\bon_rocket.jpg", 20, kBlack},
    {"data\\bar0.jpg", 1, kBlack},
    {"data\\bar1.jpg", 1, kBlack},
    {"data\\rocket.bmp", 1, kBlack},
    {nullptr, 0, 0},
    {"data\\diff.bmp", 33, kMagenta},
    {"data\\scrollbar.jpg", 2, kMagenta},
    {"data\\arrow.jpg", 20, kBlack},
    {"data\\textfx.jpg", 1, kBlack},
    {"data\\font1.bmp", 10, kBlack},
    {"data\\gradient.jpg", 1, kBlack},
    {"data\\border.jpg", 1, kBlack},
    {"data\\marker.jpg", 1, kBlack},
    {"data\\bullet1.jpg", 1, kBlack},
    {"data\\bullet2.jpg", 1, kBlack},
    {"data\\weapicon.jpg", 10, kBlack},
    {"data\\weapglow.jpg", 1, kBlack},
    {"data\\flash.jpg", 1, kBlack},
    {"data\\scrollbuttons.jpg", 2, kBlack},
    {"data\\shipsw.bmp", 1, kMagenta},
    {"data\\heart.bmp", 1, kGreen},
    {"data\\fire.jpg", 1, kBlack},
    {"data\\barrow.jpg", 1, kBlack},
    {nullptr, 0, 0},
    {"data\\player2.bmp", 21, kMagenta},
    {"data\\rocketsw.jpg", 1, kBlack},
    {"gfx\\shockexplo.jpg", 20, kBlack},
    {"data\\check.jpg", 2, kBlack},
    {"data\\bullet3.jpg", 6, kBlack},
    {"data\\end.jpg", 1, kBlack},
    {"data\\decal.jpg", 1, kBlack},
};

bool Fail(int32_t code, const std::string& path) {
  LogWrite("Textur konnte nicht geladen werden: " + ResultText(code));
  // The line above names no file; the next one does, so a broken data folder can be fixed.
  LogWrite(path);
  return false;
}

void ReleaseEntry(texture& t) {
  for (plat::TextureId& id : t.frames) {
    if (id && renderDevice) renderDevice->ReleaseTexture(id);
    id = 0;
  }
}

// A Bitmaps.gfx name must stay inside the Gfx folder.
bool SafeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

bool LoadTexture(const std::string& fileName, uint32_t colorKey, int32_t index, int32_t frameCount,
                 uint8_t levelBitmap) {
  const std::string path = ResolvePath(fileName);
  if (!FileExists(path)) {
    LogWrite("Textur nicht gefunden: " + path);
    return false;
  }
  if (index < 0) return Fail(kInvalidArg, path);
  if (textureTable.size() < static_cast<size_t>(index) + 1)
    textureTable.resize(static_cast<size_t>(index) + 1);
  texture& entry = textureTable[static_cast<size_t>(index)];
  ReleaseEntry(entry);
  entry = texture{};
  entry.file = path;
  if (!renderDevice) return Fail(kInvalidCall, path);
  // A strip of no frames, or frames narrower than a texel, has nothing to cut.
  if (frameCount < 1) return Fail(kInvalidArg, path);

  plat::Image image;
  {
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes)) return Fail(kInvalidData, path);
    if (!plat::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error)) {
      return Fail(kInvalidData, path);
    }
  }
  const int32_t W = image.width, H = image.height;
  if (W < frameCount) return Fail(kInvalidArg, path);

  const int32_t frames = levelBitmap == 1 && gameConfig.noanim == 1 ? 1 : frameCount;
  const double frameWidth = static_cast<double>(W) / frameCount;
  const double scale = gameConfig.textureScale;
  const int32_t maxSize = renderDevice->MaxTextureSize();
  int32_t w = std::min(RoundHalfEven(frameWidth * scale), maxSize);
  int32_t h = std::min(RoundHalfEven(H * scale), maxSize);
  // A tiny scale still gives one texel.
  w = std::max(w, 1);
  h = std::max(h, 1);

  entry.frameCount = frames;
  entry.frames.assign(static_cast<size_t>(frameCount), 0);
  std::vector<uint32_t> pixels;
  for (int32_t i = 0; i < frames; ++i) {
    int32_t sx0 = RoundHalfEven(frameWidth * i), sx1 = RoundHalfEven(frameWidth * (i + 1));
    if (!plat::CopyScaled(image, sx0, 0, sx1, H, colorKey, w, h, pixels)) return Fail(kInvalidArg, path);
    int realW = 0, realH = 0;
    plat::TextureId id = renderDevice->CreateTexture(w, h, pixels.data(), realW, realH);
    if (!id) return Fail(kOutOfVideoMemory, path);
    entry.frames[static_cast<size_t>(i)] = id;
    if (i == 0) {
      entry.texWidth = realW;
      entry.texHeight = realH;
    }
  }
  LogWrite("Textur " + path + " geladen.");
  entry.imageWidth = w;
  entry.imageHeight = h;
  return true;
}

bool LoadAllTextures() {
  for (texture& t : textureTable) ReleaseEntry(t);
  textureTable.clear();
  FixedTextureBase = 0;

  IniFile gfx;
  gfx.Load(ResolvePath(dataFolder + "Level\\Bitmaps.gfx"));
  for (int n = 0;; ++n) {
    std::string name = gfx.ReadString("Gfx", std::to_string(n) + "Bmp");
    if (name.empty()) break;
    int32_t count = gfx.ReadInteger("Gfx", std::to_string(n) + "Cnt", 0);
    if (!SafeName(name)) {
      LogWrite("Textur nicht gefunden: " + dataFolder + "Gfx/" + name);
      return false;
    }
    if (!LoadTexture(dataFolder + "Gfx\\" + name, kMagenta, FixedTextureBase, count, 1)) return false;
    ++FixedTextureBase;
  }
  for (int32_t k = 0; k < 52; ++k) {
    const tfixedtexture& f = kFixedTextures[k];
    if (!f.file) continue;
    if (!LoadTexture(dataFolder + f.file, f.key, FixedTexture(k), f.frames, 0)) return false;
  }
  // Entries 25 and 44 stay empty; the last fixed one (51) sizes the table.
  if (textureTable.size() < static_cast<size_t>(FixedTexture(52))) {
    textureTable.resize(static_cast<size_t>(FixedTexture(52)));
  }
  return true;
}
