// Models of the later campaign: the carrier and the flagship (bosses), the convoy freighter, the
// ice-moon bunker and the raider. Built nose up (+y) like every enemy model.
#include "art/campaign_models.h"

#include <cmath>

namespace {

// Builds the two bosses, the freighter, the bunker and the raider as triangle meshes put together
// from bodies, wings, tubes, blocks and ellipsoids. Each function first fills md.mats, and the
// integer given with a part is an index into that list, so inserting or reordering a material
// recolours the parts. Parts go straight into md.mesh, or into a separate mesh that is shifted or
// mirrored and then appended, still using the same material slots. x runs sideways, y towards the
// nose and z up from the deck; the unit is free, because RenderEnemy scales by the farthest x or
// y.
const float kPi = 3.14159265f;

Material Metal(Col c, int seed, int pattern = kPanels) {
  return {c, 0.5f, 28, {}, pattern, 0.35f, seed};
}
Material Glass(Col c) {
  return {c, 0.9f, 60, {}, kGlass, 0.5f, 1};
}
// The base colour stays black and the light sits in emit alone. RenderEnemy multiplies emit by its
// emitScale, so these parts pulse from frame to frame while Metal and Glass, whose emit is empty,
// do not.
Material Glow(Col c) {
  return {{}, 0, 1, c, kEmissive, 0, 1};
}

// A box with bevelled top edges, as a loft of two squared rings.
void AddBlock(Mesh& m, V3 c, V3 half, int mat) {
  // The rings run along y, and both ends are drawn in to 92 percent over the last 4 percent of the
  // half length. With half = {20, 84, 0.9} the block is 18.4 wide each way at y offset 84 and
  // reaches its full 20 at 80.64.
  std::vector<std::vector<V3>> rings = {
      RingXZ(c.x, c.y + half.y, c.z, half.x * 0.92f, half.z * 0.92f, 16, 6),
      RingXZ(c.x, c.y + half.y * 0.96f, c.z, half.x, half.z, 16, 6),
      RingXZ(c.x, c.y - half.y * 0.96f, c.z, half.x, half.z, 16, 6),
      RingXZ(c.x, c.y - half.y, c.z, half.x * 0.92f, half.z * 0.92f, 16, 6)};
  AddLoft(m, rings, mat, true, true);
}

void Shift(Mesh& m, V3 d) {
  // o is set to the moved p, so the two agree after a shift. Normals need no change, since moving
  // a mesh does not turn it.
  for (auto& t : m.tris)
    for (int k = 0; k < 3; ++k) t.p[k] = t.p[k] + d, t.o[k] = t.p[k];
}

}  // namespace

Model ModelCarrierBoss() {
  Model md;
  md.mats = {
      Metal(Rgb(96, 120, 112), 101), Metal(Rgb(58, 70, 68), 102), Metal(Rgb(36, 40, 42), 103, kGrime),
      Glow({0.35f, 1.0f, 0.6f}),     Glass(Rgb(20, 60, 50)),      Metal(Rgb(210, 190, 70), 104, kStripes),
      Glow({1.0f, 0.55f, 0.2f})};
  Mesh& m = md.mesh;
  // the flat deck hull: wide and blunt, flight deck on top
  AddBody(
      m,
      {{96, 20, 6, 0}, {88, 46, 10, 1}, {50, 58, 13, 2}, {-30, 60, 14, 2}, {-80, 54, 12, 1}, {-96, 40, 9, 0}},
      0, 5.0f, 32);
  // deck plates and the landing strip with its lamp row
  AddBlock(m, {-6, -8, 16.2f}, {20, 84, 0.9f}, 2);
  // The lamps run from y = 70 down to -82, inside the strip's -92 to 76, and are centred at z
  // 17.2, just above its top face at 17.1.
  for (int k = 0; k < 9; ++k) AddEllipsoid(m, {-6, 70.0f - k * 19, 17.2f}, {1.8f, 1.8f, 0.8f}, 3, 8, 5);
  // two lit hangar doors near the bow
  for (int s = -1; s <= 1; s += 2) {
    AddBlock(m, {s * 36.0f, 64, 15.6f}, {12, 15, 0.9f}, 2);
    // The lit panel tops out at z 16.8, above the dark block's 16.5, so it is not buried in it.
    // Being 3 units smaller on each side, it leaves a dark frame around the light.
    AddBlock(m, {s * 36.0f, 64, 16.2f}, {9, 12, 0.6f}, 6);
  }
  // the island: bridge tower on the starboard side
  Mesh island;
  AddBody(island, {{10, 4, 4, 18}, {4, 10, 6, 20}, {-24, 10, 6, 20}, {-30, 5, 4, 18}}, 1, 3.0f, 16);
  AddEllipsoid(island, {0, 0, 26}, {6, 4, 2}, 4, 12, 6);
  // The tower is modelled around x = 0 and then moved into place. It is appended by itself and not
  // put into the side mesh, because MirrorX would give the ship a second tower.
  Shift(island, {46, -20, 0});
  Append(m, island);
  // outriggers with gun blisters and engines
  Mesh side;
  AddWing(side, 52, 104, 10, -60, -40, -80, 6, 2.5f, 0, -2, 1, 8);
  for (int k = 0; k < 3; ++k) {
    float y = 0 - k * 26.0f;
    AddEllipsoid(side, {76, y, 4}, {7, 7, 5}, 2, 14, 8);
    AddTube(side, {76, y, 7}, {76, y + 18, 7}, 1.8f, 1.5f, 5, 8, false, true);
  }
  AddTube(side, {30, -92, 0}, {30, -104, 0}, 10, 9, 2, 16, false, false);
  // The glowing disc starts 0.1 inside the nozzle and ends 0.3 beyond its rim at y = -104, so the
  // two end faces never coincide. Its radius of 8 against the nozzle's 9 leaves a dark rim.
  AddTube(side, {30, -103.9f, 0}, {30, -104.3f, 0}, 8, 8, 3, 16, false, true);
  AddEllipsoid(side, {102, -70, -1}, {3, 6, 3}, 6, 10, 6);
  MirrorX(side);
  Append(m, side);
  return md;
}

Model ModelFlagshipBoss() {
  Model md;
  md.mats = {
      Metal(Rgb(62, 52, 60), 111), Metal(Rgb(110, 40, 44), 112), Metal(Rgb(30, 28, 32), 113, kGrime),
      Glow({1.0f, 0.2f, 0.15f}),   Glass(Rgb(70, 10, 20)),       Metal(Rgb(200, 170, 120), 114, kPlain),
      Glow({1.0f, 0.75f, 0.35f})};
  Mesh& m = md.mesh;
  // long spine with a swollen reactor section
  AddBody(m,
          {{118, 2, 2, 0},
           {104, 12, 7, 2},
           {70, 22, 11, 3},
           {20, 34, 15, 4},
           {-20, 36, 16, 4},
           {-70, 28, 13, 2},
           {-104, 24, 11, 1},
           {-112, 20, 9, 1}},
          0, 3.4f, 28);
  AddBody(m, {{80, 2, 2, 12}, {66, 8, 5, 14}, {30, 12, 7, 16}, {-40, 12, 7, 16}, {-60, 8, 4, 13}}, 1, 2.6f,
          18);
  // Its top at z 28 stands 5 above the ridge, which reaches 16 + 7 = 23 here, so the eye shows
  // from above.
  AddEllipsoid(m, {0, 0, 20}, {14, 14, 8}, 3, 24, 12);  // the reactor eye
  AddEllipsoid(m, {0, 50, 17}, {5, 9, 3}, 4);
  // the trident: two prongs forward
  Mesh prong;
  AddBody(prong, {{120, 1, 1, 0}, {100, 6, 5, 0}, {40, 9, 7, 0}, {0, 9, 7, 0}, {-20, 6, 5, 0}}, 1, 2.4f, 16);
  AddEllipsoid(prong, {0, 112, 2}, {2.5f, 5, 2}, 3, 10, 6);
  // Only the prong body and its tip light are moved. Everything added to this mesh from here on is
  // given in ship coordinates, so this call must stay ahead of the blades, turrets and engines.
  Shift(prong, {44, 0, -2});
  // swept blades with three turret domes each
  AddWing(prong, 30, 120, 10, -70, -70, -100, 8, 3, -1, -4, 0, 8);
  for (int k = 0; k < 3; ++k) {
    // Each dome steps 18 outwards and 16 back to follow the sweep of the blade: (62, -34), (80,
    // -50), (98, -66).
    V3 c = {62.0f + k * 18, -34.0f - k * 16, 6};
    AddEllipsoid(prong, c, {8, 8, 6}, 2, 14, 8);
    AddTube(prong, c + V3{-2, 0, 3}, c + V3{-2, 20, 3}, 1.6f, 1.4f, 5, 8, false, true);
    AddTube(prong, c + V3{2, 0, 3}, c + V3{2, 20, 3}, 1.6f, 1.4f, 5, 8, false, true);
  }
  AddTube(prong, {22, -108, 0}, {22, -122, 0}, 11, 10, 2, 16, false, false);
  AddTube(prong, {22, -121.9f, 0}, {22, -122.3f, 0}, 9, 9, 6, 16, false, true);
  AddEllipsoid(prong, {118, -96, -3}, {3, 7, 3}, 3, 10, 6);
  MirrorX(prong);
  Append(m, prong);
  for (int k = 0; k < 5; ++k) AddEllipsoid(m, {0, 90.0f - k * 44, 17}, {2.5f, 2.5f, 1.5f}, 3, 10, 6);
  return md;
}

Model ModelFreighter() {
  Model md;
  md.mats = {Metal(Rgb(150, 138, 110), 121), Metal(Rgb(200, 140, 40), 122, kStripes),
             Metal(Rgb(70, 78, 96), 123),    Metal(Rgb(40, 40, 44), 124, kGrime),
             Glow({1.0f, 0.7f, 0.3f}),       Glass(Rgb(30, 40, 60))};
  Mesh& m = md.mesh;
  // spine with the bridge at the nose, containers along it, engines at the stern
  AddBody(m, {{50, 6, 5, 2}, {40, 10, 7, 3}, {-40, 8, 6, 0}, {-52, 6, 5, 0}}, 3, 3.0f, 16);
  AddEllipsoid(m, {0, 46, 8}, {7, 5, 3}, 5, 14, 8);
  // Containers are 17 long and spaced 19 apart, which leaves a gap of 2 between neighbours.
  for (int k = 0; k < 4; ++k) {
    float y = 28.0f - k * 19;
    // The two sides take opposite slots and swap in each row, giving a chequered load. That is why
    // both sides are written out: a mirrored copy would have the same colours left and right.
    int mat = k % 2 ? 2 : 1;
    AddBlock(m, {-13, y, 4}, {10, 8.5f, 7}, mat);
    AddBlock(m, {13, y, 4}, {10, 8.5f, 7}, k % 2 ? 1 : 2);
  }
  for (int s = -1; s <= 1; s += 2) {
    // fuel tanks slung outboard on struts
    AddTube(m, {s * 34.0f, 34, 0}, {s * 34.0f, -34, 0}, 7, 7, 0, 16, false, false);
    // These ellipsoids round off the tank's ends; their 7 in x and z must match the tube's radius
    // or a step appears.
    AddEllipsoid(m, {s * 34.0f, 34, 0}, {7, 5, 7}, 0, 16, 8);
    AddEllipsoid(m, {s * 34.0f, -34, 0}, {7, 5, 7}, 0, 16, 8);
    // A strut reaches from x = 22, inside the container's edge at 23, to 28, inside the tank's
    // edge at 27, so no gap shows at either end.
    for (int k = 0; k < 3; ++k)
      AddTube(m, {s * 22.0f, 24.0f - k * 24, 2}, {s * 28.0f, 24.0f - k * 24, 2}, 1.5f, 1.5f, 3, 8, false,
              false);
    AddTube(m, {s * 9.0f, -48, 0}, {s * 9.0f, -58, 0}, 5, 4.5f, 3, 12, false, false);
    AddTube(m, {s * 9.0f, -57.9f, 0}, {s * 9.0f, -58.3f, 0}, 4, 4, 4, 12, false, true);
  }
  AddTube(m, {-24, 40, 2}, {24, 40, 2}, 1.2f, 1.2f, 0, 8, true, true);
  return md;
}

Model ModelBunker() {
  Model md;
  md.mats = {Metal(Rgb(196, 210, 222), 131), Metal(Rgb(120, 136, 150), 132),
             Metal(Rgb(52, 58, 66), 133, kGrime), Glow({0.4f, 0.8f, 1.0f}), Glass(Rgb(10, 30, 50))};
  Mesh& m = md.mesh;
  // an octagonal foundation sunk into the ice, an armoured dome with a gun slit and two barrels
  std::vector<std::vector<V3>> oct(3);
  for (int j = 0; j < 8; ++j) {
    // The extra eighth of pi puts the corners at 22.5, 67.5 degrees and so on, so flat sides, not
    // corners, face along x and y.
    float a = 2 * kPi * j / 8 + kPi / 8;
    oct[0].push_back({std::cos(a) * 33, std::sin(a) * 33, -4});
    oct[1].push_back({std::cos(a) * 30, std::sin(a) * 30, 2});
    oct[2].push_back({std::cos(a) * 22, std::sin(a) * 22, 4});
  }
  AddLoft(m, oct, 1, false, true);
  AddEllipsoid(m, {0, 0, 4}, {18, 18, 12}, 0, 28, 14);
  AddBlock(m, {0, -8, 13}, {9, 3, 2}, 4);
  for (int s = -1; s <= 1; s += 2)
    AddTube(m, {s * 5.0f, -10, 10}, {s * 5.0f, -30, 10}, 2.4f, 2.0f, 2, 10, true, true);
  for (int k = 0; k < 4; ++k) {
    float a = 2 * kPi * k / 4 + kPi / 4;
    // Radius 26 and height 3 lie midway between the upper two foundation rings (30 at z 2, 22 at z
    // 4), which seats the lamps on the slope.
    AddEllipsoid(m, {std::cos(a) * 26, std::sin(a) * 26, 3}, {2, 2, 1.5f}, 3, 8, 5);
  }
  return md;
}

Model ModelRaider() {
  Model md;
  md.mats = {Metal(Rgb(60, 80, 140), 141), Glass(Rgb(60, 90, 30)),
             Metal(Rgb(40, 44, 60), 142),  Metal(Rgb(30, 30, 36), 143, kGrime),
             Glow({0.5f, 1.0f, 0.3f}),     Metal(Rgb(220, 220, 230), 144, kPlain)};
  Mesh& m = md.mesh;
  AddBody(m,
          {{28, 0.4f, 0.4f, 0.5f}, {18, 4, 3, 1}, {0, 6, 4.5f, 1}, {-18, 5.5f, 4, 0.5f}, {-24, 4, 3, 0.5f}},
          0, 2.6f);
  AddEllipsoid(m, {0, 4, 4}, {2.6f, 6, 2.2f}, 1);
  // Holds the right-hand half only, at positive x. MirrorX supplies the left, so it has to run
  // after the last part is added and before Append.
  Mesh w;
  AddWing(w, 4, 27, 12, -20, -16, -24, 2.2f, 0.6f, 0.4f, -0.8f, 2, 6);  // delta
  AddTube(w, {11, 8, 0}, {11, 22, 0}, 1.3f, 1.0f, 3, 8, false, true);   // cannons
  AddWing(w, 5, 9, -12, -22, -18, -26, 0.8f, 0.5f, 1.0f, 7.0f, 5, 2);   // fins
  AddTube(w, {4.5f, -18, 0}, {4.5f, -26, 0}, 2.5f, 2.1f, 3, 12, true, false);
  AddTube(w, {4.5f, -25.9f, 0}, {4.5f, -26.3f, 0}, 1.9f, 1.9f, 4, 12, false, true);
  AddEllipsoid(w, {27, -16, -0.8f}, {1.2f, 2.2f, 1.2f}, 4, 8, 5);
  MirrorX(w);
  Append(m, w);
  return md;
}
