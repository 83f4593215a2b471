// A hidden 1024 x 768 GL window for pixel tests (SDL's offscreen driver under ctest), so that
// virtual-screen units and back-buffer pixels coincide.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/render.h"

namespace testgl {

// The main window with a current GL 3.3 context; false (and why) when this machine has none.
inline bool EnsureGlWindow(std::string& why) {
  if (!plat::AppInit(why)) return false;
  if (!plat::CreateMainWindow("gltest", 1024, 768, true, why)) return false;
  return plat::CreateGLContext(why);
}

// A quad over the screen rectangle (x0, y0)-(x1, y1) sampling the whole texture.
inline void Rect(plat::RenderDevice& d, plat::TextureId tex, plat::BlendMode mode, float factor, float x0,
                 float y0, float x1, float y1, float z, uint32_t color = 0xFFFFFFFFu) {
  const plat::Vertex v[4] = {
      {x0, y0, z, color, 0, 0}, {x1, y0, z, color, 1, 0}, {x0, y1, z, color, 0, 1}, {x1, y1, z, color, 1, 1}};
  d.DrawQuad(tex, mode, factor, v);
}

inline uint32_t Pixel(plat::RenderDevice& d, int x, int y) {
  std::vector<uint32_t> p;
  if (!d.ReadPixels(x, y, 1, 1, p)) return 0xDEADBEEFu;
  return p[0];
}

inline int Red(uint32_t c) {
  return (c >> 16) & 0xFF;
}
inline int Green(uint32_t c) {
  return (c >> 8) & 0xFF;
}
inline int Blue(uint32_t c) {
  return c & 0xFF;
}

}  // namespace testgl
