// Enemy type files: the keys of sections Gen, Col, Shoot, Explo and Move.
#include "gameplay/enemytypes.h"

#include <algorithm>

#include "base/ini.h"
#include "graphics/display.h"
#include "world/level.h"

namespace {

// Turns an enemy file into a tenemytype record in which every key has a default, so an empty file
// still gives a complete type, without collision rectangles or guns. Lists use numbered keys such
// as 0X2, 1X2, built by Num and read upwards from 0 until an end mark. LoadEnemyType appends the
// result to level.enemyTypes, where the level's schedule finds it by index. The schedule then
// combines these values with random spreads for each enemy.
std::string Num(int n, const char* suffix) {
  return std::to_string(n) + suffix;
}

// Limits upwards only: a negative count passes through, so the ShockCount default of -1 stays -1.
int32_t Capped(int32_t count) {
  return std::min(count, enemyFileLimit);
}

}  // namespace

tenemytype ReadEnemyType(const IniFile& ini) {
  tenemytype T;
  // Becomes the starting hitPoints of each scheduled enemy of this type.
  T.str = ini.ReadInteger("Gen", "Str", 1);
  T.gfx = ini.ReadInteger("Gen", "Gfx", 0);
  T.overlay = ini.ReadInteger("Gen", "Overlay", -1);
  T.animRate = ini.ReadFloat("Gen", "AnimRate", 1.0);
  T.animFFrame = ini.ReadInteger("Gen", "AnimFFrame", 0);
  T.inv = ini.ReadByte("Gen", "Inv", 0);
  T.rota = ini.ReadFloat("Gen", "Rota", 0.0);
  T.sRot = ini.ReadInteger("Gen", "SRot", 0);
  // Spread of the spin in tenths, added to Rota by ReadSchedule: Rand 5 with Rota 1.0 gives a spin
  // from 0.5 to 1.5.
  T.rand = ini.ReadInteger("Gen", "Rand", 0);
  T.width = ini.ReadInteger("Gen", "Width", 30);
  T.height = ini.ReadInteger("Gen", "Height", 30);
  T.boss = ini.ReadByte("Gen", "Boss", 0);
  // Whole integers, unlike the explosion's bytes: a channel outside 0..255 spills into its neighbours.
  T.colour = ColorRGB(static_cast<uint32_t>(ini.ReadInteger("Gen", "R", 255)),
                      static_cast<uint32_t>(ini.ReadInteger("Gen", "G", 255)),
                      static_cast<uint32_t>(ini.ReadInteger("Gen", "B", 255)));
  T.points = ini.ReadInteger("Gen", "Points", 10);

  for (int n = 0; n < enemyFileLimit; ++n) {
    // X2 doubles as the end mark: a missing key or a written -1 stops the list, so a gap in the
    // numbering drops every rectangle after it.
    if (ini.ReadInteger("Col", Num(n, "X2"), -1) == -1) break;
    tcolrect r;
    r.X1 = ini.ReadInteger("Col", Num(n, "X1"), 0);
    r.X2 = ini.ReadInteger("Col", Num(n, "X2"), 0);
    r.Y1 = ini.ReadInteger("Col", Num(n, "Y1"), 0);
    r.Y2 = ini.ReadInteger("Col", Num(n, "Y2"), 0);
    T.colRects.push_back(r);
  }

  for (int n = 0; n < enemyFileLimit; ++n) {
    // GFX ends the gun list the way X2 ends the rectangles; any other value, negative ones
    // included, is kept as the shot kind.
    int32_t kind = ini.ReadInteger("Shoot", Num(n, "GFX"), -1);
    if (kind == -1) break;
    tenemygun g;
    g.shotKind = kind;
    g.posX = ini.ReadInteger("Shoot", Num(n, "PosX"), 0);
    g.posY = ini.ReadInteger("Shoot", Num(n, "PosY"), 0);
    g.angle = ini.ReadFloat("Shoot", Num(n, "Angle"), 0.0);
    g.speed = ini.ReadFloat("Shoot", Num(n, "Speed"), 2.0);
    g.aim = ini.ReadByte("Shoot", Num(n, "Aim"), 1);
    g.del = ini.ReadInteger("Shoot", Num(n, "Del"), 10);
    g.dam = ini.ReadFloat("Shoot", Num(n, "Dam"), 1.0);
    g.rail = ini.ReadByte("Shoot", Num(n, "Rail"), 0);
    // Timer and target are running state, not file keys, so they start at zero.
    g.timer = 0;
    g.target = 0;
    T.guns.push_back(g);
  }

  T.exploGfx = ini.ReadInteger("Explo", "Gfx", 0);
  T.exploSize = ini.ReadInteger("Explo", "Size", 40);
  T.exploR = ini.ReadByte("Explo", "R", 255);
  T.exploG = ini.ReadByte("Explo", "G", 255);
  T.exploB = ini.ReadByte("Explo", "B", 255);
  T.exploRandR = ini.ReadByte("Explo", "RandR", 0);
  T.exploRandG = ini.ReadByte("Explo", "RandG", 0);
  T.exploRandB = ini.ReadByte("Explo", "RandB", 0);
  T.exploCount = ini.ReadInteger("Explo", "Count", 1);
  T.exploRand = ini.ReadInteger("Explo", "Rand", 0);
  T.burn = ini.ReadInteger("Explo", "Burn", -1);
  T.spark = Capped(ini.ReadInteger("Explo", "Spark", 4));
  T.sparkSize = ini.ReadFloat("Explo", "SparkSize", 0.5);
  T.partsCount = Capped(ini.ReadInteger("Explo", "PartsCount", 3));
  T.partsSmallCount = Capped(ini.ReadInteger("Explo", "PartsSmallCount", 3));
  T.parts = ini.ReadInteger("Explo", "Parts", 0);
  T.partSize = ini.ReadInteger("Explo", "PartSize", 10);
  T.bTime = ini.ReadByte("Explo", "BTime", 0);
  T.delay = ini.ReadInteger("Explo", "Delay", 0);
  T.anim = ini.ReadFloat("Explo", "Anim", 0.0);
  T.shockSize = ini.ReadInteger("Explo", "ShockSize", 0);
  T.shockSpeed = ini.ReadFloat("Explo", "ShockSpeed", 10.0);
  T.shockCount = Capped(ini.ReadInteger("Explo", "ShockCount", -1));
  T.shockRand = ini.ReadInteger("Explo", "ShockRand", 0);

  T.patt = ini.ReadByte("Move", "Patt", 0);
  T.mx = ini.ReadFloat("Move", "Mx", 0.0);
  T.my = ini.ReadFloat("Move", "My", 0.0);
  T.mx1 = ini.ReadFloat("Move", "Mx1", 0.0);
  T.my1 = ini.ReadFloat("Move", "My1", 0.0);
  // Both spreads are kept as written; ReadSchedule clamps them and counts in tenths. RandX goes
  // both ways around Mx: 20 with Mx 1.0 gives -1.0 to 3.0. RandY only adds: 20 with My 3.0 gives
  // 3.0 to 5.0.
  T.randX = ini.ReadInteger("Move", "RandX", 0);
  T.randY = ini.ReadInteger("Move", "RandY", 0);
  return T;
}

// Appends exactly one type even for an empty path. Skipping one would shift the later indices, and
// the schedule's t values would then point at the wrong types.
void LoadEnemyType(const std::string& path) {
  IniFile ini;
  if (!path.empty()) ini.Load(path);  // missing: every default
  level.enemyTypes.push_back(ReadEnemyType(ini));
}
