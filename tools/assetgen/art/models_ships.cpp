// The two player ships and the rocket.
#include <cmath>

#include "art/models.h"

// Builds three craft as Model values: a material table, then a mesh put together from bodies,
// ellipsoids, tubes and wings whose material arguments index that table by position. The nose
// points along +y and the tail along -y. Side parts are modelled at +x in a mesh of their own,
// mirrored, then appended to the centred hull. For the two ships, light and exhaust points use the
// same coordinates, because ships.cpp projects them with the camera that renders the mesh.
Model ModelAllrounder() {
  Model md;
  md.mats = {
      {Rgb(196, 204, 218), 0.55f, 30, {}, kPanels, 0.35f, 3},  // 0 hull
      {Rgb(20, 40, 70), 0.9f, 60, {}, kGlass, 0.5f, 1},        // 1 canopy
      {Rgb(92, 100, 118), 0.45f, 24, {}, kPanels, 0.3f, 5},    // 2 wings
      {Rgb(60, 62, 70), 0.6f, 40, {}, kGrime, 0.25f, 7},       // 3 dark metal
      {{}, 0, 1, {1.0f, 0.78f, 0.4f}, kEmissive, 0, 1},        // 4 engine glow
      {Rgb(230, 120, 30), 0.5f, 30, {}, kPlain, 0.3f, 1},      // 5 accent
      {{}, 0, 1, {1.0f, 0.3f, 0.25f}, kEmissive, 0, 1},        // 6 tip light
  };
  Mesh& m = md.mesh;
  AddBody(m,
          {{29, 0.3f, 0.3f, 0.5f},
           {25, 2.2f, 2.0f, 0.8f},
           {18, 4.2f, 3.6f, 1.0f},
           {8, 5.6f, 4.4f, 1.0f},
           {-4, 6.2f, 4.2f, 0.8f},
           {-16, 6.0f, 3.8f, 0.6f},
           {-22, 5.4f, 3.2f, 0.4f}},
          0);
  AddEllipsoid(m, {0, 10, 3.6f}, {2.7f, 7.5f, 2.6f}, 1);
  Mesh wing;
  AddWing(wing, 4.5f, 22.5f, 4, -17, -9, -17.5f, 1.8f, 0.7f, 0.2f, -0.6f, 2);
  AddWing(wing, 4.0f, 9.5f, 17, 8, 6, 3, 1.0f, 0.5f, 0.6f, 0.2f, 2, 3);                   // canards
  // Radius 1.3 around x 22.8 overlaps the wing tip at 22.5 and shares its z of -0.6, so the two
  // meet without a gap.
  AddTube(wing, {22.8f, -4, -0.6f}, {22.8f, -19, -0.6f}, 1.3f, 1.3f, 3, 10, true, true);  // tip rail
  AddEllipsoid(wing, {22.8f, -4, -0.6f}, {1.3f, 2.4f, 1.3f}, 5, 10, 6);
  AddWing(wing, 6.5f, 7.5f, -10, -20, -15, -22, 0.8f, 0.5f, 3.0f, 8.0f, 5, 2);  // tail fin, canted
  AddTube(wing, {4.2f, -15, 0}, {4.2f, -25.5f, 0}, 2.9f, 2.4f, 3, 14, true, false);
  AddTube(wing, {4.2f, -25.4f, 0}, {4.2f, -25.9f, 0}, 2.1f, 2.1f, 4, 14, false, true);
  // Mirroring comes before the append, so the centred hull and canopy in m are left out of it.
  MirrorX(wing);
  Append(m, wing);
  md.lights = {{-22.8f, -3, -0.6f}, {22.8f, -3, -0.6f}};
  // Each point lies 0.6 behind the end of its glow tube (-25.9 to -26.5); move both together.
  md.engines = {{-4.2f, -26.5f, 0}, {4.2f, -26.5f, 0}};
  return md;
}

Model ModelBomber() {
  Model md;
  md.mats = {
      {Rgb(120, 128, 112), 0.45f, 24, {}, kPanels, 0.3f, 11},  // 0 hull (olive grey)
      {Rgb(25, 45, 60), 0.9f, 60, {}, kGlass, 0.5f, 1},        // 1 canopy
      {Rgb(88, 94, 84), 0.4f, 20, {}, kPanels, 0.3f, 13},      // 2 wings
      {Rgb(58, 58, 62), 0.6f, 40, {}, kGrime, 0.25f, 17},      // 3 dark metal
      {{}, 0, 1, {1.0f, 0.72f, 0.35f}, kEmissive, 0, 1},       // 4 engine glow
      {Rgb(235, 170, 40), 0.5f, 30, {}, kPlain, 0.3f, 1},      // 5 accent
  };
  Mesh& m = md.mesh;
  AddBody(m,
          {{29, 0.5f, 0.5f, 0.5f},
           {25, 4.0f, 2.8f, 0.8f},
           {16, 7.5f, 4.8f, 1.0f},
           {4, 9.0f, 5.2f, 1.0f},
           {-10, 9.0f, 5.0f, 0.8f},
           {-20, 7.5f, 4.2f, 0.5f},
           {-24, 6.0f, 3.5f, 0.4f}},
          0, 3.0f);
  AddEllipsoid(m, {0, 13, 4.0f}, {3.4f, 7.0f, 2.6f}, 1);
  AddTube(m, {0, -18, 0}, {0, -26.5f, 0}, 3.6f, 3.0f, 3, 14, true, false);
  AddTube(m, {0, -26.4f, 0}, {0, -26.9f, 0}, 2.7f, 2.7f, 4, 14, false, true);
  // move the pod (the last body) out under the wing
  Mesh pod;
  AddBody(pod, {{12, 0.6f, 0.6f, 0}, {7, 3.6f, 3.4f, 0}, {-6, 4.0f, 3.8f, 0}, {-17, 3.6f, 3.4f, 0}}, 0, 2.0f,
          14);
  AddTube(pod, {0, -17, 0}, {0, -22.5f, 0}, 3.0f, 2.6f, 3, 12, true, false);
  AddTube(pod, {0, -22.4f, 0}, {0, -22.9f, 0}, 2.3f, 2.3f, 4, 12, false, true);
  // The pod is built on the centre line, so its tubes line up with its body, and is moved once
  // complete. t.o is copied last so that it takes the shifted position.
  for (auto& t : pod.tris)
    for (int k = 0; k < 3; ++k) t.p[k].x += 26, t.p[k].z -= 1.5f, t.o[k] = t.p[k];
  Mesh wingOnly;
  AddWing(wingOnly, 8.0f, 53.0f, 8, -14, -4, -13, 2.4f, 0.8f, 0.0f, -0.5f, 2, 8);
  AddTube(wingOnly, {53.0f, -3, -0.5f}, {53.0f, -13, -0.5f}, 1.1f, 1.1f, 5, 10, true, true);
  AddWing(wingOnly, 6.0f, 16.0f, -12, -22, -18, -24, 1.2f, 0.6f, 0.5f, 0.5f, 2, 3);  // tailplane
  // The pod joins before MirrorX so that it gets a counterpart at x -26, where an engine point is
  // set.
  Append(wingOnly, pod);
  MirrorX(wingOnly);
  Append(m, wingOnly);
  md.lights = {{-53, -2, -0.5f}, {53, -2, -0.5f}};
  // The outer points repeat the pod's shift of 26 and -1.5 by hand, so a change there must be made
  // here too.
  md.engines = {{-26, -23.5f, -1.5f}, {0, -27.5f, 0}, {26, -23.5f, -1.5f}};
  return md;
}

Model ModelRocket() {
  Model md;
  md.mats = {
      {Rgb(215, 218, 225), 0.6f, 40, {}, kPlain, 0.3f, 1},
      {Rgb(200, 40, 30), 0.5f, 30, {}, kPlain, 0.3f, 1},
      {Rgb(70, 70, 78), 0.5f, 30, {}, kPlain, 0.2f, 1},
  };
  AddBody(md.mesh, {{20, 0.2f, 0.2f, 0}, {16, 1.6f, 1.6f, 0}, {12, 2.4f, 2.4f, 0}, {-14, 2.4f, 2.4f, 0}}, 0,
          2.0f, 16);
  AddEllipsoid(md.mesh, {0, 16.5f, 0}, {1.9f, 3.8f, 1.9f}, 1, 14, 8);
  // Ends at y -17, which GenerateShips puts at row 25 + 17 = 42 of the sprite, just above the
  // flame.
  AddTube(md.mesh, {0, -14, 0}, {0, -17, 0}, 2.2f, 1.7f, 2, 14, false, true);
  Mesh fin;
  AddWing(fin, 2.0f, 6.8f, -6, -14, -12, -15, 0.6f, 0.4f, 0, 0, 1, 2);
  MirrorX(fin);
  Append(md.mesh, fin);
  return md;
}
