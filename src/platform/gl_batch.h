// Quads batched into indexed draws: the vertex the quad program reads, the streaming vertex
// buffers, and the GL state the batches last set (only what differs is changed).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gl_api.h"
#include "platform/render.h"

namespace plat {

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

// An opaque quad at least this big (a background layer) is drawn without blending: the
// rasteriser then never reads what lies below. Smaller ones keep sharing the blended batches.
constexpr float kUnblendedArea = 1024.0f * 768.0f / 4.0f;

// Nothing of a quad that lies wholly beyond one edge of the virtual screen, or wholly outside
// the depth range, reaches a pixel: clipping would drop all of it.
bool OutOfSight(const Vertex v[4]);
// Corners 0 1 3 2 run round the quad.
float QuadArea(const Vertex v[4]);
// The part of a quad's area on the virtual screen, by the share of its bounding box inside it
// (exact for the upright quads that are most of a frame).
float VisibleArea(const Vertex v[4]);

// Consecutive quads that share texture and blend equation go out as one draw call; a change of
// either, a full batch or the device (at a target switch, a clear, a texture upload, the end of a
// scene) flushes. GL draws primitives in order, so the picture is the one of a draw per quad.
class QuadBatch {
 public:
  // The index buffer and the stream buffers with their vertex layouts, in the current context;
  // left with buffer 0 bound, the one filled first.
  void Create();
  void Destroy();
  // Appends a quad drawn from rect (x, y, w, h texels) of texture. equation GL_NONE: blending off.
  // factor: the f of the blend formulas, clamped to 0..1.
  void Add(GLuint texture, GLenum equation, float factor, BlendMode mode, const Vertex v[4],
           const uint16_t rect[4], QuadStats& stats);
  // Draws the quads collected so far.
  void Flush(QuadStats& stats);
  // Forgets the collected quads undrawn.
  void Drop() { pending_.clear(); }

  // The GL state last set. Whoever else binds a texture on unit 0 (uploads) says so here; the
  // equation GL_NONE stands for blending switched off.
  GLuint boundTexture = 0;
  GLenum equation = GL_FUNC_ADD;

 private:
  GLuint ibo_ = 0;
  GLuint vaos_[kStreamBuffers] = {}, vbos_[kStreamBuffers] = {};
  int stream_ = 0;            // the buffer being filled
  GLsizeiptr streamPos_ = 0;  // in vertices
  std::vector<GpuVertex> pending_;
  GLuint pendingTexture_ = 0;
  GLenum pendingEquation_ = GL_FUNC_ADD;
};

}  // namespace plat
