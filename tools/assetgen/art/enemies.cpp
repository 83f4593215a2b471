// Enemy sprites rendered from their models, facing down the screen, with short animation loops.
#include "art/enemies.h"

#include <algorithm>
#include <cmath>

#include "art/models.h"
#include "content.h"
#include "gfx/io.h"
#include "gfx/noise.h"

namespace {

// Renders each enemy model into a row of animation frames and saves the row as one texture. Most
// enemies go through RenderEnemy, which fits the model to its tile by Extent, turns it nose down
// and scales its glow; asteroids and shards set up their own camera instead. Frame angles and glow
// levels come from the frame index, so a change in frame count needs the step size changed with
// it.
const float kPi = 3.14159265f;

// Depth (z) is left out because it does not widen the sprite. Starting at 1 keeps the division in
// RenderEnemy valid for an empty mesh.
float Extent(const Mesh& m) {
  float e = 1;
  for (auto& t : m.tris)
    for (auto& p : t.p) e = std::max({e, std::fabs(p.x), std::fabs(p.y)});
  return e;
}

void SaveSprite(const char* file, const std::vector<Img>& frames) {
  SaveTexture(std::string("Gfx/") + file, Strip(frames), int(frames.size()), Key::Magenta, "enemies", true);
}

}  // namespace

Img RenderEnemy(const Model& md, int size, float rollDeg, float spinDeg, float emitScale, float fill) {
  // Works on a copy, so the same model can be rendered again with another emitScale without the
  // factors piling up.
  std::vector<Material> mats = md.mats;
  for (auto& m : mats) m.emit = m.emit * emitScale;
  Camera cam;
  cam.yawDeg = 180;  // nose down the screen
  cam.rollDeg = rollDeg;
  cam.spinDeg = spinDeg;
  // The farthest point lands size * fill pixels from the centre: 256 * 0.48 is about 123 of the
  // 128 available. One part sticking out further therefore shrinks the whole sprite.
  cam.scale = size * fill / Extent(md.mesh);
  cam.cx = cam.cy = size / 2.0f;
  cam.dist = size * 4.0f;
  cam.ss = size > 150 ? 3 : 4;
  cam.outline = 0.3f;
  return RenderMesh(md.mesh, mats, cam, size, size);
}

void GenerateEnemySprites() {
  {
    Model md = ModelFighter();
    std::vector<Img> f;
    // The roll goes 0, 7, 0, -7 degrees and so runs back into the first frame.
    for (int i = 0; i < 4; ++i)
      f.push_back(RenderEnemy(md, 64, std::sin(i * kPi / 2) * 7, 0, i % 2 ? 0.5f : 1.2f));
    SaveSprite("jaeger.bmp", f);
  }
  {
    Model md = ModelInterceptor();
    std::vector<Img> f;
    for (int i = 0; i < 4; ++i)
      f.push_back(RenderEnemy(md, 48, std::sin(i * kPi / 2) * 10, 0, 0.7f + 0.3f * (i % 2)));
    SaveSprite("pfeil.bmp", f);
  }
  {
    Model md = ModelDrone();
    std::vector<Img> f;
    // Eight steps of 15 degrees make 120, so the loop closes without a jump only for a model that
    // looks the same after a third of a turn.
    for (int i = 0; i < 8; ++i)
      f.push_back(RenderEnemy(md, 48, 0, i * 15.0f, 0.7f + 0.4f * std::sin(i * kPi / 4)));
    SaveSprite("drohne.bmp", f);
  }
  {
    Model md = ModelTurret();
    std::vector<Img> f;
    for (int i = 0; i < 4; ++i) f.push_back(RenderEnemy(md, 64, 0, 0, i < 2 ? 1.2f : 0.25f));
    SaveSprite("geschuetz.bmp", f);
  }
  {
    Model md = ModelGunship();
    std::vector<Img> f;
    for (int i = 0; i < 4; ++i)
      f.push_back(RenderEnemy(md, 96, std::sin(i * kPi / 2) * 4, 0, 0.8f + 0.3f * (i % 2)));
    SaveSprite("kanonenboot.bmp", f);
  }
  for (int big = 1; big >= 0; --big) {
    Model md = ModelAsteroid(big ? 101 : 202, big ? 40.0f : 20.0f);
    int size = big ? 96 : 48;
    std::vector<Img> f;
    for (int i = 0; i < 16; ++i) {
      std::vector<Material> mats = md.mats;
      Camera cam;
      cam.tumbleDeg = i * 360.0f / 16;
      cam.yawDeg = 35;
      // Both sizes come to 0.96 pixels per unit. The 1.15 leaves room for bumps beyond the nominal
      // radius: 46 units reach 44.16 pixels, inside the half tile of 48.
      cam.scale = size * 0.46f / (big ? 40.0f * 1.15f : 20.0f * 1.15f);
      cam.cx = cam.cy = size / 2.0f;
      cam.ss = 4;
      cam.outline = 0.25f;
      cam.ambientTop = {0.12f, 0.12f, 0.14f};
      f.push_back(RenderMesh(md.mesh, mats, cam, size, size));
    }
    SaveSprite(big ? "asteroid.bmp" : "brocken.bmp", f);
  }
  {
    Model md = ModelMine();
    std::vector<Img> f;
    // The turn covers 45 degrees over the loop, so the mine must repeat every eighth of a turn to
    // close it; the glow swings from 1.2 down to 0.5 and back.
    for (int i = 0; i < 8; ++i)
      f.push_back(RenderEnemy(md, 40, 0, i * 45.0f / 8, 0.5f + 0.7f * (0.5f + 0.5f * std::cos(i * kPi / 4))));
    SaveSprite("mine.bmp", f);
  }
  {
    Model md = ModelCruiserBoss();
    SaveSprite("kreuzer.bmp",
               {RenderEnemy(md, 224, 0, 0, 1.2f, 0.48f), RenderEnemy(md, 224, 0, 0, 0.6f, 0.48f)});
  }
  {
    Model md = ModelFortressBoss();
    SaveSprite("festung.bmp",
               {RenderEnemy(md, 256, 0, 0, 1.2f, 0.48f), RenderEnemy(md, 256, 0, 0, 0.5f, 0.48f)});
  }
  for (int rock = 0; rock < 2; ++rock) {
    std::vector<Img> f;
    for (int i = 0; i < 8; ++i) {
      // Every frame is a shard of its own with its own seed, 500 to 619 for one kind and 800 to
      // 919 for the other, so the frames are not steps of one smooth turn.
      Model md = ModelShard(500 + i * 17 + rock * 300, 12, rock == 1);
      Camera cam;
      cam.spinDeg = i * 47.0f;
      cam.tumbleDeg = i * 23.0f;
      cam.scale = 1.0f;
      cam.cx = cam.cy = 16;
      cam.ss = 4;
      cam.outline = 0.3f;
      f.push_back(RenderMesh(md.mesh, md.mats, cam, 32, 32));
    }
    SaveSprite(rock ? "geroell.bmp" : "truemmer.bmp", f);
  }
  {
    // the additive core over drones and mines: a pulsing hot spot
    std::vector<Img> f;
    for (int i = 0; i < 8; ++i) {
      Img g(64, 64);
      // k runs from 1.0 in frame 0 to 0.1 in frame 4; the 0.2 added below keeps the white centre
      // from going out.
      float k = 0.55f + 0.45f * std::cos(i * kPi / 4);
      AddGauss(g, 32, 32, 3.5f, Col{1, 1, 1} * (0.9f * k + 0.2f));
      AddGauss(g, 32, 32, 9.0f, Col{0.6f, 0.8f, 1.0f} * (0.35f * k));
      ToneMap(g, 1.4f);
      f.push_back(g);
    }
    SaveTexture("Gfx/glutkern.jpg", Strip(f), 8, Key::Magenta, "enemies");
  }
}
