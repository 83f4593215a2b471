// Render devices: the OpenGL 3.3 device for the game and the recording device (no window, no GL)
// for tests and --null-device. Both sit behind one small interface chosen at run time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Blend families of DrawSprite.
enum class BlendMode : uint8_t {
  Additive,     // dest + src * a,            a = texelAlpha * f + f * (1 - f)
  Subtractive,  // dest - src * a,            same a
  Translucent,  // src * a + dest * (1 - a),  a = texelAlpha * f
  ColorKeyed,   // like Translucent with a = texelAlpha, texels of alpha < 1/255 dropped (no depth)
  Opaque,       // src copied, every texel written
};

// One corner of a quad, already in virtual-screen space (x right, y down, z = depth 0..1000).
struct Vertex {
  float x, y, z;
  uint32_t color;  // ARGB; rgb multiplies the texel, alpha unused
  float u, v;
};

struct QuadStats {
  uint64_t quads = 0;
  uint64_t drawCalls = 0;
  uint64_t skipped = 0;    // out of sight: nothing drawn
  uint64_t unblended = 0;  // big opaque quads drawn with blending off
  double pixels = 0;       // area of the quads drawn, clipped to the virtual screen (fill)
};

using TextureId = uint32_t;  // 0 = none

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Creates the device for a back buffer of width x height pixels. False with a reason text.
  virtual bool Init(int width, int height, std::string& error) = 0;
  virtual void Shutdown() = 0;
  virtual int MaxTextureSize() const = 0;
  // A texture of at least w x h texels holding pixels (ARGB 0xAARRGGBB, row-major, h rows of
  // stride texels of which the first w count; stride 0 means w; pixels may be null for an empty
  // one). realW/realH receive the created size.
  virtual TextureId CreateTexture(int w, int h, const uint32_t* pixels, int& realW, int& realH,
                                  int stride = 0) = 0;
  // A texture that can also be rendered into (with its own depth buffer).
  virtual TextureId CreateRenderTarget(int w, int h, int& realW, int& realH) = 0;
  virtual void ReleaseTexture(TextureId id) = 0;
  // 0 = the back buffer.
  virtual void SetRenderTarget(TextureId target) = 0;
  virtual void BeginScene() = 0;
  virtual void Clear(uint32_t argb, float depth) = 0;
  // Clears only the pixels x..x+w-1, y..y+h-1 of the current target (top-left origin).
  virtual void ClearRect(int x, int y, int w, int h, uint32_t argb, float depth) = 0;
  // factor: the f of the blend formulas (0..1); ignored by ColorKeyed and Opaque.
  virtual void DrawQuad(TextureId texture, BlendMode mode, float factor, const Vertex v[4]) = 0;
  virtual void EndScene() = 0;
  virtual void Present() = 0;
  // Reads back buffer pixels (top-left origin) as ARGB; false when the device has no pixels.
  virtual bool ReadPixels(int x, int y, int w, int h, std::vector<uint32_t>& out) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual QuadStats Stats() const = 0;
  virtual void ResetStats() = 0;
};

// Where the GL device reports trouble it meets while drawing, one line each (stderr when unset).
extern std::function<void(const std::string&)> deviceMessageHook;

// Draws through OpenGL 3.3 core in the current SDL GL context (created by the app layer).
// batching=false gives one draw call per quad (for comparison benchmarks). drawLess=false draws
// every quad blended, even where that cannot change a pixel (the reference for the savings).
std::unique_ptr<RenderDevice> CreateGLDevice(bool batching = true, bool drawLess = true);

// Records quads; textures are ids with sizes only.
struct RecordedQuad {
  TextureId texture;
  BlendMode mode;
  float factor;
  Vertex v[4];
  TextureId target;
};
class RecordingDevice : public RenderDevice {
 public:
  explicit RecordingDevice(int maxTextureSize = 4096) : maxTextureSize_(maxTextureSize) {}
  bool Init(int width, int height, std::string& error) override;
  void Shutdown() override {}
  int MaxTextureSize() const override { return maxTextureSize_; }
  TextureId CreateTexture(int w, int h, const uint32_t* pixels, int& realW, int& realH,
                          int stride = 0) override;
  TextureId CreateRenderTarget(int w, int h, int& realW, int& realH) override;
  void ReleaseTexture(TextureId id) override;
  void SetRenderTarget(TextureId target) override { target_ = target; }
  void BeginScene() override { ++scenes; }
  void Clear(uint32_t, float) override { ++clears; }
  void ClearRect(int x, int y, int w, int h, uint32_t argb, float) override {
    rectClears.push_back({x, y, w, h, argb, target_});
  }
  void DrawQuad(TextureId texture, BlendMode mode, float factor, const Vertex v[4]) override;
  void EndScene() override {}
  void Present() override { ++presents; }
  bool ReadPixels(int, int, int, int, std::vector<uint32_t>&) override { return false; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  QuadStats Stats() const override { return stats_; }
  void ResetStats() override { stats_ = {}; }

  // Keeps quads only when asked (tests); counting is always on.
  bool keepQuads = false;
  std::vector<RecordedQuad> quads;
  int scenes = 0, clears = 0, presents = 0;
  struct RectClear {
    int x, y, w, h;
    uint32_t argb;
    TextureId target;
  };
  std::vector<RectClear> rectClears;
  int liveTextures = 0;
  struct TexInfo {
    int w, h;
    bool live;
  };
  std::vector<TexInfo> textures;  // index = id - 1

 private:
  int maxTextureSize_;
  int width_ = 0, height_ = 0;
  TextureId target_ = 0;
  QuadStats stats_;
};

}  // namespace plat
