// OpenGL 3.3 core render device: its state (textures and atlas pages, render targets, the context
// and the frames in flight). The quad program is gl_shader's, the batching gl_batch's.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/app.h"
#include "platform/gl_api.h"
#include "platform/gl_atlas.h"
#include "platform/gl_batch.h"
#include "platform/gl_shader.h"
#include "platform/render.h"

namespace plat {

std::function<void(const std::string&)> deviceMessageHook;

namespace {

void Report(const std::string& text) {
  if (deviceMessageHook) {
    deviceMessageHook(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// Frames the driver may queue ahead of the one being drawn: a fence a frame, and each new frame
// waits for the one two frames back. Without it a driver whose swaps do not throttle (software
// rasterisers, offscreen surfaces) queues frames and their vertex storage without bound.
constexpr int kFramesInFlight = 2;

// Textures up to this side share atlas pages; bigger ones (backgrounds) stay on their own.
constexpr int kAtlasMaxSide = 256;
constexpr int kAtlasPageSide = 2048;
constexpr int kAtlasGap = 2;

struct Target {
  GLuint fbo = 0, depth = 0;
  int w = 0, h = 0;
};

// A texture as the game sees it: a rectangle of a GL texture (an atlas page or its own).
struct TexRecord {
  GLuint name = 0;
  int page = -1;  // -1: the GL texture is its own
  uint16_t rect[4] = {0, 0, 0, 0};
  bool live = false;
};

// Pixels (may be null: the texels stay undefined) are h rows of stride texels (0: w).
GLuint NewGlTexture(int w, int h, const uint32_t* pixels, int stride = 0) {
  GLuint name = 0;
  gl.GenTextures(1, &name);
  gl.BindTexture(GL_TEXTURE_2D, name);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (pixels && stride != 0 && stride != w) gl.PixelStorei(GL_UNPACK_ROW_LENGTH, stride);
  // ARGB words are B, G, R, A bytes on a little-endian machine: exactly GL_BGRA with the reversed
  // packed type, on any byte order. The storage is made once, with the pixels: a driver then picks
  // the layout they come in (immutable storage named before the pixels made Mesa's software
  // rasteriser pick RGBA and swizzle every upload, 8 % slower start-up).
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  if (pixels && stride != 0 && stride != w) gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return name;
}

class GLDevice final : public RenderDevice {
 public:
  GLDevice(bool batching, bool drawLess) : batching_(batching), drawLess_(drawLess) {}
  ~GLDevice() override {
    if (ready_ && SDL_GL_GetCurrentContext()) Shutdown();
  }

  bool Init(int width, int height, std::string& error) override;
  void Shutdown() override;
  int MaxTextureSize() const override { return maxTextureSize_; }
  TextureId CreateTexture(int w, int h, const uint32_t* pixels, int& realW, int& realH,
                          int stride = 0) override;
  TextureId CreateRenderTarget(int w, int h, int& realW, int& realH) override;
  void ReleaseTexture(TextureId id) override;
  void SetRenderTarget(TextureId target) override;
  void BeginScene() override;
  void Clear(uint32_t argb, float depth) override;
  void ClearRect(int x, int y, int w, int h, uint32_t argb, float depth) override;
  void DrawQuad(TextureId texture, BlendMode mode, float factor, const Vertex v[4]) override;
  void EndScene() override { Flush(); }
  void Present() override;
  bool ReadPixels(int x, int y, int w, int h, std::vector<uint32_t>& out) override;
  int Width() const override { return backW_; }
  int Height() const override { return backH_; }
  QuadStats Stats() const override { return stats_; }
  void ResetStats() override { stats_ = {}; }

 private:
  TextureId Create(int w, int h, const uint32_t* pixels, bool shared, int& realW, int& realH, int stride = 0);
  void MakePage(int page);
  void MakeOpenPages();
  void Flush() { batch_.Flush(stats_); }
  void BindTarget();
  void RefreshBackBufferSize();
  bool CheckContext();
  void ReleaseFences();

  bool batching_;
  bool drawLess_;
  bool ready_ = false;
  int maxTextureSize_ = 0;
  int backW_ = 0, backH_ = 0;
  GLuint program_ = 0;
  QuadBatch batch_;
  TextureId white_ = 0;
  std::vector<TexRecord> textures_;  // index = id - 1
  std::vector<GLuint> pages_;        // 0: not made yet
  ShelfPacker packer_{kAtlasPageSide, kAtlasGap};
  // Small textures wait here, gap included, until the first draw that needs one: then every open
  // page is made at the size it holds and closed. Pages stay open until then so that a late small
  // texture still fills a gap of an early page, as the start-up's order would have it.
  struct twaiting {
    TextureId id;
    int x, y, w, h;
    std::vector<uint32_t> texels;
  };
  std::vector<twaiting> waiting_;
  bool atlas_ = false;
  GLint mapLoc_ = -1;
  std::unordered_map<TextureId, Target> targets_;
  TextureId target_ = 0;
  SDL_GLContext context_ = nullptr;
  bool contextLost_ = false;
  GLsync fences_[kFramesInFlight] = {};
  int fenceSlot_ = 0;
  QuadStats stats_;
};

bool GLDevice::Init(int width, int height, std::string& error) {
  if (!SDL_GL_GetCurrentContext()) {
    error = "no current OpenGL context";
    return false;
  }
  if (!LoadGlApi(error)) return false;
  context_ = SDL_GL_GetCurrentContext();
  contextLost_ = false;
  GLint major = 0, minor = 0;
  gl.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl.GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33) {
    error = "OpenGL 3.3 needed, the context offers " + std::to_string(major) + "." + std::to_string(minor);
    return false;
  }
  GLint dualSource = 0;
  gl.GetIntegerv(GL_MAX_DUAL_SOURCE_DRAW_BUFFERS, &dualSource);
  if (dualSource < 1) {
    error = "OpenGL context without dual-source blending";
    return false;
  }

  program_ = BuildQuadProgram(error);
  if (!program_) return false;
  gl.UseProgram(program_);
  gl.Uniform1i(gl.GetUniformLocation(program_, "uTex"), 0);
  mapLoc_ = gl.GetUniformLocation(program_, "uMap");
  batch_.Create();

  gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  atlas_ = maxTextureSize_ >= kAtlasPageSide;
  gl.ActiveTexture(GL_TEXTURE0);
  const uint32_t whitePixel = 0xFFFFFFFFu;
  int rw, rh;
  white_ = CreateTexture(1, 1, &whitePixel, rw, rh);
  if (!white_) {
    error = "OpenGL texture creation failed";
    ready_ = true;
    Shutdown();
    return false;
  }

  // The fixed state: no culling (GL default), depth less-or-equal with writes, one blend function.
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_SCISSOR_TEST);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_ONE, GL_SRC1_COLOR);
  gl.BlendEquation(GL_FUNC_ADD);
  batch_.equation = GL_FUNC_ADD;
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);

  backW_ = width;
  backH_ = height;
  target_ = 0;
  ready_ = true;
  BindTarget();
  if (gl.GetError() != GL_NO_ERROR) {
    error = "OpenGL error while setting up the render state";
    Shutdown();
    return false;
  }
  return true;
}

void GLDevice::Shutdown() {
  if (!ready_) return;
  batch_.Drop();
  ReleaseFences();
  for (auto& [id, t] : targets_) {
    gl.DeleteFramebuffers(1, &t.fbo);
    gl.DeleteRenderbuffers(1, &t.depth);
  }
  targets_.clear();
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  for (TexRecord& t : textures_) {
    if (t.live && t.page < 0) gl.DeleteTextures(1, &t.name);
  }
  textures_.clear();
  if (!pages_.empty()) gl.DeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
  pages_.clear();
  waiting_.clear();
  packer_ = ShelfPacker(kAtlasPageSide, kAtlasGap);
  white_ = 0;
  batch_.Destroy();
  gl.UseProgram(0);
  gl.DeleteProgram(program_);
  program_ = 0;
  target_ = 0;
  ready_ = false;
}

TextureId GLDevice::CreateTexture(int w, int h, const uint32_t* pixels, int& realW, int& realH, int stride) {
  return Create(w, h, pixels, atlas_ && w <= kAtlasMaxSide && h <= kAtlasMaxSide, realW, realH, stride);
}

TextureId GLDevice::Create(int w, int h, const uint32_t* pixels, bool shared, int& realW, int& realH,
                           int stride) {
  realW = realH = 0;
  if (w < 1 || h < 1 || w > maxTextureSize_ || h > maxTextureSize_ || (stride != 0 && stride < w)) return 0;
  if (stride == 0) stride = w;
  Flush();
  std::vector<uint32_t> blank;
  if (!pixels) {
    blank.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    pixels = blank.data();
    stride = w;
  }
  TexRecord t;
  AtlasSlot slot = shared ? packer_.Place(w, h) : AtlasSlot{};
  if (slot.page >= 0) {
    if (pages_.size() <= static_cast<size_t>(slot.page)) pages_.resize(static_cast<size_t>(slot.page) + 1, 0);
    t.page = slot.page;
    // The gap right of and below the picture goes up as zeros with it, as a blank page had them.
    twaiting wait{
        static_cast<TextureId>(textures_.size() + 1), slot.x, slot.y, w + kAtlasGap, h + kAtlasGap, {}};
    wait.texels.assign(static_cast<size_t>(wait.w) * static_cast<size_t>(wait.h), 0u);
    for (int y = 0; y < h; ++y) {
      std::memcpy(&wait.texels[static_cast<size_t>(y) * static_cast<size_t>(wait.w)],
                  pixels + static_cast<size_t>(y) * static_cast<size_t>(stride), static_cast<size_t>(w) * 4);
    }
    waiting_.push_back(std::move(wait));
  } else {
    t.name = NewGlTexture(w, h, pixels, stride);
  }
  if (t.page < 0) batch_.boundTexture = t.name;
  if (gl.GetError() != GL_NO_ERROR) {
    if (t.page < 0) {
      gl.DeleteTextures(1, &t.name);
    } else {
      waiting_.pop_back();
    }
    batch_.boundTexture = 0;
    return 0;
  }
  t.rect[0] = static_cast<uint16_t>(slot.page >= 0 ? slot.x : 0);
  t.rect[1] = static_cast<uint16_t>(slot.page >= 0 ? slot.y : 0);
  t.rect[2] = static_cast<uint16_t>(w);
  t.rect[3] = static_cast<uint16_t>(h);
  t.live = true;
  textures_.push_back(t);
  realW = w;
  realH = h;
  return static_cast<TextureId>(textures_.size());
}

void GLDevice::MakePage(int page) {
  if (page < 0) return;
  if (pages_.size() <= static_cast<size_t>(page)) pages_.resize(static_cast<size_t>(page) + 1, 0);
  if (pages_[static_cast<size_t>(page)] != 0) return;
  int w = 0, h = 0;
  packer_.Extent(page, w, h);
  packer_.Close(page);
  // Only the waiting rectangles and their gaps are ever sampled; the rest of the page may hold
  // anything.
  const GLuint name = NewGlTexture(std::max(w, 1), std::max(h, 1), nullptr);
  pages_[static_cast<size_t>(page)] = name;
  batch_.boundTexture = name;
  std::vector<twaiting> others;
  for (twaiting& wait : waiting_) {
    TexRecord& t = textures_[wait.id - 1];
    if (t.page != page) {
      others.push_back(std::move(wait));
      continue;
    }
    t.name = name;
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, wait.x, wait.y, wait.w, wait.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     wait.texels.data());
  }
  waiting_ = std::move(others);
  if (gl.GetError() != GL_NO_ERROR) Report("Grafik: eine Atlas-Seite konnte nicht angelegt werden.");
}

void GLDevice::MakeOpenPages() {
  for (size_t p = 0; p < pages_.size(); ++p) {
    if (pages_[p] == 0) MakePage(static_cast<int>(p));
  }
}

TextureId GLDevice::CreateRenderTarget(int w, int h, int& realW, int& realH) {
  // A render target keeps a GL texture of its own: the framebuffer covers all of it.
  TextureId id = Create(w, h, nullptr, false, realW, realH);
  if (!id) return 0;
  Target t;
  t.w = w;
  t.h = h;
  gl.GenRenderbuffers(1, &t.depth);
  gl.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  gl.GenFramebuffers(1, &t.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[id - 1].name, 0);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  targets_[id] = t;
  BindTarget();
  if (!complete) {
    ReleaseTexture(id);
    realW = realH = 0;
    return 0;
  }
  return id;
}

void GLDevice::ReleaseTexture(TextureId id) {
  if (!ready_ || id == 0 || id == white_ || id > textures_.size() || !textures_[id - 1].live) return;
  Flush();
  auto it = targets_.find(id);
  if (it != targets_.end()) {
    gl.DeleteFramebuffers(1, &it->second.fbo);
    gl.DeleteRenderbuffers(1, &it->second.depth);
    targets_.erase(it);
    if (target_ == id) {
      target_ = 0;
      BindTarget();
    }
  }
  TexRecord& t = textures_[id - 1];
  t.live = false;
  // Atlas space is not handed out again: textures are made at start-up and released at shutdown.
  if (t.page < 0) {
    gl.DeleteTextures(1, &t.name);
    if (batch_.boundTexture == t.name) batch_.boundTexture = 0;
  }
}

void GLDevice::RefreshBackBufferSize() {
  int w = 0, h = 0;
  DrawableSize(w, h);
  if (w > 0 && h > 0) {
    backW_ = w;
    backH_ = h;
  }
}

// Binds the current target and maps the 1024 x 768 virtual screen onto all of it. A render
// target is drawn upside down so that its first texture row is the top of the picture, as for
// textures made from images.
void GLDevice::BindTarget() {
  auto it = target_ ? targets_.find(target_) : targets_.end();
  if (it == targets_.end()) {
    target_ = 0;
    RefreshBackBufferSize();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The picture keeps its aspect in any window or screen; the clear still covers the bars.
    const PictureRect r = PictureArea(backW_, backH_);
    gl.Viewport(r.x, backH_ - r.y - r.h, r.w, r.h);
    gl.Uniform4f(mapLoc_, 2.0f / 1024.0f, -2.0f / 768.0f, -1.0f, 1.0f);
  } else {
    gl.BindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
    gl.Viewport(0, 0, it->second.w, it->second.h);
    gl.Uniform4f(mapLoc_, 2.0f / 1024.0f, 2.0f / 768.0f, -1.0f, -1.0f);
  }
}

void GLDevice::SetRenderTarget(TextureId target) {
  if (!ready_) return;
  Flush();
  target_ = target;
  BindTarget();
}

// Without the device's context current every GL call does nothing and glGetError says nothing:
// the picture would stay black in silence. Said once, then the main window's context is made
// current again where it still exists.
bool GLDevice::CheckContext() {
  if (SDL_GL_GetCurrentContext() == context_) {
    contextLost_ = false;
    return true;
  }
  if (!contextLost_) {
    Report(SDL_GL_GetCurrentContext()
               ? "Grafik: zu Beginn des Bildes ist ein fremder OpenGL-Kontext aktiv; der des Spiels wird "
                 "wieder aktiviert."
               : "Grafik: zu Beginn des Bildes ist kein OpenGL-Kontext aktiv; der des Spiels wird wieder "
                 "aktiviert.");
    contextLost_ = true;
  }
  return MakeGLContextCurrent() && SDL_GL_GetCurrentContext() == context_;
}

void GLDevice::ReleaseFences() {
  for (GLsync& f : fences_) {
    if (f) gl.DeleteSync(f);
    f = nullptr;
  }
  fenceSlot_ = 0;
}

void GLDevice::BeginScene() {
  if (!ready_) return;
  if (!CheckContext()) return;
  // The window may have changed size (full screen switch): the viewport follows the drawable.
  if (target_ == 0) BindTarget();
}

void GLDevice::Clear(uint32_t argb, float depth) {
  if (!ready_) return;
  Flush();
  gl.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                (argb >> 24) / 255.0f);
  gl.ClearDepth(depth);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLDevice::ClearRect(int x, int y, int w, int h, uint32_t argb, float depth) {
  if (!ready_ || w <= 0 || h <= 0) return;
  // A render target is stored upside down (its first row is the picture's top), the back buffer
  // the GL way round.
  auto it = target_ ? targets_.find(target_) : targets_.end();
  const int glY = it != targets_.end() ? y : backH_ - y - h;
  Flush();  // the batch so far is drawn unclipped
  gl.Enable(GL_SCISSOR_TEST);
  gl.Scissor(x, glY, w, h);
  Clear(argb, depth);
  gl.Disable(GL_SCISSOR_TEST);
}

void GLDevice::DrawQuad(TextureId texture, BlendMode mode, float factor, const Vertex v[4]) {
  if (!ready_) return;
  ++stats_.quads;
  if (drawLess_ && OutOfSight(v)) {
    ++stats_.skipped;
    return;
  }
  // Unknown or released ids draw as the white texture, like no texture at all.
  const bool known = texture && texture <= textures_.size() && textures_[texture - 1].live;
  const TexRecord& t = known ? textures_[texture - 1] : textures_[white_ - 1];
  if (t.name == 0) MakeOpenPages();
  stats_.pixels += VisibleArea(v);
  const GLuint tex = t.name;
  GLenum equation = mode == BlendMode::Subtractive ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD;
  if (drawLess_ && mode == BlendMode::Opaque && QuadArea(v) >= kUnblendedArea) {
    equation = GL_NONE;
    ++stats_.unblended;
  }
  batch_.Add(tex, equation, factor, mode, v, t.rect, stats_);
  if (!batching_) Flush();
}

void GLDevice::Present() {
  if (!ready_) return;
  Flush();
  SwapMainWindow();
  if (SDL_GL_GetCurrentContext() != context_) return;
  GLsync& oldest = fences_[fenceSlot_];
  if (oldest) {
    // Bounded: a driver that never signals must not hang the game; a second is far beyond any
    // frame.
    for (int i = 0; i < 10; ++i) {
      const GLenum r = gl.ClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 100000000);
      if (r != GL_TIMEOUT_EXPIRED) break;
    }
    gl.DeleteSync(oldest);
  }
  oldest = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  fenceSlot_ = (fenceSlot_ + 1) % kFramesInFlight;
}

bool GLDevice::ReadPixels(int x, int y, int w, int h, std::vector<uint32_t>& out) {
  if (!ready_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > backW_ || y + h > backH_) return false;
  Flush();
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  GLint drawn = 0;
  gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &drawn);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl.ReadPixels(x, backH_ - y - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
  // GL rows run bottom-up; the back buffer has no alpha of its own that anyone sees.
  for (int r = 0; r < h / 2; ++r) {
    std::swap_ranges(out.begin() + static_cast<ptrdiff_t>(r) * w,
                     out.begin() + static_cast<ptrdiff_t>(r + 1) * w,
                     out.begin() + static_cast<ptrdiff_t>(h - 1 - r) * w);
  }
  for (uint32_t& p : out) p |= 0xFF000000u;
  return gl.GetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<RenderDevice> CreateGLDevice(bool batching, bool drawLess) {
  return std::make_unique<GLDevice>(batching, drawLess);
}

}  // namespace plat
