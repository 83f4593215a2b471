// 3-D models of the ships, enemies and debris. Model space: +y is the nose, +x right, +z towards
// the camera; one unit is one pixel at scale 1.
#pragma once
#include <vector>

#include "gfx/mesh.h"

struct Model {
  Mesh mesh;
  std::vector<Material> mats;
  std::vector<V3> lights;   // light glow anchors (player ships: left tip, right tip)
  std::vector<V3> engines;  // nozzle exits
};

// Wing as a loft along x from the root to the tip; chord from le (front, larger y) to te.
void AddWing(Mesh& m, float x0, float x1, float le0, float te0, float le1, float te1, float t0, float t1,
             float z0, float z1, int mat, int sections = 6);
// Fuselage along y through (yi, half-width, half-height, z) stations.
struct Station {
  float y, w, h, z;
};
void AddBody(Mesh& m, const std::vector<Station>& st, int mat, float squareness = 2.2f, int n = 20);

Model ModelAllrounder();
Model ModelBomber();
Model ModelRocket();
Model ModelFighter();
Model ModelInterceptor();
Model ModelGunship();
Model ModelDrone();
Model ModelTurret();
Model ModelMine();
Model ModelCruiserBoss();
Model ModelFortressBoss();
Model ModelAsteroid(int seed, float radius);
Model ModelShard(int seed, float size, bool rock);
