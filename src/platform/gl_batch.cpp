// Batching quads into indexed draws from two streaming vertex buffers.
#include "platform/gl_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plat {

// All four corners must lie beyond the same edge; a quad with corners past different edges may
// still cross the screen and is kept. The depth tests are strict because 0 and 1000 themselves are
// visible.
bool OutOfSight(const Vertex v[4]) {
  auto all = [&](auto test) { return test(v[0]) && test(v[1]) && test(v[2]) && test(v[3]); };
  return all([](const Vertex& c) { return c.x <= 0.0f; }) ||
         all([](const Vertex& c) { return c.x >= 1024.0f; }) ||
         all([](const Vertex& c) { return c.y <= 0.0f; }) ||
         all([](const Vertex& c) { return c.y >= 768.0f; }) ||
         all([](const Vertex& c) { return c.z < 0.0f; }) ||
         all([](const Vertex& c) { return c.z > 1000.0f; });
}

float QuadArea(const Vertex v[4]) {
  const int ring[4] = {0, 1, 3, 2};
  float twice = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const Vertex& a = v[ring[i]];
    const Vertex& b = v[ring[(i + 1) % 4]];
    // The shoelace sum. For a 10 by 20 upright quad the four terms are 0, 200, 200 and 0, which
    // halves to 200. The abs below makes the winding direction irrelevant.
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

float VisibleArea(const Vertex v[4]) {
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  const float box = (x1 - x0) * (y1 - y0);
  // A quad without width or height would otherwise divide by zero below.
  if (box <= 0.0f) return 0.0f;
  const float seen = std::max(0.0f, std::min(x1, 1024.0f) - std::max(x0, 0.0f)) *
                     std::max(0.0f, std::min(y1, 768.0f) - std::max(y0, 0.0f));
  // A 100x100 quad half off the left edge has seen 5000 of a box of 10000, so 5000 of its area
  // counts.
  return QuadArea(v) * seen / box;
}

void QuadBatch::Create() {
  // Corners 0 1 2 3 of a quad are a strip: triangles 0-1-2 and 1-3-2.
  std::vector<uint16_t> indices(static_cast<size_t>(kMaxBatchQuads) * 6);
  for (int q = 0; q < kMaxBatchQuads; ++q) {
    // The highest index is 8191 * 4 + 3 = 32767, well within 16 bits.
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
  // Counts down so that buffer 0 and its vertex array are the ones left bound, matching stream_ =
  // 0 below.
  for (int k = kStreamBuffers - 1; k >= 0; --k) {
    gl.BindVertexArray(vaos_[k]);
    // The index buffer binding belongs to the vertex array, so each one needs it, while the data
    // is uploaded just once.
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
    // Factor and family arrive in the shader scaled to 0..1; the vertex shader multiplies the
    // family by 255 and rounds to recover the BlendMode number.
    gl.VertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<void*>(offsetof(GpuVertex, factor)));
    gl.EnableVertexAttribArray(4);
    // The integer variant passes the texel rectangle unconverted, as the shader's uvec4 requires.
    gl.VertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, rect)));
  }
  stream_ = 0;
  streamPos_ = 0;
  pending_.reserve(static_cast<size_t>(kMaxBatchQuads) * 4);
}

void QuadBatch::Destroy() {
  pending_.clear();
  gl.DeleteBuffers(kStreamBuffers, vbos_);
  gl.DeleteBuffers(1, &ibo_);
  gl.DeleteVertexArrays(kStreamBuffers, vaos_);
  for (int k = 0; k < kStreamBuffers; ++k) vaos_[k] = vbos_[k] = 0;
  ibo_ = 0;
  stream_ = 0;
  boundTexture = 0;
}

void QuadBatch::Add(GLuint texture, GLenum eq, float factor, BlendMode mode, const Vertex v[4],
                    const uint16_t rect[4], QuadStats& stats) {
  // Must run before the pending texture and equation are overwritten, as Flush draws the collected
  // quads with those two.
  if (!pending_.empty() &&
      (texture != pendingTexture_ || eq != pendingEquation_ || pending_.size() >= kMaxBatchQuads * 4u)) {
    Flush(stats);
  }
  pendingTexture_ = texture;
  pendingEquation_ = eq;
  const float f = std::clamp(factor, 0.0f, 1.0f);
  // Rounds to the nearest step: 0.5 becomes 128.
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
                        {rect[0], rect[1], rect[2], rect[3]}});
  }
}

void QuadBatch::Flush(QuadStats& stats) {
  if (pending_.empty()) return;
  if (boundTexture != pendingTexture_) {
    gl.BindTexture(GL_TEXTURE_2D, pendingTexture_);
    boundTexture = pendingTexture_;
  }
  if (equation != pendingEquation_) {
    // The opaque family's blend (src * 1 + dest * 0) gives exactly what no blending gives.
    if (pendingEquation_ == GL_NONE) {
      gl.Disable(GL_BLEND);
    } else {
      // Blending is switched on just when coming from GL_NONE; between two real equations it is on
      // already.
      if (equation == GL_NONE) gl.Enable(GL_BLEND);
      gl.BlendEquation(pendingEquation_);
    }
    equation = pendingEquation_;
  }
  const GLsizeiptr count = static_cast<GLsizeiptr>(pending_.size());
  const GLsizeiptr capacity = kStreamBytes / static_cast<GLsizeiptr>(sizeof(GpuVertex));
  // The buffer holds 58254 vertices and a full batch is 32768, so a batch always fits once the
  // position is back at 0.
  if (streamPos_ + count > capacity) {
    stream_ = (stream_ + 1) % kStreamBuffers;
    gl.BindVertexArray(vaos_[stream_]);
    // The vertex array doesn't carry the GL_ARRAY_BUFFER binding, so it is set separately;
    // otherwise the upload below would go into the previous buffer.
    gl.BindBuffer(GL_ARRAY_BUFFER, vbos_[stream_]);
    streamPos_ = 0;
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, streamPos_ * static_cast<GLsizeiptr>(sizeof(GpuVertex)),
                   count * static_cast<GLsizeiptr>(sizeof(GpuVertex)), pending_.data());
  // The base vertex shifts the shared indices to where this batch was written. Three quads are 12
  // vertices and 18 indices.
  gl.DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLint>(streamPos_));
  // Later batches are written behind this one, leaving vertices that the GPU may still be reading
  // untouched.
  streamPos_ += count;
  ++stats.drawCalls;
  pending_.clear();
}

}  // namespace plat
