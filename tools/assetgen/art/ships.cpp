// Player ships rendered from their models: 21 bank frames each (10 level, 0..9 banked to the left,
// 11..20 to the right), with the light and exhaust points projected from the same models.
#include "art/ships.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/models.h"
#include "gfx/io.h"

namespace {

struct ShipSpec {
  const char* sprite;
  const char* lights;
  int w, h;
  float maxRoll;
  float scale;
  float dist;  // camera distance: perspective makes the lower wing shrink as the ship banks
};

Camera ShipCamera(const ShipSpec& s, int frame) {
  Camera cam;
  cam.rollDeg = (frame - 10) * s.maxRoll / 10.0f;  // frames below 10: left wing dips away
  cam.scale = s.scale;
  cam.cx = s.w / 2.0f;
  cam.cy = s.h / 2.0f + 1.0f * s.scale;
  cam.dist = s.dist;
  cam.ss = 5;
  cam.outline = 0.3f;
  return cam;
}

uint8_t ToByte(float v) {
  return uint8_t(std::clamp(long(std::lround(v)), 0L, 255L));
}

Img RenderShipStrip(const Model& md, const ShipSpec& s, std::vector<uint8_t>* lightFile) {
  std::vector<Img> frames;
  std::vector<uint8_t> lights(84), engines;
  for (int f = 0; f < 21; ++f) {
    Camera cam = ShipCamera(s, f);
    frames.push_back(RenderMesh(md.mesh, md.mats, cam, s.w, s.h));
    for (int set = 0; set < 2; ++set) {
      P2 p = ProjectPoint(md.lights[size_t(set)], cam);
      lights[size_t(f + 21 * set) * 2] = ToByte(p.x);
      lights[size_t(f + 21 * set) * 2 + 1] = ToByte(p.y);
    }
    for (const V3& e : md.engines) {
      P2 p = ProjectPoint(e, cam);
      engines.push_back(ToByte(p.x));
      engines.push_back(ToByte(p.y));
    }
  }
  lightFile->assign(lights.begin(), lights.end());
  lightFile->insert(lightFile->end(), engines.begin(), engines.end());
  return Strip(frames);
}

// The swatch is tinted by the player's colour: a bright, softly shaded silhouette takes any tint.
Img Silhouette(const Model& md, const ShipSpec& s) {
  Img ship = RenderMesh(md.mesh, md.mats, ShipCamera(s, 10), s.w, s.h);
  Img out(s.w, s.h);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const float* p = ship.at(x, y);
      if (p[3] < 0.5f) continue;
      float lum = (p[0] * 0.3f + p[1] * 0.55f + p[2] * 0.15f) / p[3];
      float v = 0.62f + 0.38f * Clamp01(lum * 1.6f);
      out.Set(x, y, Col{v, v, v}, 1);
    }
  return out;
}

}  // namespace

void GenerateShips() {
  const ShipSpec allrounder{"Data/player.bmp", "Data/lights0.row", 51, 61, 40, 0.98f, 170};
  const ShipSpec bomber{"Data/player2.bmp", "Data/lights1.row", 111, 61, 28, 0.96f, 320};
  std::vector<uint8_t> lf;
  Model a = ModelAllrounder();
  SaveTexture(allrounder.sprite, RenderShipStrip(a, allrounder, &lf), 21, Key::Magenta, "ships", true);
  WriteBinaryFile(allrounder.lights, lf);
  SaveTexture("Data/shipsw.bmp", Silhouette(a, allrounder), 1, Key::Magenta, "ships", true);
  Model b = ModelBomber();
  SaveTexture(bomber.sprite, RenderShipStrip(b, bomber, &lf), 21, Key::Magenta, "ships", true);
  WriteBinaryFile(bomber.lights, lf);

  Model r = ModelRocket();
  Camera cam;
  cam.scale = 1.0f;
  cam.cx = 7.5f;
  cam.cy = 25.0f;  // tail at 42 of 48: the flame is drawn at 7/8 of the height
  cam.ss = 6;
  cam.outline = 0.2f;
  Img rocket = RenderMesh(r.mesh, r.mats, cam, 15, 48);
  SaveTexture("Data/rocket.bmp", rocket, 1, Key::Black, "ships", true);
}
