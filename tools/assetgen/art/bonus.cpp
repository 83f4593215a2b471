// Bonus items turn once around their upright axis in 20 frames, inside a soft halo of their
// colour, so each kind reads at a glance: gold crystal (weapon), red cross (health), rocket.
#include "art/bonus.h"

#include <cmath>

#include "art/models.h"
#include "gfx/io.h"

namespace {

Model Crystal() {
  Model md;
  md.mats = {{Rgb(255, 190, 60), 0.9f, 50, Col{0.35f, 0.22f, 0.02f}, kPlain, 0.6f, 1}};
  AddBody(md.mesh, {{22, 0.2f, 0.2f, 0}, {9, 11, 11, 0}, {-9, 11, 11, 0}, {-22, 0.2f, 0.2f, 0}}, 0, 1.0f, 6);
  RecomputeFlatNormals(md.mesh, 0.0f);
  return md;
}

Model Cross() {
  Model md;
  md.mats = {{Rgb(235, 40, 40), 0.8f, 40, Col{0.3f, 0.02f, 0.02f}, kPlain, 0.5f, 1},
             {Rgb(240, 240, 240), 0.6f, 30, Col{0.2f, 0.2f, 0.2f}, kPlain, 0.4f, 1}};
  AddBody(md.mesh, {{20, 6, 5, 0}, {-20, 6, 5, 0}}, 0, 8.0f, 24);
  AddBody(md.mesh, {{6, 20, 5, 0}, {-6, 20, 5, 0}}, 0, 8.0f, 24);
  AddEllipsoid(md.mesh, {0, 0, 0}, {4.5f, 4.5f, 6}, 1, 12, 8);
  return md;
}

Img Halo(int size, Col c) {
  Img img(size, size);
  AddGlow(img, size / 2.0f, size / 2.0f, size * 0.5f, c * 0.55f, 2.2f);
  for (int k = 0; k < 72; ++k) {
    float a = k * 6.2831853f / 72;
    AddGauss(img, size / 2.0f + std::cos(a) * size * 0.4f, size / 2.0f + std::sin(a) * size * 0.4f, 1.0f,
             c * 0.12f);
  }
  return img;
}

// A rocket fat enough to read at 64 pixels: the game's rocket, thickened, with big fins.
Model BonusRocket() {
  Model md = ModelRocket();
  for (auto& m : md.mats) m.emit = m.base * 0.25f;
  for (Tri& t : md.mesh.tris)
    for (int k = 0; k < 3; ++k) {
      t.p[k].x *= 1.8f, t.p[k].z *= 1.8f;
      t.n[k] = Norm({t.n[k].x / 1.8f, t.n[k].y, t.n[k].z / 1.8f});
    }
  return md;
}

// yaw turns the upright axis on screen (the rocket lies along the diagonal).
std::vector<Img> Turning(const Model& md, int size, Col halo, float tilt, float scale, float yaw = 0) {
  std::vector<Img> frames;
  for (int f = 0; f < 20; ++f) {
    Camera cam;
    cam.rollDeg = f * 18.0f;
    cam.pitchDeg = tilt;
    cam.yawDeg = yaw;
    cam.scale = scale;
    cam.cx = cam.cy = size / 2.0f;
    cam.ss = 4;
    cam.outline = 0;
    cam.ambientTop = {0.35f, 0.35f, 0.4f};
    Img obj = RenderMesh(md.mesh, md.mats, cam, size, size);
    Img img = Halo(size, halo);
    for (size_t i = 0; i < img.px.size(); i += 4)
      for (int c = 0; c < 3; ++c) img.px[i + c] = img.px[i + c] * (1 - obj.px[i + 3]) + obj.px[i + c] * 1.15f;
    ToneMap(img, 1.3f);
    frames.push_back(img);
  }
  return frames;
}

}  // namespace

void GenerateBonusTextures() {
  SaveTexture("Data/bon_gun.jpg", Strip(Turning(Crystal(), 64, {1.0f, 0.7f, 0.2f}, 15, 1.05f)), 20,
              Key::Black, "bonus");
  SaveTexture("Data/bon_health.jpg", Strip(Turning(Cross(), 64, {1.0f, 0.25f, 0.25f}, 15, 1.0f)), 20,
              Key::Black, "bonus");
  std::vector<Img> rocket = Turning(BonusRocket(), 64, {0.4f, 0.7f, 1.0f}, 10, 1.35f, -45);
  // the exhaust glows at the lower left, where the diagonal rocket's nozzle points
  for (Img& f : rocket) {
    AddGauss(f, 18, 46, 3.0f, Col{1.0f, 0.75f, 0.4f} * 0.9f);
    AddGlow(f, 16, 48, 10, Col{1.0f, 0.5f, 0.2f} * 0.5f, 2);
  }
  SaveTexture("Data/bon_rocket.jpg", Strip(rocket), 20, Key::Black, "bonus");
}
