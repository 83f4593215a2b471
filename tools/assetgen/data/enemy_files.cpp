// The roster: fighters, interceptors, drones, asteroids, turrets, gunships, mines, raiders,
// freighters, bunkers and four bosses.
#include "data/enemy_files.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "content.h"
#include "gfx/io.h"

// Defines the enemies as plain values and writes each one as a sectioned key=value text file. One
// function per enemy fills an EnemyDef, some starting from a copy of another enemy; EnemyDefs
// collects the results once, and FindEnemy and WriteEnemyFiles both read that list. EnemyFileText
// turns a definition into text, and there most bitmap names become texture numbers. An unknown
// enemy or bitmap name aborts the generator.
std::string Num(double v) {
  char buf[64];
  // Fifteen significant digits hide binary rounding: 2.6 prints as "2.6", where seventeen digits
  // would give 2.6000000000000001. A whole value such as 2.0 prints as "2".
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

namespace {

EnemyDef Fighter() {
  EnemyDef e;
  e.file = "jaeger.enm", e.gfx = "jaeger.bmp", e.str = 60, e.width = 64, e.height = 64, e.points = 100;
  // Each box is x1, x2, y1, y2, not two corner points: the first spans x 10 to 54 and y 8 to 50.
  // The narrower, taller second box covers the rest of the length.
  e.cols = {{10, 54, 8, 50}, {20, 44, 4, 60}};
  e.guns = {{21, 0, 26, 0, 1, 9, 55, 12}};
  e.patt = 0, e.my = 2.6, e.randX = 0, e.randY = 8;
  e.animRate = 0.25;
  return e;
}

// Starts from Fighter, so bitmap, strength, points, boxes and patt follow any change made there.
EnemyDef FighterDiving() {
  EnemyDef e = Fighter();
  e.file = "jaeger_schraeg.enm";
  e.my = 2.2, e.mx = 1.6, e.randX = 6;
  // Assigning replaces the inherited aimed gun instead of adding a second one.
  e.guns = {{26, 0, 26, 200, 0, 10, 40, 10}};
  return e;
}

EnemyDef Interceptor() {
  EnemyDef e;
  e.file = "pfeil.enm", e.gfx = "pfeil.bmp", e.str = 45, e.width = 48, e.height = 48, e.points = 150;
  e.cols = {{8, 40, 6, 42}};
  // the sprite's nose points down; turned by 300 it points left, the way it flies, and its gun
  // (direction = gun angle + enemy angle) still fires down the screen
  e.sRot = 300;
  // Gun 300 plus sRot 300 is 600, which on a turn of 400 units equals 200, the downward angle that
  // other unaimed guns use directly.
  e.guns = {{24, 0, 20, 300, 0, 12, 30, 8}};
  e.patt = 3, e.mx = 70, e.my = 60, e.mx1 = 4.5;
  e.exploSize = 50;
  return e;
}

EnemyDef Drone() {
  EnemyDef e;
  e.file = "drohne.enm", e.gfx = "drohne.bmp", e.str = 40, e.width = 48, e.height = 48, e.points = 80;
  // overlay stores a texture number, here 19, whereas gfx stores a name that is resolved when the
  // text is made.
  e.overlay = BitmapIndex("glutkern.jpg");
  e.animRate = 0.5;
  e.cols = {{6, 42, 6, 42}};
  e.guns = {{26, 0, 0, 0, 1, 8, 70, 10}};
  e.patt = 1, e.mx = 60, e.my = 160, e.my1 = 2.2, e.randY = 5;
  e.exploR = 180, e.exploG = 255, e.exploB = 230, e.randR = 40;
  return e;
}

// What is not set again here comes from Drone, including the overlay, the boxes and the explosion
// colours.
EnemyDef Seeker() {
  EnemyDef e = Drone();
  e.file = "sucher.enm";
  e.str = 30, e.points = 90;
  // Without this the seeker would keep the drone's gun. Its file then has a [Shoot] heading with
  // no entries under it.
  e.guns.clear();
  e.patt = 4, e.mx = 90, e.my = 0.8, e.randY = 4;
  e.r = 255, e.g = 200, e.b = 200;
  return e;
}

EnemyDef SmallRock() {
  EnemyDef e;
  e.file = "brocken.enm", e.gfx = "brocken.bmp", e.str = 30, e.width = 48, e.height = 48, e.points = 30;
  e.animRate = 0.35, e.rand = 0;
  e.cols = {{8, 40, 8, 40}};
  e.patt = 0, e.my = 1.6, e.mx = 0, e.randX = 8, e.randY = 10;
  e.exploR = 200, e.exploG = 170, e.exploB = 140, e.randR = 30, e.randG = 30, e.randB = 30;
  e.parts = "geroell.bmp", e.partsCount = 4, e.burn = -1;
  e.exploSize = 55;
  return e;
}

// Keeps SmallRock's patt, debris bitmap, explosion colours and burn of -1, so retuning the small
// rock also changes this one.
EnemyDef BigRock() {
  EnemyDef e = SmallRock();
  e.file = "asteroid.enm", e.gfx = "asteroid.bmp", e.str = 260, e.width = 96, e.height = 96, e.points = 120;
  e.animRate = 0.2;
  e.cols = {{14, 82, 18, 78}, {22, 74, 10, 86}};
  e.my = 0.9, e.randX = 4;
  e.partsCount = 6, e.partSize = 20, e.exploSize = 110, e.count = 2, e.delay = 6, e.exploRand = 25;
  return e;
}

EnemyDef Turret() {
  EnemyDef e;
  e.file = "geschuetz.enm", e.gfx = "geschuetz.bmp", e.str = 150, e.width = 64, e.height = 64, e.points = 200;
  e.animRate = 0.12;
  e.cols = {{6, 58, 6, 58}};
  e.guns = {{22, 4, 26, 0, 1, 7, 75, 15}};
  e.patt = 7;  // sits on the ground and scrolls with it
  e.exploSize = 90, e.count = 2, e.delay = 5, e.exploRand = 12, e.partsCount = 4, e.shockSize = 110,
  e.shockCount = 0;
  return e;
}

EnemyDef Gunship() {
  EnemyDef e;
  e.file = "kanonenboot.enm", e.gfx = "kanonenboot.bmp", e.str = 700, e.width = 96, e.height = 96,
  e.points = 500;
  e.animRate = 0.25;
  e.cols = {{8, 88, 34, 66}, {34, 62, 8, 90}};
  // One aimed gun in the middle and two fixed ones mirrored about the downward angle 200: 180 at x
  // 26 and 220 at x -26.
  e.guns = {{23, 0, 30, 0, 1, 10, 90, 22}, {21, 26, 20, 180, 0, 8, 45, 10}, {21, -26, 20, 220, 0, 8, 45, 10}};
  e.patt = 2, e.mx = 80, e.my = 120, e.mx1 = 90, e.my1 = 2.0, e.randX = 10;
  e.exploSize = 120, e.count = 4, e.delay = 6, e.exploRand = 30, e.partsCount = 6, e.partSize = 18;
  e.shockSize = 200, e.shockCount = 0, e.shockSpeed = 10, e.spark = 20;
  e.exploR = 255, e.exploG = 170, e.exploB = 230;
  return e;
}

EnemyDef Mine() {
  EnemyDef e;
  e.file = "mine.enm", e.gfx = "mine.bmp", e.str = 35, e.width = 40, e.height = 40, e.points = 50;
  e.overlay = BitmapIndex("glutkern.jpg");
  e.animRate = 0.4, e.rota = 1.5, e.rand = 10;
  e.cols = {{6, 34, 6, 34}};
  e.patt = 4, e.mx = 120, e.my = 0.6;
  e.exploR = 255, e.exploG = 120, e.exploB = 80, e.shockSize = 90, e.shockCount = 0, e.shockSpeed = 9;
  return e;
}

EnemyDef Cruiser() {
  EnemyDef e;
  // BossCue looks bosses up by this file name, so a new name here needs the same change in its
  // table. The same holds for the other three bosses.
  e.file = "kreuzer.enm", e.gfx = "kreuzer.bmp", e.str = 26000, e.width = 224, e.height = 224,
  e.points = 10000;
  e.boss = 1, e.animRate = 0.08;
  e.cols = {{80, 144, 10, 214}, {14, 210, 70, 150}};
  // Side guns come in mirrored pairs: x changes sign and the angles lie equally far from 200, as
  // with 170 and 230 or 190 and 210.
  e.guns = {{22, 50, 40, 0, 1, 7, 60, 16},   {22, -50, 40, 0, 1, 7, 60, 16},  {23, 0, 90, 0, 1, 11, 100, 26},
            {25, 0, 60, 170, 0, 6, 120, 20}, {25, 0, 60, 230, 0, 6, 120, 20}, {21, 90, 30, 190, 0, 9, 30, 10},
            {21, -90, 30, 210, 0, 9, 30, 10}};
  e.patt = 2, e.mx = 160, e.my = 260, e.mx1 = 30, e.my1 = 1.2;
  e.exploSize = 170, e.count = 14, e.delay = 7, e.exploRand = 80, e.burn = 60, e.spark = 40,
  e.sparkSize = 1.0;
  e.partsCount = 14, e.partsSmall = 4, e.partSize = 26, e.bTime = 1, e.anim = 0.6;
  e.shockSize = 520, e.shockCount = 2, e.shockRand = 60, e.shockSpeed = 12;
  return e;
}

EnemyDef Fortress() {
  EnemyDef e;
  e.file = "festung.enm", e.gfx = "festung.bmp", e.str = 42000, e.width = 256, e.height = 256,
  e.points = 20000;
  e.boss = 1, e.animRate = 0.1, e.rota = 0.25;
  e.cols = {{30, 226, 70, 186}, {70, 186, 30, 226}};
  // Eight guns 50 apart run from 0 to 350 and close an even ring on a 400-unit turn. The double
  // cast is required, because a non-constant int inside braces may not narrow to the double angle.
  for (int k = 0; k < 8; ++k) e.guns.push_back({21, 0, 0, double(k * 50), 0, 5, 24, 20});
  e.guns.push_back({22, 70, 70, 0, 1, 7, 33, 32});
  e.guns.push_back({22, -70, 70, 0, 1, 7, 33, 32});
  e.guns.push_back({23, 0, 0, 0, 1, 12, 66, 56});
  e.guns.push_back({25, 0, 0, 200, 0, 5, 90, 48});
  e.patt = 2, e.mx = 200, e.my = 220, e.mx1 = 20, e.my1 = 1.0;
  e.exploSize = 200, e.count = 18, e.delay = 6, e.exploRand = 100, e.burn = 70, e.spark = 50,
  e.sparkSize = 1.2;
  e.partsCount = 18, e.partsSmall = 4, e.partSize = 30, e.bTime = 1, e.anim = 0.55;
  e.shockSize = 700, e.shockCount = 3, e.shockRand = 80, e.shockSpeed = 14;
  e.exploR = 200, e.exploG = 230, e.exploB = 255, e.randR = 55;
  return e;
}

// Escort raider: weaves down the screen and lobs slow shock balls at the ship.
EnemyDef Raider() {
  EnemyDef e;
  e.file = "raeuber.enm", e.gfx = "raeuber.bmp", e.str = 90, e.width = 64, e.height = 64, e.points = 180;
  e.animRate = 0.25;
  e.cols = {{10, 54, 10, 50}, {24, 40, 4, 60}};
  e.guns = {{25, 0, 24, 0, 1, 7, 50, 14}};
  e.patt = 1, e.mx = 55, e.my = 150, e.my1 = 2.6, e.randY = 6;
  e.exploR = 160, e.exploG = 255, e.exploB = 120, e.randR = 60;
  return e;
}

// Convoy freighter: slow, heavily plated, side guns sweeping the lanes beside it.
EnemyDef Freighter() {
  EnemyDef e;
  e.file = "frachter.enm", e.gfx = "frachter.bmp", e.str = 3000, e.width = 128, e.height = 128,
  e.points = 900;
  e.animRate = 0.1;
  e.cols = {{22, 106, 14, 114}, {48, 80, 4, 124}};
  // The side guns fire 50 units to either side of straight down, at 150 and 250; only the middle
  // gun is aimed.
  e.guns = {{26, 30, 10, 150, 0, 6, 22, 9}, {26, -30, 10, 250, 0, 6, 22, 9}, {24, 0, 60, 0, 1, 8, 48, 12}};
  e.patt = 0, e.my = 0.9, e.randY = 3;
  e.exploSize = 130, e.count = 5, e.delay = 7, e.exploRand = 40, e.partsCount = 8, e.partSize = 20;
  e.partsSmall = 3, e.burn = 40, e.spark = 24;
  e.exploR = 255, e.exploG = 150, e.exploB = 60, e.randG = 80, e.randB = 40;
  e.shockSize = 240, e.shockCount = 0, e.shockSpeed = 11;
  return e;
}

// Armoured ice bunker: part of the ground, aimed bolts and a straight gun.
EnemyDef Bunker() {
  EnemyDef e;
  e.file = "bunker.enm", e.gfx = "bunker.bmp", e.str = 2200, e.width = 72, e.height = 72, e.points = 700;
  e.animRate = 0.1;
  e.cols = {{8, 64, 8, 64}};
  e.guns = {{22, 0, 20, 0, 1, 7, 55, 24}, {21, 5, 30, 200, 0, 9, 22, 13}, {21, -5, 30, 200, 0, 9, 22, 13}};
  e.patt = 7;
  e.exploSize = 100, e.count = 3, e.delay = 6, e.exploRand = 16, e.partsCount = 5, e.partSize = 16;
  e.exploR = 170, e.exploG = 220, e.exploB = 255, e.randR = 60;
  e.shockSize = 140, e.shockCount = 0;
  return e;
}

// The carrier Morvan: fans of bolts from its hangars, aimed streams from the outriggers, a heavy
// bolt from the island; dies in a long green chain with three rings.
EnemyDef Carrier() {
  EnemyDef e;
  e.file = "traeger.enm", e.gfx = "traeger.bmp", e.str = 40000, e.width = 240, e.height = 240,
  e.points = 16000;
  e.boss = 1, e.animRate = 0.06;
  e.cols = {{40, 200, 30, 210}, {12, 228, 80, 170}};
  // Both hangars fire the same fan of 160, 180, 200, 220 and 240, centred on straight down. The
  // pairs take gun numbers 0 to 9, so the three guns added below become 10 to 12.
  for (int k = 0; k < 5; ++k) {
    e.guns.push_back({24, 34, 100, 160.0 + k * 20, 0, 9, 16, 10});
    e.guns.push_back({24, -34, 100, 160.0 + k * 20, 0, 9, 16, 10});
  }
  e.guns.push_back({26, 80, 20, 0, 1, 10, 11, 8});
  e.guns.push_back({26, -80, 20, 0, 1, 10, 11, 8});
  e.guns.push_back({22, -46, -20, 0, 1, 6, 45, 18});
  e.patt = 2, e.mx = 140, e.my = 200, e.mx1 = 40, e.my1 = 1.4;
  e.exploSize = 180, e.count = 16, e.delay = 5, e.exploRand = 90, e.burn = 50, e.spark = 45,
  e.sparkSize = 1.0;
  e.partsCount = 16, e.partsSmall = 4, e.partSize = 28, e.bTime = 1, e.anim = 0.5;
  e.shockSize = 600, e.shockCount = 2, e.shockRand = 70, e.shockSpeed = 13;
  e.exploR = 140, e.exploG = 255, e.exploB = 170, e.randR = 100, e.randB = 60;
  return e;
}

// The flagship: plasma lances from its prongs, shock-ball curtains from six domes, a fan of bolts
// from the bow and the reactor's aimed fire; the longest death of all, red into white.
EnemyDef Flagship() {
  EnemyDef e;
  e.file = "flaggschiff.enm", e.gfx = "flaggschiff.bmp", e.str = 160000, e.width = 288, e.height = 288,
  e.points = 30000;
  e.boss = 1, e.animRate = 0.12;
  e.cols = {{100, 188, 10, 278}, {20, 268, 110, 220}};
  e.guns.push_back({23, 64, 120, 0, 1, 12, 60, 56});
  e.guns.push_back({23, -64, 120, 0, 1, 12, 60, 56});
  // Each step moves a pair outward and up, turns it further from 200 and lengthens its del. For k
  // = 2 the guns sit at x 128 and -128, y -56, with angles 165 and 235 and del 38.
  for (int k = 0; k < 3; ++k) {
    e.guns.push_back({25, 88 + k * 20, -20 - k * 18, 185.0 - k * 10, 0, 6, 28 + k * 5, 36});
    e.guns.push_back({25, -88 - k * 20, -20 - k * 18, 215.0 + k * 10, 0, 6, 28 + k * 5, 36});
  }
  // The fan covers 170 to 230 in steps of 15, with its middle bolt at 200.
  for (int k = 0; k < 5; ++k) e.guns.push_back({21, 0, 130, 170.0 + k * 15, 0, 10, 18, 24});
  e.guns.push_back({22, 0, 0, 0, 1, 7, 33, 42});
  e.guns.push_back({26, 30, 140, 0, 1, 11, 9, 18});
  e.guns.push_back({26, -30, 140, 0, 1, 11, 9, 18});
  e.patt = 2, e.mx = 240, e.my = 180, e.mx1 = 16, e.my1 = 0.9;
  e.exploSize = 220, e.count = 24, e.delay = 6, e.exploRand = 120, e.burn = 80, e.spark = 60,
  e.sparkSize = 1.3;
  e.partsCount = 22, e.partsSmall = 5, e.partSize = 32, e.bTime = 1, e.anim = 0.45;
  e.shockSize = 820, e.shockCount = 3, e.shockRand = 100, e.shockSpeed = 15;
  e.exploR = 255, e.exploG = 70, e.exploB = 50, e.randG = 150, e.randB = 120;
  return e;
}

}  // namespace

// Built on the first call and constant afterwards, so references into it stay valid. A new enemy
// function has no effect until it is listed here, since lookup and writing both go through this
// list.
const std::vector<EnemyDef>& EnemyDefs() {
  static const std::vector<EnemyDef> defs = {
      Fighter(), FighterDiving(), Interceptor(), Drone(),   Seeker(),  SmallRock(),
      BigRock(), Turret(),        Gunship(),     Mine(),    Cruiser(), Fortress(),
      Raider(),  Freighter(),     Bunker(),      Carrier(), Flagship()};
  return defs;
}

// Expects the full name with its .enm extension and returns a reference into the shared list, not
// a copy.
const EnemyDef& FindEnemy(const std::string& file) {
  for (auto& e : EnemyDefs())
    if (e.file == file) return e;
  std::fprintf(stderr, "assetgen: no enemy type %s\n", file.c_str());
  std::abort();
}

std::string EnemyFileText(const EnemyDef& e) {
  std::ostringstream s;
  // Integers go straight to the stream; doubles pass through Num, because the stream's default
  // would keep only six significant digits.
  s << "[Gen]\nStr=" << e.str << "\nGfx=" << BitmapIndex(e.gfx) << "\nOverlay=" << e.overlay
    << "\nAnimRate=" << Num(e.animRate) << "\nAnimFFrame=" << e.animFFrame << "\nInv=" << e.inv
    << "\nRota=" << Num(e.rota) << "\nSRot=" << e.sRot << "\nRand=" << e.rand << "\nWidth=" << e.width
    << "\nHeight=" << e.height << "\nBoss=" << e.boss << "\nR=" << e.r << "\nG=" << e.g << "\nB=" << e.b
    << "\nPoints=" << e.points << "\n\n[Col]\n";
  // The index is a prefix counted from 0, so Fighter's boxes begin with 0X1=10, 0X2=54, 0Y1=8,
  // 0Y2=50 and go on with 1X1=20.
  for (size_t i = 0; i < e.cols.size(); ++i)
    s << i << "X1=" << e.cols[i][0] << "\n"
      << i << "X2=" << e.cols[i][1] << "\n"
      << i << "Y1=" << e.cols[i][2] << "\n"
      << i << "Y2=" << e.cols[i][3] << "\n";
  s << "\n[Shoot]\n";
  // Gun keys use the same prefix, so the order of e.guns fixes each gun's number in the file.
  for (size_t i = 0; i < e.guns.size(); ++i) {
    const GunDef& g = e.guns[i];
    s << i << "GFX=" << g.kind << "\n"
      << i << "PosX=" << g.posX << "\n"
      << i << "PosY=" << g.posY << "\n"
      << i << "Angle=" << Num(g.angle) << "\n"
      << i << "Speed=" << Num(g.speed) << "\n"
      << i << "Aim=" << g.aim << "\n"
      << i << "Del=" << g.del << "\n"
      << i << "Dam=" << Num(g.dam) << "\n"
      << i << "Rail=" << g.rail << "\n";
  }
  // A negative exploGfx selects the fixed explosion texture, while 0 counts as a real texture
  // number. Gfx, R, G, B and Rand also appear under [Gen], so the section heading is what tells
  // them apart. Parts is resolved for every enemy, so even a definition that leaves it at its
  // default needs a name from the bitmap list.
  s << "\n[Explo]\nGfx=" << (e.exploGfx >= 0 ? e.exploGfx : FixedTexture(kFixedExplo))
    << "\nSize=" << e.exploSize << "\nR=" << e.exploR << "\nG=" << e.exploG << "\nB=" << e.exploB
    << "\nRandR=" << e.randR << "\nRandG=" << e.randG << "\nRandB=" << e.randB << "\nCount=" << e.count
    << "\nRand=" << e.exploRand << "\nBurn=" << e.burn << "\nSpark=" << e.spark
    << "\nSparkSize=" << Num(e.sparkSize) << "\nPartsCount=" << e.partsCount
    << "\nPartsSmallCount=" << e.partsSmall << "\nParts=" << BitmapIndex(e.parts)
    << "\nPartSize=" << e.partSize << "\nBTime=" << e.bTime << "\nDelay=" << e.delay
    << "\nAnim=" << Num(e.anim) << "\nShockSize=" << e.shockSize << "\nShockSpeed=" << Num(e.shockSpeed)
    << "\nShockCount=" << e.shockCount << "\nShockRand=" << e.shockRand << "\n\n[Move]\nPatt=" << e.patt
    << "\nMx=" << Num(e.mx) << "\nMy=" << Num(e.my) << "\nMx1=" << Num(e.mx1) << "\nMy1=" << Num(e.my1)
    << "\nRandX=" << e.randX << "\nRandY=" << e.randY << "\n";
  return s.str();
}

bool WriteEnemyFiles() {
  bool ok = true;
  // The write stands left of && so that it still runs after an earlier failure; with ok first, one
  // failed file would skip all the rest. The result is true only if every write succeeded.
  for (auto& e : EnemyDefs()) ok = WriteTextFile("Enm/" + e.file, EnemyFileText(e)) && ok;
  return ok;
}
