// The recording render device: no window, no GL; remembers what would have been drawn.
#include "platform/render.h"

namespace plat {

bool RecordingDevice::Init(int width, int height, std::string&) {
  width_ = width;
  height_ = height;
  return true;
}

// Ids are positions in textures counted from one, which leaves 0 free to mean no texture: the
// first call fills index 0 and returns 1. The pixels are ignored and the real size is the size
// asked for.
TextureId RecordingDevice::CreateTexture(int w, int h, const uint32_t*, int& realW, int& realH, int) {
  realW = w;
  realH = h;
  textures.push_back({w, h, true});
  ++liveTextures;
  return static_cast<TextureId>(textures.size());
}

TextureId RecordingDevice::CreateRenderTarget(int w, int h, int& realW, int& realH) {
  return CreateTexture(w, h, nullptr, realW, realH);
}

void RecordingDevice::ReleaseTexture(TextureId id) {
  // Zero, an unknown id or a second release is ignored, so liveTextures drops once per texture.
  // The entry stays in place, marked dead, and later ids do not shift.
  if (id == 0 || id > textures.size() || !textures[id - 1].live) return;
  textures[id - 1].live = false;
  --liveTextures;
}

void RecordingDevice::DrawQuad(TextureId texture, BlendMode mode, float factor, const Vertex v[4]) {
  ++stats_.quads;
  ++stats_.drawCalls;
  if (keepQuads) {
    RecordedQuad q{texture, mode, factor, {v[0], v[1], v[2], v[3]}, target_};
    quads.push_back(q);
  }
}

}  // namespace plat
