// Mesh builders and the rasteriser: z-buffer at ss x ss samples per pixel, deferred shading with a
// key light, hemisphere ambient, Blinn specular, rim light and procedural surface patterns.
#include "gfx/mesh.h"

#include <algorithm>
#include <cmath>

#include "gfx/noise.h"

// Builds triangle meshes and renders them to a premultiplied picture. The Add functions append
// triangles to a Mesh, most of them by way of AddLoft, and MirrorX, Append and
// RecomputeFlatNormals then work on the collected list. RenderMesh rotates and projects each
// triangle, keeps the nearest surface per sample in a ZSample buffer, shades the samples that were
// hit, averages them down to pixels and finally darkens the silhouette. ProjectPoint repeats the
// same projection for single points, so the two formulas have to stay in step.
static const float kDeg = 3.14159265f / 180.0f;

// The position is stored twice: p may be moved later, as Displace does, while o keeps the place
// where patterns are sampled.
static void AddTri(Mesh& m, V3 a, V3 b, V3 c, V3 na, V3 nb, V3 nc, int mat) {
  Tri t;
  t.p[0] = a, t.p[1] = b, t.p[2] = c;
  t.n[0] = na, t.n[1] = nb, t.n[2] = nc;
  t.o[0] = a, t.o[1] = b, t.o[2] = c;
  t.mat = mat;
  m.tris.push_back(t);
}

// The ring must not be empty, since the sum is divided by its size.
static V3 Centroid(const std::vector<V3>& ring) {
  V3 c;
  for (auto& p : ring) c = c + p;
  return c * (1.0f / ring.size());
}

// Every ring needs as many points as the first, because np is taken from there. A cap needs at
// least two rings, as its direction comes from the neighbouring centroid.
void AddLoft(Mesh& m, const std::vector<std::vector<V3>>& rings, int mat, bool capStart, bool capEnd) {
  int nr = int(rings.size()), np = int(rings[0].size());
  std::vector<V3> cent(nr);
  for (int i = 0; i < nr; ++i) cent[i] = Centroid(rings[i]);
  // smooth normals from the grid: around the ring and along the loft
  std::vector<std::vector<V3>> nrm(nr, std::vector<V3>(np));
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < np; ++j) {
      // Neighbours wrap around the ring: with 8 points, point 0 uses points 1 and 7. Along the
      // loft the index is clamped instead, so the end rings use a one-sided difference.
      V3 around = rings[i][(j + 1) % np] - rings[i][(j + np - 1) % np];
      V3 along = rings[std::min(i + 1, nr - 1)][j] - rings[std::max(i - 1, 0)][j];
      V3 n = Norm(Cross(around, along));
      V3 out = rings[i][j] - cent[i];
      // Turning the normal away from the centroid makes the result independent of the direction in
      // which the ring was listed.
      if (Dot(n, out) < 0) n = n * -1;
      // A ring collapsed to a point has no outward direction, so its normal follows the loft:
      // backwards at the first ring, forwards elsewhere. This gives cone tips and noses a usable
      // normal.
      if (Dot(out, out) < 1e-8f) n = Norm(along) * (i == 0 ? -1.0f : 1.0f);
      nrm[i][j] = n;
    }
  // Each grid cell becomes two triangles sharing the diagonal from (i, j) to (i + 1, k); k wraps
  // to 0 to close the skin.
  for (int i = 0; i + 1 < nr; ++i)
    for (int j = 0; j < np; ++j) {
      int k = (j + 1) % np;
      AddTri(m, rings[i][j], rings[i][k], rings[i + 1][k], nrm[i][j], nrm[i][k], nrm[i + 1][k], mat);
      AddTri(m, rings[i][j], rings[i + 1][k], rings[i + 1][j], nrm[i][j], nrm[i + 1][k], nrm[i + 1][j], mat);
    }
  auto cap = [&](int i, float sign) {
    V3 c = cent[i];
    // Points from the neighbouring ring towards the capped one, thus out of the body at either
    // end.
    V3 along = (i == 0 ? cent[0] - cent[1] : cent[nr - 1] - cent[nr - 2]);
    V3 n = Norm(along) * sign;
    if (Dot(along, along) < 1e-8f) n = {0, 0, 1};
    for (int j = 0; j < np; ++j) AddTri(m, c, rings[i][j], rings[i][(j + 1) % np], n, n, n, mat);
  };
  if (capStart) cap(0, 1);
  if (capEnd) cap(nr - 1, 1);
}

void AddEllipsoid(Mesh& m, V3 c, V3 r, int mat, int seg, int rings) {
  // The poles lie on the y axis. The normal divides the unit direction by the radii, where the
  // position multiplies: with radii (2, 1, 1), direction (0.707, 0.707, 0) gives a normal along
  // (0.354, 0.707, 0), leaning away from the long axis. No radius may be zero.
  auto pt = [&](int i, int j, V3* n) {
    float th = 3.14159265f * i / rings, ph = 6.2831853f * j / seg;
    V3 u = {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    *n = Norm({u.x / r.x, u.y / r.y, u.z / r.z});
    return V3{c.x + u.x * r.x, c.y + u.y * r.y, c.z + u.z * r.z};
  };
  // In the first row p00 and p01 are both the pole, so the second triangle has no area and
  // RenderMesh skips it.
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < seg; ++j) {
      V3 n00, n01, n10, n11;
      V3 p00 = pt(i, j, &n00), p01 = pt(i, j + 1, &n01), p10 = pt(i + 1, j, &n10),
         p11 = pt(i + 1, j + 1, &n11);
      AddTri(m, p00, p10, p11, n00, n10, n11, mat);
      AddTri(m, p00, p11, p01, n00, n11, n01, mat);
    }
}

void AddTube(Mesh& m, V3 a, V3 b, float ra, float rb, int mat, int seg, bool capA, bool capB) {
  V3 ax = Norm(b - a);
  // The reference must not be parallel to the axis or the cross product vanishes; tubes running
  // close to z therefore use x.
  V3 ref = std::fabs(ax.z) < 0.9f ? V3{0, 0, 1} : V3{1, 0, 0};
  V3 u = Norm(Cross(ax, ref)), v = Cross(ax, u);
  std::vector<std::vector<V3>> rings(2);
  for (int k = 0; k < 2; ++k) {
    V3 c = k == 0 ? a : b;
    float r = k == 0 ? ra : rb;
    for (int j = 0; j < seg; ++j) {
      float ph = 6.2831853f * j / seg;
      rings[k].push_back(c + u * (std::cos(ph) * r) + v * (std::sin(ph) * r));
    }
  }
  AddLoft(m, rings, mat, capA, capB);
}

// The exponent 2 / sq shapes the ring: 2 gives a plain ellipse, while 4 moves the 45 degree point
// from 0.707 to 0.841 of the half-width, towards a box. The power is taken of the absolute value
// and the sign restored, because a negative base with a fractional exponent gives NaN.
std::vector<V3> RingXZ(float cx, float y, float cz, float w, float h, int n, float sq) {
  std::vector<V3> r;
  for (int j = 0; j < n; ++j) {
    float ph = 6.2831853f * j / n;
    float c = std::cos(ph), s = std::sin(ph);
    float ec = std::copysign(std::pow(std::fabs(c), 2.0f / sq), c);
    float es = std::copysign(std::pow(std::fabs(s), 2.0f / sq), s);
    r.push_back({cx + ec * w, y, cz + es * h});
  }
  return r;
}

void MirrorX(Mesh& m) {
  // The count is fixed beforehand because the loop grows the list, and t is a copy because
  // push_back may move the storage.
  size_t n = m.tris.size();
  for (size_t i = 0; i < n; ++i) {
    Tri t = m.tris[i];
    // o is mirrored too, so noise patterns are sampled at the mirrored place and the halves do not
    // get identical grime.
    for (int k = 0; k < 3; ++k) t.p[k].x = -t.p[k].x, t.n[k].x = -t.n[k].x, t.o[k].x = -t.o[k].x;
    // Mirroring reverses the winding; swapping two corners restores it.
    std::swap(t.p[1], t.p[2]), std::swap(t.n[1], t.n[2]), std::swap(t.o[1], t.o[2]);
    m.tris.push_back(t);
  }
}

// Material indices are copied unchanged, so both meshes must share one material table. other must
// not be m itself.
void Append(Mesh& m, const Mesh& other) {
  m.tris.insert(m.tris.end(), other.tris.begin(), other.tris.end());
}

// Face normals come from the current p, which matters after Displace because that moves points
// without touching normals. A smoothBlend of 0 gives hard facets and 1 keeps the stored direction.
void RecomputeFlatNormals(Mesh& m, float smoothBlend) {
  for (auto& t : m.tris) {
    V3 f = Norm(Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]));
    // The stored normals decide which side is outside, so the winding does not matter.
    if (Dot(f, t.n[0] + t.n[1] + t.n[2]) < 0) f = f * -1;
    for (int k = 0; k < 3; ++k) t.n[k] = Norm(f * (1 - smoothBlend) + t.n[k] * smoothBlend);
  }
}

namespace {
struct Rot {
  float m[3][3];
  V3 Apply(V3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
};
// The product applies b first and then a. The sum accumulates into r, which is why it starts
// zeroed.
Rot Mul(const Rot& a, const Rot& b) {
  Rot r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}
// Angles are counter-clockwise looking down the axis: 90 degrees about z takes x to y. Any axis
// other than 0 or 1 means z.
Rot AxisRot(int axis, float deg) {
  float c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
  if (axis == 0) return Rot{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
  if (axis == 1) return Rot{{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
  return Rot{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
Rot CameraRot(const Camera& cam) {
  // object spin and tumble first, then bank, pitch, and the screen rotation last
  Rot r = AxisRot(2, cam.spinDeg);
  r = Mul(AxisRot(0, cam.tumbleDeg), r);
  r = Mul(AxisRot(1, cam.rollDeg), r);
  r = Mul(AxisRot(0, cam.pitchDeg), r);
  return Mul(AxisRot(2, cam.yawDeg), r);
}
// Larger z is nearer the viewer, so the start value loses to any surface; mat stays -1 where
// nothing was drawn.
struct ZSample {
  float z = -1e30f;
  V3 n, o;
  int mat = -1;
};
}  // namespace

P2 ProjectPoint(V3 p, const Camera& cam) {
  V3 v = CameraRot(cam).Apply(p);
  // Nearer points grow: with dist 100, z = 20 scales by 1.25 and z = -25 by 0.8. Points have to
  // stay in front of the camera, with z below dist.
  float f = cam.dist > 0 ? cam.dist / (cam.dist - v.z) : 1.0f;
  return {cam.cx + v.x * cam.scale * f, cam.cy - v.y * cam.scale * f};
}

// Works from object-space position, so the detail stays fixed to the surface as the object turns.
static Col ShadePattern(const Material& mt, V3 o, V3 n, Col base) {
  switch (mt.pattern) {
    case kPanels: {
      // panel seams every few units along the hull, a grid across, and a little grime
      float py = o.y * 0.55f, px = o.x * 0.55f;
      float sy = std::fabs(py - std::round(py)), sx = std::fabs(px - std::round(px));
      // Seams lie at whole values of py and px, about 1.8 model units apart. Those in y darken
      // fully, to a final factor of 0.55, while those in x stop at 0.6 and so end at 0.82.
      float seam = std::min(Smooth(0.0f, 0.06f, sy), 0.6f + 0.4f * Smooth(0.0f, 0.06f, sx));
      float g = 0.88f + 0.12f * Fbm3(o.x * 0.7f, o.y * 0.7f, o.z * 0.7f, 3, mt.seed);
      float tile = 0.94f + 0.06f * HashF(int(std::floor(px)), int(std::floor(py)), mt.seed);
      return base * (g * tile * (0.55f + 0.45f * seam));
    }
    case kGrime: {
      float g = 0.75f + 0.25f * Fbm3(o.x * 0.5f, o.y * 0.5f, o.z * 0.5f, 4, mt.seed);
      return base * g;
    }
    case kRock: {
      float n1 = Fbm3(o.x * 0.18f, o.y * 0.18f, o.z * 0.18f, 5, mt.seed);
      float n2 = Fbm3(o.x * 0.6f, o.y * 0.6f, o.z * 0.6f, 3, mt.seed + 9);
      // Noise below about -0.33 leaves the base colour, above 0.33 gives the full warm tint, and
      // the range between blends.
      Col c = Mix(base, base * Col{1.25f, 1.1f, 0.95f}, Clamp01(n1 * 1.5f + 0.5f));
      return c * (0.8f + 0.3f * n2);
    }
    case kStripes: {
      // The threshold makes the stripes narrower than the gaps: about 31 percent of each 4.5 unit
      // period.
      float s = std::sin(o.y * 1.4f) > 0.55f ? 1.0f : 0.0f;
      return Mix(base, mt.emit * 0.0f + Col{0.95f, 0.75f, 0.2f}, s * 0.8f);
    }
    default:
      (void)n;
      return base;
  }
}

Img RenderMesh(const Mesh& mesh, const std::vector<Material>& mats, const Camera& cam, int w, int h) {
  int ss = std::max(1, cam.ss);
  int W = w * ss, H = h * ss;
  std::vector<ZSample> buf(size_t(W) * H);
  Rot rot = CameraRot(cam);
  for (const Tri& t : mesh.tris) {
    V3 v[3], n[3];
    float sx[3], sy[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = rot.Apply(t.p[k]);
      n[k] = rot.Apply(t.n[k]);
      float f = cam.dist > 0 ? cam.dist / (cam.dist - v[k].z) : 1.0f;
      sx[k] = (cam.cx + v[k].x * cam.scale * f) * ss;
      sy[k] = (cam.cy - v[k].y * cam.scale * f) * ss;
    }
    // Twice the signed area in sample space. Dividing by it makes the weights positive inside for
    // either winding, so back faces are drawn too and only the depth test hides them.
    float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (std::fabs(area) < 1e-9f) continue;
    int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
    int x1 = std::min(W - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
    int y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
    int y1 = std::min(H - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // Corner weights that add up to 1: for (0, 0), (4, 0), (0, 4) the area is 16 and the
        // sample at (0.5, 0.5) gets 0.75, 0.125 and 0.125.
        float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
        float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = v[0].z * w0 + v[1].z * w1 + v[2].z * w2;
        ZSample& s = buf[size_t(y) * W + x];
        // On equal depth the triangle drawn first stays, so mesh order decides between coincident
        // surfaces.
        if (z <= s.z) continue;
        s.z = z;
        s.n = n[0] * w0 + n[1] * w1 + n[2] * w2;
        s.o = t.o[0] * w0 + t.o[1] * w1 + t.o[2] * w2;
        s.mat = t.mat;
      }
  }
  // H2 lies halfway between the light and a viewer fixed along +z, which is used even when
  // perspective is on.
  V3 L = Norm(cam.light), H2 = Norm(L + V3{0, 0, 1});
  Img out(w, h);
  std::vector<Col> shaded(size_t(W) * H);
  for (size_t i = 0; i < buf.size(); ++i) {
    const ZSample& s = buf[i];
    if (s.mat < 0) continue;
    const Material& mt = mats[size_t(s.mat)];
    V3 N = Norm(s.n);
    if (N.z < 0) N = N * -0.3f + V3{0, 0, 0.7f};  // silhouette fringe of back faces: keep it lit dimly
    N = Norm(N);
    Col base = ShadePattern(mt, s.o, N, mt.base);
    if (mt.pattern == kEmissive) {
      shaded[i] = mt.emit;
      continue;
    }
    float diff = std::max(0.0f, Dot(N, L));
    float hemi = N.y * 0.5f + 0.5f;
    // Facing the viewer counts for 0.6 and facing up for 0.4: a normal straight at the camera
    // gives 0.8, mostly the top colour.
    Col amb = Mix(cam.ambientBottom, cam.ambientTop, Clamp01(N.z * 0.6f + hemi * 0.4f));
    float highlight = std::pow(std::max(0.0f, Dot(N, H2)), mt.shine) * mt.specular;
    // Zero where the surface faces the viewer and strongest at the silhouette; N.z of 0.5 gives
    // 0.125.
    float rim = std::pow(1 - Clamp01(N.z), 3.0f) * mt.rim;
    Col c = base * (cam.lightCol * diff + amb) + cam.lightCol * highlight + cam.rimCol * rim + mt.emit;
    if (mt.pattern == kGlass) {
      float fres = std::pow(1 - Clamp01(N.z), 2.0f);
      c = c + Col{0.35f, 0.55f, 0.8f} * (fres * 0.6f + 0.15f * Clamp01(N.y));
    }
    shaded[i] = c;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Col acc;
      int cnt = 0;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          size_t k = size_t(y * ss + j) * W + (x * ss + i);
          if (buf[k].mat < 0) continue;
          acc = acc + shaded[k];
          ++cnt;
        }
      float a = cnt / float(ss * ss);
      // Dividing by all samples rather than by cnt premultiplies the colour: 8 of 16 samples at
      // 0.6 give 0.3 with coverage 0.5.
      out.Set(x, y, acc * (1.0f / (ss * ss)), a);
    }
  if (cam.outline > 0) {
    Img src = out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The 0.5 limit is the one ToRgb uses for the colour key, so the outline falls on the
        // outermost pixels that survive keying.
        if (src.at(x, y)[3] < 0.5f) continue;
        bool edge = false;
        for (int d = 0; d < 4 && !edge; ++d) {
          int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
          // Pixels at the picture border count as edges, which also keeps the lookup inside the
          // image.
          edge = nx < 0 || ny < 0 || nx >= w || ny >= h || src.at(nx, ny)[3] < 0.5f;
        }
        if (!edge) continue;
        float* p = out.at(x, y);
        for (int c = 0; c < 3; ++c) p[c] *= 1 - cam.outline;
      }
  }
  return out;
}
