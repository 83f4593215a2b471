// Enemy models. All are built nose up (+y) like the player ships; the renderer turns them to face
// down the screen.
#include <cmath>

#include "art/models.h"
#include "gfx/noise.h"

namespace {
// Builds the enemy, boss and debris models from simple solids. Each builder fills mats first, and
// the material number passed to the mesh calls is an index into that list, so the order of the
// list matters. Paired parts are mostly built on the right side in a separate mesh, mirrored with
// MirrorX and then appended to the hull. ModelAsteroid and ModelShard instead deform an ellipsoid
// with seeded noise and then recompute the normals, so one seed gives one shape.
const float kPi = 3.14159265f;

Material Metal(Col c, int seed, int pattern = kPanels) {
  return {c, 0.5f, 28, {}, pattern, 0.35f, seed};
}
Material Glass(Col c) {
  return {c, 0.9f, 60, {}, kGlass, 0.5f, 1};
}
Material Glow(Col c) {
  return {{}, 0, 1, c, kEmissive, 0, 1};
}
}  // namespace

Model ModelFighter() {
  Model md;
  md.mats = {Metal(Rgb(150, 60, 55), 21), Glass(Rgb(90, 20, 20)),
             Metal(Rgb(70, 72, 80), 22),  Metal(Rgb(40, 40, 46), 23, kGrime),
             Glow({1.0f, 0.35f, 0.2f}),   Metal(Rgb(210, 200, 190), 24, kPlain)};
  Mesh& m = md.mesh;
  AddBody(m,
          {{27, 0.3f, 0.3f, 0.5f},
           {20, 3.5f, 3.0f, 1},
           {8, 6, 4.5f, 1},
           {-8, 6.5f, 4.5f, 1},
           {-20, 5, 3.5f, 0.5f},
           {-25, 3.5f, 2.5f, 0.5f}},
          0, 2.4f);
  AddEllipsoid(m, {0, 6, 4.2f}, {2.6f, 6, 2.3f}, 1);
  Mesh w;
  AddWing(w, 5, 26, -2, -16, 8, 0, 2.0f, 0.6f, 0.5f, -1.0f, 2, 6);  // forward swept
  AddTube(w, {26, 10, -1}, {26, -6, -1}, 1.4f, 1.4f, 3, 10, true, true);
  AddEllipsoid(w, {26, 10, -1}, {1.4f, 2.5f, 1.4f}, 5, 10, 6);
  AddTube(w, {5, -16, 0}, {5, -27, 0}, 2.8f, 2.3f, 3, 12, true, false);
  // Starts 0.1 inside the nozzle and ends 0.3 beyond it, so there is no gap and no face shared
  // with the nozzle's end.
  AddTube(w, {5, -26.9f, 0}, {5, -27.3f, 0}, 2.0f, 2.0f, 4, 12, false, true);
  AddWing(w, 4, 11, -14, -24, -20, -26, 0.8f, 0.5f, 1.0f, 1.0f, 5, 2);
  // Runs after the last right-hand part has been added, since later parts would be missing on the
  // left.
  MirrorX(w);
  Append(m, w);
  return md;
}

Model ModelInterceptor() {
  Model md;
  md.mats = {Metal(Rgb(205, 170, 60), 31), Glass(Rgb(20, 30, 40)), Metal(Rgb(40, 40, 44), 32),
             Glow({1.0f, 0.8f, 0.4f})};
  Mesh& m = md.mesh;
  AddBody(m,
          {{23, 0.2f, 0.2f, 0},
           {14, 2.6f, 2.2f, 0.5f},
           {0, 4, 3, 0.5f},
           {-14, 3.6f, 2.6f, 0.3f},
           {-19, 2.6f, 2, 0.3f}},
          0, 2.0f);
  AddEllipsoid(m, {0, 4, 2.6f}, {1.8f, 5, 1.8f}, 1);
  Mesh w;
  AddWing(w, 3, 21, 6, -16, -14, -19, 1.5f, 0.5f, 0.2f, -0.5f, 2, 6);
  AddWing(w, 3, 12, -8, -17, -15, -19, 0.9f, 0.4f, 0.6f, 1.2f, 0, 3);
  AddTube(w, {0, -19, 0.3f}, {0, -21, 0.3f}, 2.2f, 2.0f, 2, 10, false, false);
  MirrorX(w);
  Append(m, w);
  AddTube(m, {0, -20.8f, 0.3f}, {0, -21.2f, 0.3f}, 1.9f, 1.9f, 3, 10, false, true);
  return md;
}

Model ModelGunship() {
  Model md;
  md.mats = {Metal(Rgb(105, 90, 130), 41), Glass(Rgb(40, 10, 50)),
             Metal(Rgb(60, 58, 70), 42),   Metal(Rgb(35, 35, 40), 43, kGrime),
             Glow({1.0f, 0.4f, 0.9f}),     Metal(Rgb(220, 190, 90), 44, kPlain)};
  Mesh& m = md.mesh;
  AddBody(
      m,
      {{40, 1, 1, 0}, {32, 8, 4, 1}, {15, 13, 6, 1}, {-10, 14, 6, 1}, {-30, 11, 5, 0.5f}, {-38, 8, 4, 0.5f}},
      0, 3.0f, 24);
  AddEllipsoid(m, {0, 20, 5}, {4, 8, 3}, 1);
  Mesh w;
  AddWing(w, 12, 44, 14, -26, -14, -30, 3.0f, 1.0f, 0, -1, 2, 8);
  MirrorX(w);
  Append(m, w);
  Mesh pods;
  for (int s = -1; s <= 1; s += 2) {
    Mesh p;
    AddBody(p, {{16, 1, 1, 0}, {11, 5, 4, 0}, {-12, 5.5f, 4.5f, 0}, {-30, 5, 4, 0}}, 2, 2.0f, 14);
    AddTube(p, {0, -30, 0}, {0, -34, 0}, 3.6f, 3.2f, 3, 12, false, false);
    AddTube(p, {0, -33.9f, 0}, {0, -34.3f, 0}, 3.0f, 3.0f, 4, 12, false, true);
    AddEllipsoid(p, {0, 4, 4}, {3, 3, 2.5f}, 5);
    AddTube(p, {1.2f, 5, 4.5f}, {1.2f, 14, 4.5f}, 0.7f, 0.7f, 3, 8, true, true);
    AddTube(p, {-1.2f, 5, 4.5f}, {-1.2f, 14, 4.5f}, 0.7f, 0.7f, 3, 8, true, true);
    // The pod is built around x = 0 and moved out by 26 on side s, so its coordinates above stay
    // simple. The comma operator makes t.o take the shifted value of t.p.
    for (auto& t : p.tris)
      for (int k = 0; k < 3; ++k) t.p[k].x += s * 26, t.o[k] = t.p[k];
    Append(pods, p);
  }
  Append(m, pods);
  return md;
}

Model ModelDrone() {
  Model md;
  md.mats = {Metal(Rgb(150, 160, 175), 51), Glow({0.4f, 1.0f, 0.8f}), Metal(Rgb(60, 65, 75), 52, kGrime),
             Metal(Rgb(220, 120, 40), 53, kPlain)};
  Mesh& m = md.mesh;
  AddEllipsoid(m, {0, 0, 0}, {9, 9, 7}, 0, 24, 14);
  AddEllipsoid(m, {0, 0, 5.5f}, {3.5f, 3.5f, 2.5f}, 1, 16, 8);
  // ring around the hull, three blades
  std::vector<std::vector<V3>> ring;
  // i runs to 32 inclusive: section 32 repeats section 0 at a full turn, which closes the ring
  // without end caps.
  for (int i = 0; i <= 32; ++i) {
    float a = 2 * kPi * i / 32;
    V3 c = {std::cos(a) * 16, std::sin(a) * 16, 0};
    V3 out = {std::cos(a), std::sin(a), 0};
    std::vector<V3> sec;
    for (int j = 0; j < 8; ++j) {
      float b = 2 * kPi * j / 8;
      sec.push_back(c + out * (std::cos(b) * 2.2f) + V3{0, 0, std::sin(b) * 1.6f});
    }
    ring.push_back(sec);
  }
  AddLoft(m, ring, 2, false, false);
  for (int k = 0; k < 3; ++k) {
    float a = k * 2 * kPi / 3;
    V3 d = {std::cos(a), std::sin(a), 0};
    // Runs from inside the hull, radius 9, to inside the ring, whose inner edge is at 16 - 2.2 =
    // 13.8, so both open ends are hidden.
    AddTube(m, d * 8, d * 15, 1.6f, 1.2f, 3, 8, false, false);
    AddEllipsoid(m, d * 19, {2.2f, 2.2f, 2.2f}, 3, 10, 6);
  }
  return md;
}

Model ModelTurret() {
  Model md;
  md.mats = {Metal(Rgb(110, 115, 105), 61), Metal(Rgb(80, 84, 78), 62, kGrime),
             Metal(Rgb(45, 45, 50), 63, kGrime), Glow({1.0f, 0.3f, 0.2f}), Glass(Rgb(30, 50, 30))};
  Mesh& m = md.mesh;
  // a flat hexagonal foundation in the x-y plane
  std::vector<std::vector<V3>> hex(3);
  for (int j = 0; j < 6; ++j) {
    // The extra 30 degrees puts corners at 30, 90, 150 and so on, with flat sides facing left and
    // right.
    float a = 2 * kPi * j / 6 + kPi / 6;
    hex[0].push_back({std::cos(a) * 29, std::sin(a) * 29, -4});
    hex[1].push_back({std::cos(a) * 27, std::sin(a) * 27, 1});
    hex[2].push_back({std::cos(a) * 20, std::sin(a) * 20, 3});
  }
  AddLoft(m, hex, 1, false, true);
  AddEllipsoid(m, {0, 0, 3}, {14, 14, 9}, 0, 24, 12);
  AddTube(m, {-4, -4, 8}, {-4, -26, 8}, 2.2f, 1.8f, 2, 10, true, true);
  AddTube(m, {4, -4, 8}, {4, -26, 8}, 2.2f, 1.8f, 2, 10, true, true);
  AddEllipsoid(m, {0, 5, 10}, {4, 3, 2}, 4, 12, 6);
  for (int k = 0; k < 3; ++k) {
    float a = 2 * kPi * k / 3 + 0.5f;
    AddEllipsoid(m, {std::cos(a) * 23, std::sin(a) * 23, 2}, {1.6f, 1.6f, 1.2f}, 3, 8, 5);
  }
  return md;
}

Model ModelMine() {
  Model md;
  md.mats = {Metal(Rgb(90, 95, 100), 71, kGrime), Glow({1.0f, 0.2f, 0.15f}),
             Metal(Rgb(170, 170, 175), 72, kPlain)};
  Mesh& m = md.mesh;
  AddEllipsoid(m, {0, 0, 0}, {10, 10, 10}, 0, 20, 12);
  AddTube(m, {0, 0, -1.4f}, {0, 0, 1.4f}, 10.8f, 10.8f, 1, 24, false, false);
  for (int k = 0; k < 8; ++k) {
    float a = 2 * kPi * k / 8;
    // Spikes alternate between tilting up and down. Norm gives both kinds the same length, so the
    // 9 and 17 below are true distances from the centre, and 9 starts them inside the hull.
    V3 d = {std::cos(a), std::sin(a), 0.35f * ((k % 2) ? 1.0f : -1.0f)};
    d = Norm(d);
    AddTube(m, d * 9, d * 17, 2.0f, 0.2f, 2, 8, false, true);
  }
  return md;
}

Model ModelCruiserBoss() {
  Model md;
  md.mats = {Metal(Rgb(125, 130, 140), 81), Metal(Rgb(75, 78, 90), 82), Metal(Rgb(45, 45, 52), 83, kGrime),
             Glow({1.0f, 0.45f, 0.2f}),     Glass(Rgb(80, 20, 20)),     Metal(Rgb(170, 50, 40), 84, kPlain),
             Glow({1.0f, 0.15f, 0.1f})};
  Mesh& m = md.mesh;
  AddBody(m,
          {{92, 2, 2, 0},
           {80, 14, 8, 2},
           {50, 24, 12, 3},
           {0, 28, 14, 3},
           {-50, 26, 13, 2},
           {-80, 22, 11, 1},
           {-88, 18, 9, 1}},
          0, 3.2f, 28);
  AddBody(m, {{60, 2, 2, 10}, {50, 8, 5, 12}, {20, 10, 6, 13}, {-20, 10, 6, 13}, {-40, 7, 4, 11}}, 1, 2.6f,
          18);
  AddEllipsoid(m, {0, 40, 16}, {5, 8, 3}, 4);
  Mesh side;
  AddWing(side, 24, 96, 30, -50, -30, -70, 8, 3, 0, -2, 1, 8);
  AddBody(side, {{40, 2, 2, 0}, {30, 10, 8, 0}, {-30, 11, 9, 0}, {-70, 10, 8, 0}}, 0, 2.4f, 16);
  // Only the pod has material 0 at this point, so the test moves it and leaves the wing alone. It
  // has to run before MirrorX, or the left pod would be moved the wrong way.
  for (auto& t : side.tris)
    for (int k = 0; k < 3; ++k)
      if (t.mat == 0) t.p[k].x += 70, t.p[k].z -= 3, t.o[k] = t.p[k];
  for (int k = 0; k < 3; ++k) {
    float y = 30 - k * 34.0f;
    AddEllipsoid(side, {40, y, 5}, {6, 6, 4}, 2, 14, 8);
    AddTube(side, {40, y, 7}, {40, y + 16, 7}, 1.5f, 1.3f, 2, 8, false, true);
  }
  // x = 70 and z = -3 repeat the pod's shift above; change them together.
  AddTube(side, {70, -70, -3}, {70, -80, -3}, 8, 7, 2, 14, false, false);
  AddTube(side, {70, -79.9f, -3}, {70, -80.3f, -3}, 6.5f, 6.5f, 3, 14, false, true);
  AddTube(side, {14, -86, 0}, {14, -94, 0}, 7, 6, 2, 14, false, false);
  AddTube(side, {14, -93.9f, 0}, {14, -94.3f, 0}, 5.5f, 5.5f, 3, 14, false, true);
  AddEllipsoid(side, {95, -40, -2}, {3, 6, 3}, 6, 10, 6);
  MirrorX(side);
  Append(m, side);
  for (int k = 0; k < 4; ++k) AddEllipsoid(m, {0, 60.0f - k * 30, 15}, {2.5f, 2.5f, 1.5f}, 6, 10, 6);
  return md;
}

Model ModelFortressBoss() {
  Model md;
  md.mats = {Metal(Rgb(140, 135, 120), 91), Metal(Rgb(85, 82, 75), 92), Metal(Rgb(50, 50, 52), 93, kGrime),
             Glow({0.5f, 0.9f, 1.0f}),      Glow({1.0f, 0.25f, 0.15f}), Metal(Rgb(190, 150, 60), 94, kPlain)};
  Mesh& m = md.mesh;
  // a disc of stepped rings in the x-y plane
  auto disc = [&](float r0, float r1, float z0, float z1, int mat, int n) {
    std::vector<std::vector<V3>> rings(2);
    for (int j = 0; j < n; ++j) {
      float a = 2 * kPi * j / n;
      rings[0].push_back({std::cos(a) * r0, std::sin(a) * r0, z0});
      rings[1].push_back({std::cos(a) * r1, std::sin(a) * r1, z1});
    }
    AddLoft(m, rings, mat, false, false);
  };
  disc(120, 118, -6, 2, 1, 64);
  disc(118, 100, 2, 6, 0, 64);
  disc(100, 96, 6, 6, 2, 64);
  disc(96, 60, 6, 12, 0, 48);
  disc(60, 56, 12, 12, 2, 48);
  disc(56, 30, 12, 20, 1, 32);
  AddEllipsoid(m, {0, 0, 18}, {24, 24, 10}, 3, 28, 12);
  for (int k = 0; k < 8; ++k) {
    // The offset of 22.5 degrees puts the guns between the four beams at 0, 90, 180 and 270
    // degrees.
    float a = 2 * kPi * k / 8 + kPi / 8;
    V3 d = {std::cos(a), std::sin(a), 0};
    AddEllipsoid(m, d * 78 + V3{0, 0, 12}, {9, 9, 6}, 2, 14, 8);
    // The -18 is added along y and not along d, so all eight barrels point the same way.
    AddTube(m, d * 78 + V3{0, 0, 16}, d * 78 + V3{0, -18, 16}, 2, 1.6f, 5, 8, false, true);
    AddEllipsoid(m, d * 109 + V3{0, 0, 4}, {3, 3, 2}, 4, 8, 5);
  }
  for (int k = 0; k < 4; ++k) {
    float a = 2 * kPi * k / 4;
    V3 d = {std::cos(a), std::sin(a), 0};
    AddTube(m, d * 30 + V3{0, 0, 14}, d * 96 + V3{0, 0, 8}, 5, 4, 5, 10, false, false);
  }
  return md;
}

Model ModelAsteroid(int seed, float radius) {
  Model md;
  md.mats = {{Rgb(120, 105, 92), 0.12f, 10, {}, kRock, 0.15f, seed}};
  AddEllipsoid(md.mesh, {0, 0, 0}, {radius, radius * 0.85f, radius * 0.8f}, 0, 36, 20);
  Displace(md.mesh, [&](V3 o) {
    // Dividing by radius here and multiplying by it at the end makes the shape independent of
    // size: the same seed at twice the radius gives the same rock, twice as large.
    float n = Fbm3(o.x / radius * 1.3f, o.y / radius * 1.3f, o.z / radius * 1.3f, 4, seed);
    float crater = 0;
    for (int c = 0; c < 5; ++c) {
      V3 cd = Norm({HashF(c, seed, 1) - 0.5f, HashF(c, seed, 2) - 0.5f, HashF(c, seed, 3) - 0.5f});
      // d is 1 minus the cosine of the angle to the crater's middle. With cr from 0.06 to 0.11 a
      // crater reaches about 20 to 27 degrees from its middle.
      float d = 1 - Dot(Norm(o), cd);
      float cr = 0.06f + 0.05f * HashF(c, seed, 4);
      // The bowl is 0.18 deep at the middle and rises to 0 at cr; outside it a lip of 0.04 fades
      // out by 1.4 * cr. Overlapping craters add up.
      if (d < cr)
        crater -= (1 - d / cr) * (1 - d / cr) * 0.18f;
      else if (d < cr * 1.4f)
        crater += (1 - (d - cr) / (cr * 0.4f)) * 0.04f;
    }
    return (n * 0.28f + crater) * radius;
  });
  RecomputeFlatNormals(md.mesh, 0.55f);
  return md;
}

Model ModelShard(int seed, float size, bool rock) {
  Model md;
  if (rock)
    md.mats = {{Rgb(115, 100, 90), 0.1f, 10, {}, kRock, 0.15f, seed}};
  else
    md.mats = {Metal(Rgb(120, 122, 130), seed), Metal(Rgb(60, 60, 66), seed + 1, kGrime)};
  // Draws in this order (material, then the radii x, y, z) keep the shards as they were tuned;
  // one draw per statement, since argument order is the compiler's choice.
  Rng rng(uint64_t(seed) * 3 + 11);
  // Rock has a single material, so the index must be 0 and no number is drawn; a metal shard uses
  // one draw here, so the same seed gives other radii for rock than for metal.
  int mat = rock ? 0 : int(rng.I(2));
  float rx = size * rng.R(0.6f, 1.0f);
  float ry = size * rng.R(0.35f, 0.8f);
  float rz = size * rng.R(0.2f, 0.4f);
  AddEllipsoid(md.mesh, {0, 0, 0}, {rx, ry, rz}, mat, 7, 5);
  // Unlike the asteroid, the noise is not scaled to size, so a larger shard gets more bumps across
  // it, not a magnified copy.
  Displace(md.mesh, [&](V3 o) { return Noise3(o.x * 0.3f, o.y * 0.3f, o.z * 0.3f, seed) * size * 0.45f; });
  RecomputeFlatNormals(md.mesh, 0.1f);
  return md;
}
