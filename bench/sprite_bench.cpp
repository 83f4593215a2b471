// Sprite throughput of the GL device: 5,000 rotated 32 x 32 sprites a frame through DrawSprite, in
// three mixes, against the same scenes drawn with SDL_Renderer (opengl driver, batching on) and
// against our own device with batching switched off. Every frame ends with a 1-pixel read-back so
// that rasterisation is inside the measured time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/textures.h"
#include "platform/app.h"
#include "platform/render.h"

namespace {

constexpr int kSprites = 5000;
constexpr int kSize = 32;
constexpr int kTextures = 8;

enum Mix { kSingle, kEightTextures, kAlternatingModes, kMixCount };
const char* const kMixNames[kMixCount] = {"single", "8 textures", "alternating modes"};

// The five blend families in the order the alternating mix cycles through them.
struct Family {
  uint8_t intensityMode, colorKeyed;
  int32_t intensity;
  SDL_BlendMode sdlMode;  // filled at set-up (subtractive is a composed mode)
  uint8_t sdlAlpha;
};
Family families[5] = {
    {1, 0, 200, SDL_BLENDMODE_ADD, 200},     // additive
    {1, 0, -400, SDL_BLENDMODE_BLEND, 145},  // translucent
    {1, 0, -100, SDL_BLENDMODE_NONE, 100},   // subtractive
    {0, 1, 0, SDL_BLENDMODE_BLEND, 255},     // colour keyed
    {0, 0, 0, SDL_BLENDMODE_NONE, 255},      // opaque
};

struct Sprite {
  // Both index fields select from fixed tables: texture is an index into textureTable and into
  // world.sdlTextures, family one into families.
  int texture, family;
  float x, y, angle;  // angle in gradians, counter-clockwise
  // Only OurFrame passes the depth on. SdlFrame draws in array order and ignores it.
  int32_t depth;
};

struct World {
  bool ready = false;
  std::string error;
  // Borrowed from InitDisplay through renderDevice and given back by ReleaseDisplay, unlike
  // unbatched, which this struct owns.
  plat::RenderDevice* batched = nullptr;
  std::unique_ptr<plat::RenderDevice> unbatched;
  // Texture ids belong to the device that made them: one table each.
  std::vector<texture> batchedTable, unbatchedTable;
  // The window and context of our two devices. They are kept because the SDL renderer makes a
  // context of its own current, so ours has to be selected again before drawing or freeing.
  SDL_Window* ourWindow = nullptr;
  SDL_GLContext ourContext = nullptr;
  SDL_Window* sdlWindow = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Texture* sdlTextures[kTextures] = {};
  std::vector<Sprite> scenes[kMixCount];
} world;

// The library may call a benchmark several times while it looks for an iteration count. Each call
// adds one average to msPerFrame, and drawCalls keeps the value of the last call.
struct Result {
  std::vector<double> msPerFrame;
  double drawCalls = 0;
};
// Keyed by contender and mix, as in "ours/single". BM_Sprites fills it and PrintTable builds the
// same keys, so both must use the name tables.
std::map<std::string, Result> results;

std::vector<uint32_t> SpriteImage(int k) {
  // A coloured disc with keyed (alpha 0) corners, a different hue per texture.
  std::vector<uint32_t> px(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // 15.5 is the middle of pixels 0 to 31. A corner gives 15.5² + 15.5² = 480.5, above 256, so
      // it is keyed; the edge pixel (0, 15) gives 240.5 and is inside.
      const float dx = x - 15.5f, dy = y - 15.5f;
      const bool inside = dx * dx + dy * dy < 16.0f * 16.0f;
      // The channels stay within 8 bits, so the shifts below can't spill into a neighbour: red
      // reaches 232 and blue falls to 87 at k = 7, green reaches 184 at x = 31.
      const uint32_t r = static_cast<uint32_t>(64 + 24 * k), g = static_cast<uint32_t>(4 * x + 60),
                     b = static_cast<uint32_t>(255 - 24 * k);
      px[static_cast<size_t>(y * kSize + x)] = inside ? (0xFF000000u | (r << 16) | (g << 8) | b) : 0u;
    }
  }
  return px;
}

void BuildScenes() {
  for (int m = 0; m < kMixCount; ++m) {
    auto& s = world.scenes[m];
    s.resize(kSprites);
    for (int i = 0; i < kSprites; ++i) {
      // Low-discrepancy spread over the screen: the same scene every run.
      const double a = std::fmod(i * 0.6180339887498949, 1.0), b = std::fmod(i * 0.7548776662466927, 1.0);
      // Centres stay 16 pixels from the screen edge: sprite 1 has a = 0.618 and b = 0.755 and
      // lands near (629, 572). Outside the alternating mix each sprite is colour keyed (family 3).
      // Sprites i and i + 1000 share a depth, and as 1000 is a multiple of 5 and of 8, they share
      // family and texture too.
      s[static_cast<size_t>(i)] = {
          m == kEightTextures ? i % kTextures : 0,  m == kAlternatingModes ? i % 5 : 3,
          static_cast<float>(16 + a * (1024 - 32)), static_cast<float>(16 + b * (768 - 32)),
          static_cast<float>((i * 37) % 400),       (i * 7) % 1000};
    }
  }
}

// On failure the reason is left in world.error and world.ready stays false, which makes each
// benchmark skip with that text. The order matters: our window and context come first and are
// remembered before SDL_Renderer brings its own.
bool SetUp() {
  if (!plat::AppInit(world.error)) return false;
  if (!plat::CreateMainWindow("sprite bench", 1024, 768, true, world.error)) return false;
  displayKind = DisplayKind::OpenGL;
  if (!InitDisplay(1, 1024, 768, 0)) {
    world.error = "InitDisplay failed";
    return false;
  }
  // No vertical sync for either contender: the read-back is the frame's end.
  SDL_GL_SetSwapInterval(0);
  world.ourWindow = SDL_GL_GetCurrentWindow();
  world.ourContext = SDL_GL_GetCurrentContext();
  world.batched = renderDevice;
  // Made while our context is current, so both of our devices work in the same window and context.
  world.unbatched = plat::CreateGLDevice(false);
  if (!world.unbatched->Init(1024, 768, world.error)) return false;
  // The same pictures are uploaded once per device, in the same order, so a sprite's texture index
  // means the same image in either table.
  for (plat::RenderDevice* d : {world.batched, world.unbatched.get()}) {
    std::vector<texture>& table = d == world.batched ? world.batchedTable : world.unbatchedTable;
    for (int k = 0; k < kTextures; ++k) {
      const std::vector<uint32_t> px = SpriteImage(k);
      texture t;
      int rw = 0, rh = 0;
      t.frames.push_back(d->CreateTexture(kSize, kSize, px.data(), rw, rh));
      t.frameCount = 1;
      t.texWidth = rw;
      t.texHeight = rh;
      t.imageWidth = t.imageHeight = kSize;
      table.push_back(t);
    }
  }

  // Hints have to be set before the objects they steer: the driver and batching are read when the
  // renderer is created, the scale quality when a texture is.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  world.sdlWindow = SDL_CreateWindow("sdl renderer", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!world.sdlWindow) {
    world.error = SDL_GetError();
    return false;
  }
  world.sdl = SDL_CreateRenderer(world.sdlWindow, -1, SDL_RENDERER_ACCELERATED);
  SDL_RendererInfo info{};
  // The driver hint is only a request and SDL may fall back to another driver, which would make
  // the comparison meaningless, so the name is checked.
  if (!world.sdl || SDL_GetRendererInfo(world.sdl, &info) != 0 || std::string(info.name) != "opengl") {
    world.error = std::string("no opengl SDL_Renderer: ") + SDL_GetError();
    return false;
  }
  // Gives destination minus source times alpha and leaves the destination's alpha alone. With
  // alpha 100, a source value of 100 takes about 39 off, so 200 becomes about 161. The mode is
  // composed at run time, hence the placeholder in the table.
  families[2].sdlMode = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                                   SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ZERO,
                                                   SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
  for (int k = 0; k < kTextures; ++k) {
    const std::vector<uint32_t> px = SpriteImage(k);
    SDL_Texture* t =
        SDL_CreateTexture(world.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    // The pitch is in bytes: 32 pixels of 4 bytes make 128 a row.
    if (!t || SDL_UpdateTexture(t, nullptr, px.data(), kSize * 4) != 0) {
      world.error = SDL_GetError();
      return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    world.sdlTextures[k] = t;
  }
  // A trial run on one texture: a renderer that can't do a composed mode refuses it here, before
  // any timing. The ordinary mode is put back straight after.
  if (SDL_SetTextureBlendMode(world.sdlTextures[0], families[2].sdlMode) != 0) {
    world.error = std::string("SDL_Renderer lacks reverse subtraction: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureBlendMode(world.sdlTextures[0], SDL_BLENDMODE_BLEND);
  BuildScenes();
  world.ready = true;
  return true;
}

// Also runs after a set-up that stopped halfway, hence the null tests. The SDL objects go first,
// then our context is made current so that the unbatched device frees its GL objects in the
// context that holds them.
void TearDown() {
  for (SDL_Texture* t : world.sdlTextures) {
    if (t) SDL_DestroyTexture(t);
  }
  if (world.sdl) SDL_DestroyRenderer(world.sdl);
  if (world.sdlWindow) SDL_DestroyWindow(world.sdlWindow);
  if (world.ourContext) SDL_GL_MakeCurrent(world.ourWindow, world.ourContext);
  if (world.unbatched) world.unbatched->Shutdown();
  world.unbatched.reset();
  // The last benchmark may have left the unbatched table in place; device and table must match
  // again before the display is released.
  renderDevice = world.batched;
  textureTable = world.batchedTable;
  ReleaseDisplay();
  plat::AppQuit();
}

// Draws with whatever renderDevice and textureTable hold, so the caller must have switched both to
// the same contender and made our context current.
void OurFrame(const std::vector<Sprite>& scene) {
  BeginScene();
  ClearScene();
  for (const Sprite& s : scene) {
    const Family& f = families[s.family];
    DrawSprite(s.texture, s.depth, 0, s.x, s.y, kSize, kSize, s.angle, 0xFFFFFFFFu, f.intensityMode,
               f.colorKeyed, f.intensity, 0.5, 0.5);
  }
  EndScene();
  std::vector<uint32_t> pixel;
  renderDevice->ReadPixels(512, 384, 1, 1, pixel);
  benchmark::DoNotOptimize(pixel.data());
}

void SdlFrame(const std::vector<Sprite>& scene, bool perSpriteMode) {
  SDL_SetRenderDrawColor(world.sdl, 0, 0, 0, 255);
  SDL_RenderClear(world.sdl);
  for (const Sprite& s : scene) {
    SDL_Texture* t = world.sdlTextures[s.texture];
    // SDL keeps blend mode and alpha on the texture, not on the draw call, so the alternating mix
    // has to set them before each copy. The other mixes rely on what BM_Sprites set beforehand.
    if (perSpriteMode) {
      SDL_SetTextureBlendMode(t, families[s.family].sdlMode);
      SDL_SetTextureAlphaMod(t, families[s.family].sdlAlpha);
    }
    // Sprite positions are centres, while SDL wants the top left corner. The null centre further
    // down makes it turn about the middle of this rectangle.
    const SDL_FRect dst{s.x - kSize / 2.0f, s.y - kSize / 2.0f, static_cast<float>(kSize),
                        static_cast<float>(kSize)};
    // Degrees, clockwise on screen.
    SDL_RenderCopyExF(world.sdl, t, nullptr, &dst, -s.angle * 0.9, nullptr, SDL_FLIP_NONE);
  }
  // There is no present call: reading the pixel makes SDL flush its queued draws and wait for the
  // result.
  uint32_t pixel = 0;
  const SDL_Rect one{512, 384, 1, 1};
  SDL_RenderReadPixels(world.sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

enum Contender { kOurs, kOursUnbatched, kSdl };
const char* const kContenderNames[3] = {"ours", "ours-unbatched", "SDL_Renderer"};

// Runs one contender on one mix: selects its state, draws a warm-up frame, then times the loop
// with its own clock as well, because PrintTable needs the averages after the library has
// finished.
void BM_Sprites(benchmark::State& state, Contender who, Mix mix) {
  if (!world.ready) {
    state.SkipWithError(world.error.c_str());
    return;
  }
  const std::vector<Sprite>& scene = world.scenes[mix];
  if (who == kSdl) {
    // An alternating run ends on sprite 4999, family 4, and leaves texture 0 without blending.
    // Unless reset, that would carry over into a later run.
    for (SDL_Texture* t : world.sdlTextures) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(t, 255);
    }
  } else {
    SDL_GL_MakeCurrent(world.ourWindow, world.ourContext);
    renderDevice = who == kOurs ? world.batched : world.unbatched.get();
    textureTable = who == kOurs ? world.batchedTable : world.unbatchedTable;
  }
  // One frame outside the clock: first-use costs (shader variants, uploads) are not the subject.
  if (who == kSdl) {
    SdlFrame(scene, mix == kAlternatingModes);
  } else {
    OurFrame(scene);
  }
  // Reset after the warm-up frame, so that the draw calls divided by frames below cover timed
  // frames only.
  if (who != kSdl) renderDevice->ResetStats();
  int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (who == kSdl) {
      SdlFrame(scene, mix == kAlternatingModes);
    } else {
      OurFrame(scene);
    }
    ++frames;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Result& r = results[std::string(kContenderNames[who]) + "/" + kMixNames[mix]];
  r.msPerFrame.push_back(ms / static_cast<double>(frames));
  state.counters["sprites/s"] = benchmark::Counter(
      static_cast<double>(kSprites) * static_cast<double>(frames), benchmark::Counter::kIsRate);
  if (who != kSdl) {
    r.drawCalls = static_cast<double>(renderDevice->Stats().drawCalls) / static_cast<double>(frames);
    state.counters["draws/frame"] = r.drawCalls;
  }
  renderDevice = world.batched;
}

// Takes a copy, so sorting leaves the caller's order alone. With an even count it returns the
// upper middle value: 3 for 1, 2, 3, 4.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void PrintTable() {
  std::printf("\n%-18s | %9s %11s %7s | %9s | %9s %7s | %8s %8s\n", "mix", "ours ms", "sprites/s", "draws",
              "SDL ms", "unbat. ms", "draws", "ours/SDL", "unb/SDL");
  for (int m = 0; m < kMixCount; ++m) {
    const std::string key = std::string("/") + kMixNames[m];
    // Looking up a missing key adds an empty result, whose median is 0. References into a map
    // survive such insertions.
    const Result& ours = results["ours" + key];
    const Result& single = results["ours-unbatched" + key];
    const Result& sdl = results["SDL_Renderer" + key];
    const double o = Median(ours.msPerFrame), u = Median(single.msPerFrame), s = Median(sdl.msPerFrame);
    // A mix whose runs were filtered out or skipped has no times; leaving it out also avoids
    // dividing by zero. A ratio below 1 means that ours, or the unbatched device, took less time
    // than SDL.
    if (o <= 0 || s <= 0) continue;
    std::printf("%-18s | %9.2f %11.0f %7.0f | %9.2f | %9.2f %7.0f | %8.2f %8.2f\n", kMixNames[m], o,
                kSprites * 1000.0 / o, ours.drawCalls, s, u, single.drawCalls, o / s, u > 0 ? u / s : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A failed set-up doesn't end the program: the benchmarks still register and report the error
  // themselves, and the exit code becomes 1.
  if (!SetUp()) std::fprintf(stderr, "sprite_bench: set-up failed: %s\n", world.error.c_str());
  // Mixes form the outer loop, so the three contenders for one scene run next to each other. Wall
  // time is used because drawing may go on outside this thread.
  for (int m = 0; m < kMixCount; ++m) {
    for (int who = 0; who < 3; ++who) {
      const std::string name = std::string(kContenderNames[who]) + "/" + kMixNames[m];
      benchmark::RegisterBenchmark(name.c_str(), BM_Sprites, static_cast<Contender>(who), static_cast<Mix>(m))
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  TearDown();
  return world.ready ? 0 : 1;
}
