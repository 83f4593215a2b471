// OpenGL 3.3 core render device: one shader for all five blend families, small textures packed into
// shared atlas pages, quads batched into indexed draws from a streaming vertex buffer.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/app.h"
#include "platform/gl_api.h"
#include "platform/gl_atlas.h"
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

// What the shader receives per corner. Factor and family travel with the vertex so that a change
// of intensity or of family within one blend equation does not end a batch.
struct GpuVertex {
  float x, y, z;
  uint32_t color;  // bytes B, G, R, A in memory: read as GL_BGRA
  float u, v;
  uint8_t factor;  // f * 255
  uint8_t family;  // BlendMode
  uint8_t pad[2];
  uint16_t rect[4];  // the texture's texels in its GL texture: x, y, w, h
};
static_assert(sizeof(GpuVertex) == 36);

// Quads of one draw call at most (16-bit indices would reach 16384); the busiest frames hold about
// a thousand quads in all.
constexpr int kMaxBatchQuads = 8192;
// Vertices stream through two buffers in turn, each refilled from its start once the other is
// full: long after the frames that drew from it have finished, with no fresh storage to allocate
// (orphaning one buffer made the driver hand out new memory every 65 frames of the busiest level,
// and the page faults of filling it cost a whole frame). Together as big as the one buffer was.
constexpr GLsizeiptr kStreamBytes = 2 << 20;
constexpr int kStreamBuffers = 2;
static_assert(kStreamBytes >= GLsizeiptr{kMaxBatchQuads} * 4 * GLsizeiptr{sizeof(GpuVertex)});
// Textures up to this side share atlas pages; bigger ones (backgrounds) stay on their own.
constexpr int kAtlasMaxSide = 256;
constexpr int kAtlasPageSide = 2048;
constexpr int kAtlasGap = 2;
// An opaque quad at least this big (a background layer) is drawn without blending: the
// rasteriser then never reads what lies below. Smaller ones keep sharing the blended batches.
constexpr float kUnblendedArea = 1024.0f * 768.0f / 4.0f;

// Nothing of a quad that lies wholly beyond one edge of the virtual screen, or wholly outside
// the depth range, reaches a pixel: clipping would drop all of it.
bool OutOfSight(const Vertex v[4]) {
  auto all = [&](auto test) { return test(v[0]) && test(v[1]) && test(v[2]) && test(v[3]); };
  return all([](const Vertex& c) { return c.x <= 0.0f; }) ||
         all([](const Vertex& c) { return c.x >= 1024.0f; }) ||
         all([](const Vertex& c) { return c.y <= 0.0f; }) ||
         all([](const Vertex& c) { return c.y >= 768.0f; }) ||
         all([](const Vertex& c) { return c.z < 0.0f; }) ||
         all([](const Vertex& c) { return c.z > 1000.0f; });
}

// Corners 0 1 3 2 run round the quad.
float QuadArea(const Vertex v[4]) {
  const int ring[4] = {0, 1, 3, 2};
  float twice = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const Vertex& a = v[ring[i]];
    const Vertex& b = v[ring[(i + 1) % 4]];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

// The part of a quad's area on the virtual screen, by the share of its bounding box inside it
// (exact for the upright quads that are most of a frame).
float VisibleArea(const Vertex v[4]) {
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  const float box = (x1 - x0) * (y1 - y0);
  if (box <= 0.0f) return 0.0f;
  const float seen = std::max(0.0f, std::min(x1, 1024.0f) - std::max(x0, 0.0f)) *
                     std::max(0.0f, std::min(y1, 768.0f) - std::max(y0, 0.0f));
  return QuadArea(v) * seen / box;
}

// Every family is expressed as colour = src0 + dst * src1 (dual-source blending), so additive,
// translucent, keyed and opaque share one GL blend state and only subtractive (reverse subtract)
// differs. Alpha is blended with the same factors the colour uses, as the fixed-function blend
// did: it matters for the intro layer, which is later drawn by its own alpha.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aParams;
layout(location = 4) in uvec4 aRect;
uniform vec4 uMap;
out vec3 vColor;
out vec2 vUv;
flat out float vFactor;
flat out int vFamily;
flat out vec4 vRect;
void main() {
  // Depth 0..1000 onto the clip range; pinned inside it so that 1000 is never lost to rounding,
  // while anything outside 0..1000 stays outside and is clipped.
  float z = aPos.z / 500.0 - 1.0;
  if (aPos.z >= 0.0 && aPos.z <= 1000.0) z = clamp(z, -1.0, 1.0);
  gl_Position = vec4(aPos.x * uMap.x + uMap.z, aPos.y * uMap.y + uMap.w, z, 1.0);
  vColor = aColor.rgb;
  vUv = aUv;
  vFactor = aParams.x;
  vFamily = int(aParams.y * 255.0 + 0.5);
  vRect = vec4(aRect);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vColor;
in vec2 vUv;
flat in float vFactor;
flat in int vFamily;
flat in vec4 vRect;
uniform sampler2D uTex;
layout(location = 0, index = 0) out vec4 oSrc;
layout(location = 0, index = 1) out vec4 oDst;
void main() {
  // Clamp to edge within the texture's own rectangle: keeping the sample point between the
  // outer texel centres is exactly what clamping does under linear filtering.
  vec2 s = clamp(vUv * vRect.zw, vec2(0.5), vRect.zw - vec2(0.5));
  vec4 t = texture(uTex, (vRect.xy + s) / vec2(textureSize(uTex, 0)));
  vec3 c = t.rgb * vColor;
  float f = vFactor;
  float a;
  float keep;
  if (vFamily <= 1) {          // additive, subtractive: dest +- src * a
    a = t.a * f + f * (1.0 - f);
    keep = 1.0;
  } else if (vFamily == 2) {   // translucent
    a = t.a * f;
    keep = 1.0 - a;
  } else if (vFamily == 3) {   // colour keyed: texels the key cleared (alpha rounds to 0) vanish
    a = t.a;
    if (a * 255.0 < 0.5) discard;
    keep = 1.0 - a;
  } else {                     // opaque copy
    oSrc = vec4(c, t.a);
    oDst = vec4(0.0);
    return;
  }
  oSrc = vec4(c * a, a * a);
  oDst = vec4(keep);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 1, &source, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compilation failed: ") + log;
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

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
  void Flush();
  void BindTarget();
  void RefreshBackBufferSize();
  bool CheckContext();
  void ReleaseFences();

  bool batching_;
  bool drawLess_;
  bool ready_ = false;
  int maxTextureSize_ = 0;
  int backW_ = 0, backH_ = 0;
  GLuint program_ = 0, ibo_ = 0;
  GLuint vaos_[kStreamBuffers] = {}, vbos_[kStreamBuffers] = {};
  int stream_ = 0;  // the buffer being filled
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
  GLsizeiptr streamPos_ = 0;  // in vertices
  std::unordered_map<TextureId, Target> targets_;
  TextureId target_ = 0;
  SDL_GLContext context_ = nullptr;
  bool contextLost_ = false;
  GLsync fences_[kFramesInFlight] = {};
  int fenceSlot_ = 0;

  // The batch being collected and the GL state last set. The equation GL_NONE stands for
  // blending switched off.
  std::vector<GpuVertex> pending_;
  GLuint pendingTexture_ = 0;
  GLenum pendingEquation_ = GL_FUNC_ADD;
  GLuint boundTexture_ = 0;
  GLenum equation_ = GL_FUNC_ADD;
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

  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    gl.DeleteShader(vs);
    return false;
  }
  program_ = gl.CreateProgram();
  gl.AttachShader(program_, vs);
  gl.AttachShader(program_, fs);
  gl.LinkProgram(program_);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint linked = 0;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    gl.DeleteProgram(program_);
    program_ = 0;
    return false;
  }
  gl.UseProgram(program_);
  gl.Uniform1i(gl.GetUniformLocation(program_, "uTex"), 0);
  mapLoc_ = gl.GetUniformLocation(program_, "uMap");

  // Corners 0 1 2 3 of a quad are a strip: triangles 0-1-2 and 1-3-2.
  std::vector<uint16_t> indices(static_cast<size_t>(kMaxBatchQuads) * 6);
  for (int q = 0; q < kMaxBatchQuads; ++q) {
    const uint16_t b = static_cast<uint16_t>(q * 4);
    uint16_t* i = &indices[static_cast<size_t>(q) * 6];
    i[0] = b;
    i[1] = b + 1;
    i[2] = b + 2;
    i[3] = b + 1;
    i[4] = b + 3;
    i[5] = b + 2;
  }
  gl.GenBuffers(1, &ibo_);
  gl.GenVertexArrays(kStreamBuffers, vaos_);
  gl.GenBuffers(kStreamBuffers, vbos_);
  const GLsizei stride = sizeof(GpuVertex);
  for (int k = kStreamBuffers - 1; k >= 0; --k) {
    gl.BindVertexArray(vaos_[k]);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (k == kStreamBuffers - 1) {
      gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                    indices.data(), GL_STATIC_DRAW);
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, vbos_[k]);
    gl.BufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<void*>(offsetof(GpuVertex, factor)));
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, rect)));
  }
  // Left with buffer 0 bound, the one filled first.
  stream_ = 0;
  streamPos_ = 0;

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
  equation_ = GL_FUNC_ADD;
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);

  backW_ = width;
  backH_ = height;
  target_ = 0;
  ready_ = true;
  BindTarget();
  pending_.reserve(static_cast<size_t>(kMaxBatchQuads) * 4);
  if (gl.GetError() != GL_NO_ERROR) {
    error = "OpenGL error while setting up the render state";
    Shutdown();
    return false;
  }
  return true;
}

void GLDevice::Shutdown() {
  if (!ready_) return;
  pending_.clear();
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
  gl.DeleteBuffers(kStreamBuffers, vbos_);
  gl.DeleteBuffers(1, &ibo_);
  gl.DeleteVertexArrays(kStreamBuffers, vaos_);
  gl.UseProgram(0);
  gl.DeleteProgram(program_);
  for (int k = 0; k < kStreamBuffers; ++k) vaos_[k] = vbos_[k] = 0;
  ibo_ = program_ = 0;
  stream_ = 0;
  boundTexture_ = 0;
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
  if (t.page < 0) boundTexture_ = t.name;
  if (gl.GetError() != GL_NO_ERROR) {
    if (t.page < 0) {
      gl.DeleteTextures(1, &t.name);
    } else {
      waiting_.pop_back();
    }
    boundTexture_ = 0;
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
  boundTexture_ = name;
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
    if (boundTexture_ == t.name) boundTexture_ = 0;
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
  if (!pending_.empty() &&
      (tex != pendingTexture_ || equation != pendingEquation_ || pending_.size() >= kMaxBatchQuads * 4u)) {
    Flush();
  }
  pendingTexture_ = tex;
  pendingEquation_ = equation;
  const float f = std::clamp(factor, 0.0f, 1.0f);
  const uint8_t f8 = static_cast<uint8_t>(f * 255.0f + 0.5f);
  for (int i = 0; i < 4; ++i) {
    pending_.push_back({v[i].x,
                        v[i].y,
                        v[i].z,
                        v[i].color,
                        v[i].u,
                        v[i].v,
                        f8,
                        static_cast<uint8_t>(mode),
                        {0, 0},
                        {t.rect[0], t.rect[1], t.rect[2], t.rect[3]}});
  }
  if (!batching_) Flush();
}

void GLDevice::Flush() {
  if (pending_.empty()) return;
  if (boundTexture_ != pendingTexture_) {
    gl.BindTexture(GL_TEXTURE_2D, pendingTexture_);
    boundTexture_ = pendingTexture_;
  }
  if (equation_ != pendingEquation_) {
    // The opaque family's blend (src * 1 + dest * 0) gives exactly what no blending gives.
    if (pendingEquation_ == GL_NONE) {
      gl.Disable(GL_BLEND);
    } else {
      if (equation_ == GL_NONE) gl.Enable(GL_BLEND);
      gl.BlendEquation(pendingEquation_);
    }
    equation_ = pendingEquation_;
  }
  const GLsizeiptr count = static_cast<GLsizeiptr>(pending_.size());
  const GLsizeiptr capacity = kStreamBytes / static_cast<GLsizeiptr>(sizeof(GpuVertex));
  if (streamPos_ + count > capacity) {
    stream_ = (stream_ + 1) % kStreamBuffers;
    gl.BindVertexArray(vaos_[stream_]);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbos_[stream_]);
    streamPos_ = 0;
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, streamPos_ * static_cast<GLsizeiptr>(sizeof(GpuVertex)),
                   count * static_cast<GLsizeiptr>(sizeof(GpuVertex)), pending_.data());
  gl.DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLint>(streamPos_));
  streamPos_ += count;
  ++stats_.drawCalls;
  pending_.clear();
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
