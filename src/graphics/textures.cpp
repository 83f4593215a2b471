// Texture table and image loading: a horizontal strip cut into frames, one texture a frame.
#include "graphics/textures.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "base/config.h"
#include "base/ini.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "graphics/display.h"
#include "platform/image.h"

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

// The colour key compares in the texture format. A1R5G5B5 keeps the top bit of alpha and the top
// five bits of each colour, so every texel within that step of the key goes with it (the JPEG noise
// around a magenta key); A8R8G8B8 keys the exact colour only. The texels themselves keep 8 bits.
constexpr int32_t kFormatA1R5G5B5 = 25;
uint32_t ColorKeyBits(int32_t textureFormat) {
  return textureFormat == kFormatA1R5G5B5 ? 0x80F8F8F8u : 0xFFFFFFFFu;
}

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

namespace {

// A texture's CPU side, done before any device call: the file found, read, decoded and cut into
// frames. Independent of the table and the device, so several can be made at once.
struct tdecoded {
  std::string path;
  bool missing = false;  // the file does not exist
  int32_t code = 0;      // 0: ready; otherwise the result code of the failure
  int32_t frames = 0, w = 0, h = 0;
  std::vector<std::vector<uint32_t>> pixels;  // one picture per loaded frame
};

tdecoded DecodeTexture(const std::string& fileName, uint32_t colorKey, int32_t frameCount,
                       uint8_t levelBitmap, int32_t maxSize) {
  tdecoded d;
  d.path = ResolvePath(fileName);
  if (!FileExists(d.path)) {
    d.missing = true;
    return d;
  }
  // A strip of no frames, or frames narrower than a texel, has nothing to cut.
  if (frameCount < 1) {
    d.code = kInvalidArg;
    return d;
  }
  plat::Image image;
  {
    std::string bytes, error;
    if (!ReadWholeFile(d.path, bytes) ||
        !plat::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error)) {
      d.code = kInvalidData;
      return d;
    }
  }
  const int32_t W = image.width, H = image.height;
  if (W < frameCount) {
    d.code = kInvalidArg;
    return d;
  }
  d.frames = levelBitmap == 1 && gameConfig.noanim == 1 ? 1 : frameCount;
  const double frameWidth = static_cast<double>(W) / frameCount;
  const double scale = gameConfig.textureScale;
  // A tiny scale still gives one texel.
  d.w = std::max(std::min(RoundHalfEven(frameWidth * scale), maxSize), 1);
  d.h = std::max(std::min(RoundHalfEven(H * scale), maxSize), 1);
  d.pixels.resize(static_cast<size_t>(d.frames));
  for (int32_t i = 0; i < d.frames; ++i) {
    int32_t sx0 = RoundHalfEven(frameWidth * i), sx1 = RoundHalfEven(frameWidth * (i + 1));
    if (!plat::CopyScaled(image, sx0, 0, sx1, H, colorKey, d.w, d.h, d.pixels[static_cast<size_t>(i)],
                          ColorKeyBits(gameConfig.textureFormat))) {
      d.code = kInvalidArg;
      d.pixels.clear();
      return d;
    }
  }
  return d;
}

// Puts a decoded texture into entry index: the device textures, the log line. The pictures are
// dropped as soon as the device holds them.
bool CommitTexture(tdecoded& d, int32_t index, int32_t frameCount) {
  if (d.missing) {
    LogWrite("Textur nicht gefunden: " + d.path);
    return false;
  }
  if (index < 0) return Fail(kInvalidArg, d.path);
  if (textureTable.size() < static_cast<size_t>(index) + 1)
    textureTable.resize(static_cast<size_t>(index) + 1);
  texture& entry = textureTable[static_cast<size_t>(index)];
  ReleaseEntry(entry);
  entry = texture{};
  entry.file = d.path;
  if (!renderDevice) return Fail(kInvalidCall, d.path);
  if (d.code != 0) return Fail(d.code, d.path);

  entry.frameCount = d.frames;
  entry.frames.assign(static_cast<size_t>(frameCount), 0);
  for (int32_t i = 0; i < d.frames; ++i) {
    std::vector<uint32_t>& pixels = d.pixels[static_cast<size_t>(i)];
    int realW = 0, realH = 0;
    plat::TextureId id = renderDevice->CreateTexture(d.w, d.h, pixels.data(), realW, realH);
    std::vector<uint32_t>().swap(pixels);
    if (!id) return Fail(kOutOfVideoMemory, d.path);
    entry.frames[static_cast<size_t>(i)] = id;
    if (i == 0) {
      entry.texWidth = realW;
      entry.texHeight = realH;
    }
  }
  LogWrite("Textur " + d.path + " geladen.");
  entry.imageWidth = d.w;
  entry.imageHeight = d.h;
  return true;
}

int32_t MaxSize() {
  return renderDevice ? renderDevice->MaxTextureSize() : 1;
}

struct tloadjob {
  std::string fileName;  // empty: a Bitmaps.gfx name that leaves the Gfx folder
  std::string shownName;
  uint32_t colorKey;
  int32_t index;
  int32_t frameCount;
  uint8_t levelBitmap;
};

// Decodes the jobs on this thread and one more, at most kAhead beyond the one the device gets
// next, and commits them strictly in order: the table, the device's textures and the log lines
// come out as a one-by-one load gives them. The first failure ends the load.
bool LoadInOrder(const std::vector<tloadjob>& jobs) {
  constexpr size_t kAhead = 3;
  const int32_t maxSize = MaxSize();
  std::vector<std::optional<tdecoded>> done(jobs.size());
  std::mutex lock;
  std::condition_variable changed;
  size_t next = 0, committing = 0;
  bool stop = false;

  auto decodeOne = [&](size_t i) {
    tdecoded d;
    if (!jobs[i].fileName.empty()) {
      try {
        d = DecodeTexture(jobs[i].fileName, jobs[i].colorKey, jobs[i].frameCount, jobs[i].levelBitmap,
                          maxSize);
      } catch (const std::exception&) {
        d = tdecoded{};
        d.path = jobs[i].fileName;
        d.code = kInvalidData;
      }
    }
    std::lock_guard<std::mutex> g(lock);
    done[i] = std::move(d);
    changed.notify_all();
  };
  // Claims the next job within reach, or returns false.
  auto claim = [&](size_t& i) {
    if (stop || next >= jobs.size() || next >= committing + kAhead) return false;
    i = next++;
    return true;
  };

  auto helpOut = [&] {
    std::unique_lock<std::mutex> g(lock);
    for (;;) {
      size_t i;
      changed.wait(g, [&] { return stop || next >= jobs.size() || next < committing + kAhead; });
      if (!claim(i)) {
        if (stop || next >= jobs.size()) return;
        continue;
      }
      g.unlock();
      decodeOne(i);
      g.lock();
    }
  };
  // Without a second thread the loop below decodes every job itself.
  std::thread helper;
  try {
    helper = std::thread(helpOut);
  } catch (const std::system_error&) {
  }

  // Stops and joins the helper however the loop below is left.
  struct tjoin {
    std::thread& helper;
    std::mutex& lock;
    std::condition_variable& changed;
    bool& stop;
    ~tjoin() {
      {
        std::lock_guard<std::mutex> g(lock);
        stop = true;
      }
      changed.notify_all();
      if (helper.joinable()) helper.join();
    }
  } joiner{helper, lock, changed, stop};

  bool ok = true;
  for (size_t i = 0; i < jobs.size() && ok; ++i) {
    std::unique_lock<std::mutex> g(lock);
    while (!done[i]) {
      size_t j;
      if (claim(j)) {
        g.unlock();
        decodeOne(j);
        g.lock();
      } else {
        changed.wait(g);
      }
    }
    tdecoded d = std::move(*done[i]);
    done[i].reset();
    g.unlock();

    const tloadjob& job = jobs[i];
    if (job.fileName.empty()) {
      LogWrite("Textur nicht gefunden: " + job.shownName);
      ok = false;
    } else {
      ok = CommitTexture(d, job.index, job.frameCount);
      if (ok && job.levelBitmap == 1) ++FixedTextureBase;
    }
    g.lock();
    committing = i + 1;
    if (!ok) stop = true;
    changed.notify_all();
  }
  return ok;
}

}  // namespace

bool LoadTexture(const std::string& fileName, uint32_t colorKey, int32_t index, int32_t frameCount,
                 uint8_t levelBitmap) {
  tdecoded d = DecodeTexture(fileName, colorKey, frameCount, levelBitmap, MaxSize());
  return CommitTexture(d, index, frameCount);
}

bool LoadAllTextures() {
  for (texture& t : textureTable) ReleaseEntry(t);
  textureTable.clear();
  FixedTextureBase = 0;

  std::vector<tloadjob> jobs;
  IniFile gfx;
  gfx.Load(ResolvePath(dataFolder + "Level\\Bitmaps.gfx"));
  for (int n = 0;; ++n) {
    std::string name = gfx.ReadString("Gfx", std::to_string(n) + "Bmp");
    if (name.empty()) break;
    int32_t count = gfx.ReadInteger("Gfx", std::to_string(n) + "Cnt", 0);
    if (!SafeName(name)) {
      jobs.push_back({"", dataFolder + "Gfx/" + name, 0, 0, 0, 1});
      break;
    }
    jobs.push_back({dataFolder + "Gfx\\" + name, name, kMagenta, n, count, 1});
  }
  const int32_t levelBitmaps = static_cast<int32_t>(jobs.size());
  for (int32_t k = 0; k < 52; ++k) {
    const tfixedtexture& f = kFixedTextures[k];
    if (!f.file) continue;
    jobs.push_back({dataFolder + f.file, f.file, f.key, levelBitmaps + k, f.frames, 0});
  }
  if (!LoadInOrder(jobs)) return false;
  // Entries 25 and 44 stay empty; the last fixed one (51) sizes the table.
  if (textureTable.size() < static_cast<size_t>(FixedTexture(fixedtex::introLayer))) {
    textureTable.resize(static_cast<size_t>(FixedTexture(fixedtex::introLayer)));
  }
  return true;
}
