// A small software 3-D renderer for ships, enemies, asteroids and debris: meshes built from
// lofted rings and ellipsoids, z-buffered and shaded at a supersampled resolution.
#pragma once
#include <cmath>
#include <vector>

#include "gfx/raster.h"

struct V3 {
  float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline V3 Norm(V3 a) {
  float l = std::sqrt(Dot(a, a));
  return l > 1e-9f ? a * (1.0f / l) : V3{0, 0, 1};
}

// Surface looks. Patterns add detail from the object-space position.
enum Pattern { kPlain = 0, kPanels = 1, kGlass = 2, kEmissive = 3, kRock = 4, kGrime = 5, kStripes = 6 };
struct Material {
  Col base;
  float specular = 0.35f;
  float shine = 24;
  Col emit;
  int pattern = kPlain;
  float rim = 0.35f;
  int seed = 1;
};

struct Tri {
  V3 p[3];
  V3 n[3];
  V3 o[3];  // object-space position for patterns (kept through transforms)
  int mat = 0;
};
struct Mesh {
  std::vector<Tri> tris;
};

// Rings of equal point count joined into a skin; caps close the first / last ring with a fan.
void AddLoft(Mesh& m, const std::vector<std::vector<V3>>& rings, int mat, bool capStart, bool capEnd);
void AddEllipsoid(Mesh& m, V3 c, V3 r, int mat, int seg = 20, int rings = 12);
// Tube from a to b with radii ra, rb (ring axis any direction).
void AddTube(Mesh& m, V3 a, V3 b, float ra, float rb, int mat, int seg, bool capA, bool capB);
// A ring of n points: superellipse of half-width w, half-height h around (cx, y, cz) in the x-z plane.
std::vector<V3> RingXZ(float cx, float y, float cz, float w, float h, int n, float squareness = 2.0f);
void MirrorX(Mesh& m);  // adds the mirror image through x = 0
void Append(Mesh& m, const Mesh& other);
// Displaces every vertex along its normal by f(object position) (asteroids).
template <typename F>
void Displace(Mesh& m, F f) {
  for (auto& t : m.tris)
    for (int i = 0; i < 3; ++i) t.p[i] = t.p[i] + t.n[i] * f(t.o[i]);
}
void RecomputeFlatNormals(Mesh& m, float smoothBlend);

struct Camera {
  float rollDeg = 0;     // about the forward (y) axis: banking
  float pitchDeg = 0;    // about x
  float yawDeg = 0;      // about z (screen rotation)
  float spinDeg = 0;     // about the object's own z before everything else (tumbling objects)
  float tumbleDeg = 0;   // about the object's own x before roll
  float scale = 1;       // pixels per model unit at the final resolution
  float cx = 0, cy = 0;  // final-resolution pixel of the model origin
  float dist = 0;        // camera distance for perspective, 0 = orthographic
  int ss = 4;            // supersampling per axis
  V3 light = {-0.45f, 0.55f, 0.7f};
  Col lightCol = {1.05f, 1.0f, 0.95f};
  Col ambientTop = {0.22f, 0.25f, 0.32f};
  Col ambientBottom = {0.04f, 0.04f, 0.06f};
  Col rimCol = {0.45f, 0.6f, 0.9f};
  float outline = 0.35f;  // darkening of silhouette pixels
};

// Renders into w x h; rgb is premultiplied by coverage a.
Img RenderMesh(const Mesh& m, const std::vector<Material>& mats, const Camera& cam, int w, int h);
// Where a model point lands on the final picture (pixel centre coordinates).
P2 ProjectPoint(V3 p, const Camera& cam);
