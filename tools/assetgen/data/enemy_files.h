// Enemy type files (Enm\*.enm): sprite, hit rectangles, guns, death sequence and movement.
#pragma once
#include <string>
#include <vector>

struct GunDef {
  int kind;
  int posX, posY;
  double angle;
  int aim;
  double speed;
  int del;
  double dam;
  int rail = 0;
};

struct EnemyDef {
  std::string file;  // name under Enm\ (the level files list it)
  std::string gfx;   // level bitmap
  int str = 1;
  int overlay = -1;  // texture index or -1
  double animRate = 0.3;
  int animFFrame = 0;
  int inv = 0;
  double rota = 0;
  int sRot = 0;
  int rand = 0;
  int width = 30, height = 30;
  int boss = 0;
  int r = 255, g = 255, b = 255;
  int points = 10;
  std::vector<std::vector<int>> cols;  // X1, X2, Y1, Y2
  std::vector<GunDef> guns;
  // death
  int exploSize = 60, exploR = 255, exploG = 200, exploB = 150, randR = 0, randG = 40, randB = 60;
  int count = 1, exploRand = 10, burn = 25, spark = 8;
  double sparkSize = 0.6;
  int partsCount = 3, partsSmall = 2;
  std::string parts = "truemmer.bmp";
  int partSize = 14, bTime = 0, delay = 0;
  double anim = 0.8;
  int shockSize = 0;
  double shockSpeed = 8;
  int shockCount = -1, shockRand = 0;
  int exploGfx = -1;  // -1: the fixed explosion strip
  // movement
  int patt = 0;
  double mx = 0, my = 0, mx1 = 0, my1 = 0;
  int randX = 0, randY = 0;
};

const std::vector<EnemyDef>& EnemyDefs();
const EnemyDef& FindEnemy(const std::string& file);
std::string EnemyFileText(const EnemyDef& e);
bool WriteEnemyFiles();
// Shortest decimal form of a float value for the data files (1, 0.5, 2.25).
std::string Num(double v);
