// Shared model builders: wings and fuselages.
#include <cmath>

#include "art/models.h"

// Builds wings and fuselages by stacking cross-section rings and handing them to AddLoft. AddWing
// interpolates each dimension from root to tip over sections + 1 six-point rings, so sections must
// be at least 1; AddBody makes one ring per station.
void AddWing(Mesh& m, float x0, float x1, float le0, float te0, float le1, float te1, float t0, float t1,
             float z0, float z1, int mat, int sections) {
  std::vector<std::vector<V3>> rings;
  for (int i = 0; i <= sections; ++i) {
    float f = float(i) / sections;
    float x = x0 + (x1 - x0) * f, le = le0 + (le1 - le0) * f, te = te0 + (te1 - te0) * f;
    float t = t0 + (t1 - t0) * f, z = z0 + (z1 - z0) * f;
    float c = le - te;
    // a flattened hexagonal airfoil: thick near the front third
    rings.push_back({{x, le, z},
                     {x, le - c * 0.3f, z + t},
                     {x, te + c * 0.15f, z + t * 0.45f},
                     {x, te, z},
                     {x, te + c * 0.15f, z - t * 0.35f},
                     {x, le - c * 0.3f, z - t * 0.7f}});
  }
  AddLoft(m, rings, mat, true, true);
}

void AddBody(Mesh& m, const std::vector<Station>& st, int mat, float squareness, int n) {
  std::vector<std::vector<V3>> rings;
  for (auto& s : st)
    rings.push_back(RingXZ(0, s.y, s.z, std::max(s.w, 0.05f), std::max(s.h, 0.05f), n, squareness));
  AddLoft(m, rings, mat, true, true);
}
