// Texture table and image loading: a horizontal strip cut into frames, one texture a frame.
#include "graphics/textures.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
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

// What decoding depends on, taken once: the configuration's scale, format and "noanim", and the
// device's largest texture side (kSideBeforeDevice while the display is still being made).
struct tdecodesettings {
  double scale = 1.0;
  int32_t textureFormat = 0;
  uint8_t noanim = 0;
  int32_t maxSize = 1;
};

// Decoding may begin before the device exists; a picture cut wider than the device then takes is
// decoded again once it does (OpenGL 3.3 promises 1024, every driver we know gives far more).
constexpr int32_t kSideBeforeDevice = 16384;

tdecodesettings CurrentSettings(int32_t maxSize) {
  return {gameConfig.textureScale, gameConfig.textureFormat, gameConfig.noanim, maxSize};
}

// A texture's CPU side, done before any device call: the file found, read, decoded and cut into
// frames. Independent of the table and the device, so several can be made at once.
struct tdecoded {
  std::string path;
  bool missing = false;  // the file does not exist
  int32_t code = 0;      // 0: ready; otherwise the result code of the failure
  int32_t frames = 0, w = 0, h = 0;
  std::vector<std::vector<uint32_t>> pixels;  // one picture per loaded frame, or:
  std::vector<int32_t> stripX;                // where each frame starts in the picture below
  // The decoded picture: the frames are cut straight from it (keyed in place) when stripX is
  // set; otherwise only its buffer is kept, for the next picture to decode into.
  plat::Image picture;
};

// buffer: memory to decode into (from an earlier picture; may be empty).
tdecoded DecodeTexture(const std::string& fileName, uint32_t colorKey, int32_t frameCount,
                       uint8_t levelBitmap, const tdecodesettings& settings,
                       std::vector<uint32_t> buffer = {}) {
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
  image.pixels = std::move(buffer);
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
  d.frames = levelBitmap == 1 && settings.noanim == 1 ? 1 : frameCount;
  const double frameWidth = static_cast<double>(W) / frameCount;
  // A tiny scale still gives one texel.
  d.w = std::max(std::min(RoundHalfEven(frameWidth * settings.scale), settings.maxSize), 1);
  d.h = std::max(std::min(RoundHalfEven(H * settings.scale), settings.maxSize), 1);
  const uint32_t keyBits = ColorKeyBits(settings.textureFormat);
  // Frames at their own size are cut straight out of the picture when they go to the device: no
  // copy of them here. The key is the only change, made in place.
  bool straight = d.h == H;
  for (int32_t i = 0; i < d.frames && straight; ++i) {
    straight = RoundHalfEven(frameWidth * (i + 1)) - RoundHalfEven(frameWidth * i) == d.w;
  }
  if (straight) {
    plat::ApplyColorKey(image, colorKey, keyBits);
    for (int32_t i = 0; i < d.frames; ++i) d.stripX.push_back(RoundHalfEven(frameWidth * i));
    d.picture = std::move(image);
    return d;
  }
  d.pixels.resize(static_cast<size_t>(d.frames));
  for (int32_t i = 0; i < d.frames; ++i) {
    int32_t sx0 = RoundHalfEven(frameWidth * i), sx1 = RoundHalfEven(frameWidth * (i + 1));
    if (!plat::CopyScaled(image, sx0, 0, sx1, H, colorKey, d.w, d.h, d.pixels[static_cast<size_t>(i)],
                          keyBits)) {
      d.code = kInvalidArg;
      d.pixels.clear();
      return d;
    }
  }
  d.picture = std::move(image);
  return d;
}

// Puts a decoded texture into entry index: the device textures, the log line. Copied frames are
// dropped as soon as the device holds them; the picture they were cut from stays with d.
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
  const bool straight = !d.stripX.empty();
  for (int32_t i = 0; i < d.frames; ++i) {
    int realW = 0, realH = 0;
    plat::TextureId id = 0;
    if (straight) {
      id = renderDevice->CreateTexture(d.w, d.h, d.picture.pixels.data() + d.stripX[static_cast<size_t>(i)],
                                       realW, realH, d.picture.width);
    } else {
      std::vector<uint32_t>& pixels = d.pixels[static_cast<size_t>(i)];
      id = renderDevice->CreateTexture(d.w, d.h, pixels.data(), realW, realH);
      std::vector<uint32_t>().swap(pixels);
    }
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

// Decodes a list of jobs on worker threads, at most a few beyond the one the table takes next, so
// the decoded pictures waiting never add up to much. The taker helps while it waits. It may start
// before the device exists: the start-up makes its window and compiles its shaders meanwhile.
class tdecoder {
 public:
  tdecoder(std::vector<tloadjob> jobs, const tdecodesettings& settings, int workers)
      : jobs_(std::move(jobs)), settings_(settings), done_(jobs_.size()) {
    // The decoding buffers come from the thread that loads, not from the workers: what the loader
    // frees then serves its own next allocations (the driver's texture storage) instead of lying
    // idle, still resident, in a worker's memory pool. Reserved, not touched: a buffer becomes
    // memory only as far as a picture fills it.
    const size_t buffers = std::min(jobs_.size(), kAhead + kSpare + static_cast<size_t>(std::max(workers, 0)));
    spare_.resize(buffers);
    for (std::vector<uint32_t>& b : spare_) b.reserve(kScreenTexels);
    for (int k = 0; k < workers; ++k) {
      try {
        workers_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads, or none: Take decodes what is left itself
      }
    }
  }
  ~tdecoder() {
    {
      std::lock_guard<std::mutex> g(lock_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  tdecoder(const tdecoder&) = delete;
  tdecoder& operator=(const tdecoder&) = delete;

  const std::vector<tloadjob>& Jobs() const { return jobs_; }
  const tdecodesettings& Settings() const { return settings_; }

  // Job i decoded, once every job before it was taken.
  tdecoded Take(size_t i) {
    std::unique_lock<std::mutex> g(lock_);
    while (!done_[i]) {
      size_t j;
      if (Claim(j)) {
        g.unlock();
        DecodeOne(j);
        g.lock();
      } else {
        changed_.wait(g);
      }
    }
    tdecoded d = std::move(*done_[i]);
    done_[i].reset();
    taken_ = i + 1;
    changed_.notify_all();
    return d;
  }

  // A decoding buffer the device is done with, for the next picture: decoding into memory that is
  // already ours spares the page faults of fresh memory, most of what decoding costs here.
  void Recycle(std::vector<uint32_t>&& buffer) {
    if (buffer.capacity() == 0) return;
    std::lock_guard<std::mutex> g(lock_);
    if (spare_.size() < kSpare) spare_.push_back(std::move(buffer));
  }

  // Ends the work early: a failure stops the load.
  void Stop() {
    std::lock_guard<std::mutex> g(lock_);
    stop_ = true;
    changed_.notify_all();
  }

 private:
  static constexpr size_t kAhead = 3;
  static constexpr size_t kSpare = 2;
  // A picture the size of the virtual screen, the largest the game's data has.
  static constexpr size_t kScreenTexels = 1024 * 768;

  bool Claim(size_t& i) {
    if (stop_ || next_ >= jobs_.size() || next_ >= taken_ + kAhead) return false;
    i = next_++;
    return true;
  }

  void DecodeOne(size_t i) {
    const tloadjob& job = jobs_[i];
    tdecoded d;
    if (!job.fileName.empty()) {
      std::vector<uint32_t> buffer;
      {
        std::lock_guard<std::mutex> g(lock_);
        if (!spare_.empty()) {
          buffer = std::move(spare_.back());
          spare_.pop_back();
        }
      }
      try {
        d = DecodeTexture(job.fileName, job.colorKey, job.frameCount, job.levelBitmap, settings_,
                          std::move(buffer));
      } catch (const std::exception&) {
        d = tdecoded{};
        d.path = job.fileName;
        d.code = kInvalidData;
      }
    }
    std::lock_guard<std::mutex> g(lock_);
    done_[i] = std::move(d);
    changed_.notify_all();
  }

  void Work() {
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
      changed_.wait(g, [&] { return stop_ || next_ >= jobs_.size() || next_ < taken_ + kAhead; });
      size_t i;
      if (!Claim(i)) {
        if (stop_ || next_ >= jobs_.size()) return;
        continue;
      }
      g.unlock();
      DecodeOne(i);
      g.lock();
    }
  }

  std::vector<tloadjob> jobs_;
  tdecodesettings settings_;
  std::vector<std::optional<tdecoded>> done_;
  std::vector<std::vector<uint32_t>> spare_;
  std::mutex lock_;
  std::condition_variable changed_;
  size_t next_ = 0, taken_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

// The decoding begun ahead of the device, if any.
std::unique_ptr<tdecoder> earlyDecoder;

// Level bitmaps of Bitmaps.gfx, then the fixed textures.
std::vector<tloadjob> TextureJobs() {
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
  return jobs;
}

// Workers beside the thread that loads: that one decodes too while it waits. More decoded
// pictures waiting at once only raise the peak memory (measured: no faster start-up on two cores).
int DecodeWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u));
}

// Commits the jobs strictly in order: the table, the device's textures and the log lines come out
// as a one-by-one load gives them. The first failure ends the load.
bool LoadInOrder(tdecoder& decoder, std::string* failedFile) {
  const int32_t maxSize = MaxSize();
  const std::vector<tloadjob>& jobs = decoder.Jobs();
  for (size_t i = 0; i < jobs.size(); ++i) {
    tdecoded d = decoder.Take(i);
    const tloadjob& job = jobs[i];
    bool ok;
    if (job.fileName.empty()) {
      LogWrite("Textur nicht gefunden: " + job.shownName);
      ok = false;
    } else {
      // Cut before the device told its limit, and beyond it: cut again.
      if (d.code == 0 && !d.missing && (d.w > maxSize || d.h > maxSize)) {
        tdecodesettings settings = decoder.Settings();
        settings.maxSize = maxSize;
        d = DecodeTexture(job.fileName, job.colorKey, job.frameCount, job.levelBitmap, settings);
      }
      ok = CommitTexture(d, job.index, job.frameCount);
      if (ok && job.levelBitmap == 1) ++FixedTextureBase;
      decoder.Recycle(std::move(d.picture.pixels));
    }
    if (!ok) {
      decoder.Stop();
      // The name the log gave it.
      if (failedFile) *failedFile = job.fileName.empty() || d.path.empty() ? job.shownName : d.path;
      return false;
    }
  }
  return true;
}

}  // namespace

bool LoadTexture(const std::string& fileName, uint32_t colorKey, int32_t index, int32_t frameCount,
                 uint8_t levelBitmap) {
  tdecoded d = DecodeTexture(fileName, colorKey, frameCount, levelBitmap, CurrentSettings(MaxSize()));
  return CommitTexture(d, index, frameCount);
}

void BeginTextureDecode() {
  earlyDecoder.reset();
  earlyDecoder =
      std::make_unique<tdecoder>(TextureJobs(), CurrentSettings(kSideBeforeDevice), DecodeWorkers());
}

void AbandonTextureDecode() {
  earlyDecoder.reset();
}

bool LoadAllTextures(std::string* failedFile) {
  for (texture& t : textureTable) ReleaseEntry(t);
  textureTable.clear();
  FixedTextureBase = 0;

  // The decoding begun ahead of the device, or a new one now (it then knows the device's limit).
  std::unique_ptr<tdecoder> decoder = std::move(earlyDecoder);
  if (!decoder)
    decoder = std::make_unique<tdecoder>(TextureJobs(), CurrentSettings(MaxSize()), DecodeWorkers());
  const bool ok = LoadInOrder(*decoder, failedFile);
  decoder.reset();
  if (!ok) return false;
  // Entries 25 and 44 stay empty; the last fixed one (51) sizes the table.
  if (textureTable.size() < static_cast<size_t>(FixedTexture(fixedtex::introLayer))) {
    textureTable.resize(static_cast<size_t>(FixedTexture(fixedtex::introLayer)));
  }
  return true;
}
