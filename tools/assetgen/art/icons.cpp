// Desktop icons. Drawn once at 256 pixels and reduced by area averaging, so every size shows the
// same picture; the small sizes lose the glints but keep the silhouette.
#include "art/icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/models.h"
#include "art/title_textures.h"
#include "gfx/io.h"

namespace {

constexpr int kBase = 256;

// Coverage of a rounded square inset by margin with corner radius r, at pixel centre (x, y).
float TileCoverage(float x, float y, float margin, float r) {
  float lo = margin + r, hi = kBase - margin - r;
  float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
  float d = std::sqrt(dx * dx + dy * dy) - r;  // signed distance to the edge, negative inside
  return Clamp01(0.5f - d);
}

Img DrawIcon() {
  const float margin = 10, radius = 44;
  Img sky = SpaceBackdrop(kBase, kBase, 7, 0.1f, 1.7f);

  Model ship = ModelAllrounder();
  Camera cam;
  cam.rollDeg = -14;
  cam.pitchDeg = -18;
  cam.scale = 2.75f;
  cam.cx = kBase / 2.0f;
  cam.cy = kBase / 2.0f + 14;
  cam.dist = 420;
  cam.ss = 4;
  cam.outline = 0.25f;
  Img hull = RenderMesh(ship.mesh, ship.mats, cam, kBase, kBase);

  // Engine flames under the hull, the guns' tracers above it.
  for (const V3& e : ship.engines) {
    P2 p = ProjectPoint(e, cam);
    AddGlow(sky, p.x, p.y + 10, 34, Col{1.0f, 0.55f, 0.2f}, 2.2f);
    AddGauss(sky, p.x, p.y + 4, 5, Col{1.4f, 1.2f, 0.9f});
  }
  for (float dx : {-30.0f, 30.0f}) {
    AddLine(sky, kBase / 2.0f + dx, 70, kBase / 2.0f + dx * 1.1f, 22, 3.5f, Col{0.5f, 0.9f, 1.3f}, 2.0f);
  }
  ToneMap(sky, 1.4f);  // the glows add up past white

  Img out(kBase, kBase);
  for (int y = 0; y < kBase; ++y)
    for (int x = 0; x < kBase; ++x) {
      float cover = TileCoverage(x + 0.5f, y + 0.5f, margin, radius);
      // A lighter rim keeps the dark tile apart from dark panels.
      float rim = cover * (1 - TileCoverage(x + 0.5f, y + 0.5f, margin + 3, radius - 3));
      const float* h = hull.at(x, y);
      Col c = sky.Get(x, y) * (1 - h[3]) + Col{h[0], h[1], h[2]};
      c = Mix(c, Col{0.45f, 0.62f, 0.9f}, rim * 0.8f);
      out.Set(x, y, c, cover);
    }
  return out;
}

std::vector<uint8_t> ToRgba(const Img& img) {
  std::vector<uint8_t> px(size_t(img.w) * img.h * 4);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float* p = img.at(x, y);
      uint8_t* o = &px[(size_t(y) * img.w + x) * 4];
      for (int c = 0; c < 4; ++c) o[c] = uint8_t(std::lround(Clamp01(p[c]) * 255));
    }
  return px;
}

}  // namespace

const std::vector<int>& IconSizes() {
  static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
  return sizes;
}

bool WriteIcons(const std::string& folder) {
  Img icon = DrawIcon();
  bool ok = true;
  for (int size : IconSizes()) {
    Img img = size == kBase ? icon : Resize(icon, size, size);
    ok = WritePngRgba(folder + std::to_string(size) + ".png", size, size, ToRgba(img)) && ok;
  }
  return ok;
}
