// The campaign: eight levels with their briefings, messages, backgrounds and enemy schedules.
// Each level brings more enemy strength than the one before (sum of the hit points of its
// schedule); bosses come in levels 3, 4, 6 and 8, gravity in 2 and 7.
#include "data/levels.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "art/story.h"
#include "content.h"
#include "data/boss_cues.h"
#include "data/briefings.h"
#include "data/enemy_files.h"
#include "data/english.h"
#include "gfx/io.h"
#include "gfx/noise.h"

namespace {

// Lays out each campaign level as a Level value and turns these values into the files the game
// loads. Add, Vee, Line and Scatter expand formations into one flat list of single enemies, so the
// writers know nothing of formations. Campaign builds the levels once, in playing order, and
// WriteLevels walks them to write level files, briefings, the catalogue and enemy files. An enemy
// keeps its roster name until output. TypeFile then picks the roster's file or the level's copy,
// and LevelText and LevelType both ask it, so the name in the level file matches the file written.
struct Placed {
  // The roster name, such as "jaeger.enm", even where the level flies its own copy. FindEnemy is
  // called with this name, so a copy's name does not belong here.
  std::string type;
  double x, y;
  // Written unchanged as "bon". The default is -1, and 0 is a bonus number of its own, so it
  // cannot be used for "none given".
  int bonus = -1;
};

// Filled by position, so the field order is part of every level's table: {"staub.jpg", 3.2, 0,
// 110} is speed 3.2, rate 0, add 110. A shorter entry leaves rate and add at 0.
struct Layer {
  std::string img;
  double speed, rate = 0;
  int add = 0;
};

// Also filled by position: {730, 180, 255, 210, 160, 0.7} is x 730, y 180, colour 255/210/160,
// size 0.7.
struct Flare {
  int x, y, r, g, b;
  double size;
};

struct Label {
  std::string text;
  int x, y;
};

// Labels of a generated briefing picture, as the picture generator placed them.
std::vector<Label> PictureLabels(int level) {
  std::vector<Label> labels;
  // Levels 1 to 4 take their labels from one function and later levels from the other. The text is
  // copied as it stands and later serves as the key for its English version.
  for (const BriefLabel& b : level <= 4 ? FirstBriefLabels(level) : CampaignBriefLabels(level))
    labels.push_back({b.text, b.x, b.y});
  return labels;
}

// The defaults stand for whatever a level function does not set. None of the eight sets speed, so
// all of them run at 2.
struct Level {
  std::string file, preview, briefFile, briefImg;
  double speed = 2, killLimit = 0.5, starSpeed = 1.5;
  int length = 9000, gravity = 0, maxGun = 3, music = 0, starR = 200, starG = 220, starB = 255,
      starDens = 150;
  // One string per line of the briefing file, with an empty string for a blank line.
  std::vector<std::string> brief;
  std::vector<Label> labels;
  std::vector<Layer> layers;
  std::vector<Flare> flares;
  // Text and position. The place in the list becomes the number in the key, in the German and the
  // English file alike.
  std::vector<std::pair<std::string, int>> messages;
  std::vector<Placed> enemies;
  // Goes into the names of the level's enemy copies. Two levels with the same number would
  // overwrite each other's copies in Enm.
  int number = 0;  // place in the campaign, from 1
  // How the crews of this level's ordinary enemies (all but its boss) fly and fire, against the
  // roster: every shot hits `fire` times as hard and every gun waits `pace` times as long between
  // two shots; ships that home in on the player (seekers, mines) close in `homing` times as fast.
  // The shots a good pilot dodges; a seeker fast enough rams even the best, and its hull costs
  // what is left of its strength. Later levels fly the same ships with sharper crews; the boss is
  // tuned on its own.
  double fire = 1, pace = 1, homing = 1;

  void Add(const std::string& type, double x, double y, int bonus = -1) {
    enemies.push_back({type, x, y, bonus});
  }
  // a V of n fighters pointing down, tip at (x, y)
  void Vee(const std::string& type, double x, double y, int n, double dx, double dy, int bonusAt = -1,
           int bonus = -1) {
    // Ship 0 is the tip, then odd ships go right and even ships left, each pair one rank further
    // back. Five ships from (512, 150) with steps 90 and 70 stand at (512, 150), (602, 220), (422,
    // 220), (692, 290) and (332, 290). An even n leaves the last rank with its right ship only.
    for (int i = 0; i < n; ++i) {
      int side = (i % 2) ? 1 : -1, rank = (i + 1) / 2;
      Add(type, x + side * rank * dx, y + rank * dy, i == bonusAt ? bonus : -1);
    }
  }
  void Line(const std::string& type, double x0, double y0, double dx, double dy, int n, int bonusAt = -1,
            int bonus = -1) {
    // Ship i stands i steps from the start, so n ships span n - 1 steps. bonusAt counts from 0,
    // and its default of -1 matches no ship.
    for (int i = 0; i < n; ++i) Add(type, x0 + dx * i, y0 + dy * i, i == bonusAt ? bonus : -1);
  }
  void Scatter(const std::string& type, double y0, double y1, int n, uint64_t seed, double x0 = 80,
               double x1 = 944) {
    // The generator is local and seeded by the caller, so the same arguments give the same field
    // on every run. Ships are drawn one after another, so a larger n keeps the earlier ones in
    // place, while another seed or range moves the whole field.
    Rng rng(seed);
    // y is drawn before x: the bundled levels were laid out with that order. One draw per
    // statement, since the order of draws in one argument list is the compiler's choice.
    for (int i = 0; i < n; ++i) {
      float y = std::round(rng.R(float(y0), float(y1)));
      float x = std::round(rng.R(float(x0), float(x1)));
      Add(type, x, y);
    }
  }
};

// The file of an enemy type as this level flies it: the roster's own file, or, when the level's
// crews fire otherwise, the level's copy of it beside the roster ("jaeger-5.enm").
bool Homes(const EnemyDef& e) {
  // Movement pattern 4 is the one whose mx and my LevelType rescales. TypeFile asks the same
  // question, so a change here alters which types get a copy.
  return e.patt == 4;
}

std::string TypeFile(const Level& l, const std::string& type) {
  const EnemyDef& e = FindEnemy(type);
  // Factors of exactly 1 mean "as the roster has it", and a type without guns has nothing for fire
  // and pace to change.
  const bool guns = !e.guns.empty() && (l.fire != 1 || l.pace != 1);
  const bool homes = Homes(e) && l.homing != 1;
  // Bosses come first in the test, so they keep the roster's file whatever the level's factors
  // are.
  if (e.boss || (!guns && !homes)) return type;
  // The level number goes before the extension: "jaeger.enm" in level 5 becomes "jaeger-5.enm".
  return type.substr(0, type.rfind('.')) + "-" + std::to_string(l.number) + ".enm";
}

EnemyDef LevelType(const Level& l, const std::string& type) {
  // A copy, since FindEnemy returns a reference to the shared roster entry. Changing that entry
  // would carry one level's factors into the next.
  EnemyDef e = FindEnemy(type);
  e.file = TypeFile(l, type);
  // An unchanged name means the type flies as in the roster. Returning here also keeps its values
  // from being rounded below.
  if (e.file == type) return e;
  for (GunDef& g : e.guns) {
    // Damage becomes a whole number, with halves rounded up: 3 at level 7's factor of 1.5 is 4.5
    // and gives 5.
    g.dam = std::round(g.dam * l.fire);
    // A wait of 40 at pace 0.45 becomes 18. The lower limit of 1 keeps a short wait from rounding
    // to 0: 1 at pace 0.4 would be 0.4.
    g.del = std::max(1, int(std::lround(g.del * l.pace)));
  }
  // The two values move in opposite directions. A divisor of 100 at homing 4.4 becomes 23, and the
  // limit of 1 keeps a large factor from rounding it down to 0.
  if (Homes(e)) {
    // Mx divides the distance to the ship (a smaller one closes faster), My is the steady pull
    e.mx = std::max(1.0, std::round(e.mx / l.homing));
    // Kept to two decimals: 0.33 at homing 6.2 is 2.046 and gives 2.05.
    e.my = std::round(e.my * l.homing * 100) / 100;
  }
  return e;
}

// Level height of a boss whose lower edge enters the screen on its music cue: the level position
// starts at -768 and grows by Speed every time unit, thirty time units a second.
double BossHeight(const Level& l, const std::string& boss) {
  // The start at -768 is one screen height below 0, so it cancels out: after t seconds the top of
  // the screen stands at Speed * 30 * t. Half the ship's height is added because y is its centre.
  // At speed 2, a cue at 100 seconds and a ship 200 high give 100 + 6000 = 6100. A level that sets
  // its own speed has to do so before this call.
  double seconds = BossCueSeconds(BossCue(boss));
  return std::round(FindEnemy(boss).height / 2.0 + l.speed * 30 * seconds);
}

Level Level1() {
  Level l;
  l.number = 1;
  l.file = "level1.lvl", l.preview = "vorschau1.jpg", l.briefFile = "brief1.txt", l.briefImg = "einsatz1.jpg";
  // killLimit 0.4 is the "40 Prozent" of the briefing below. The text is not derived from the
  // number, so the two have to be changed together.
  l.length = 9200, l.killLimit = 0.4, l.maxGun = 3, l.music = 0;
  // Each line that is not empty is also a key into the English texts. A reworded line needs its
  // English entry as well, or the generator stops.
  l.brief = {"Einsatz 1: Der Nebel von Kalvendrith",
             "",
             "Pilot, die Grenzwacht im Nebel meldet sich nicht mehr.",
             "Ein Jaegergeschwader der Skorvane-Flotte hat den Sektor",
             "besetzt und sammelt sich zum Angriff auf die Kolonien.",
             "",
             "Durchbrechen Sie die Linien und vernichten Sie",
             "mindestens 40 Prozent der feindlichen Maschinen.",
             "Sammeln Sie Waffenmodule ein, um Ihre Kanonen zu verstaerken.",
             "",
             "Viel Glueck. Die Kolonien zaehlen auf Sie."};
  l.labels = PictureLabels(1);
  // BitmapIndex turns these names into numbers when the level file is written.
  l.layers = {{"bg_nebel.jpg", 0.6}, {"staub.jpg", 3.2, 0, 110}};
  l.flares = {{730, 180, 255, 210, 160, 0.7}, {180, 560, 150, 200, 255, 0.45}};
  l.messages = {{"Feindkontakt voraus", -600},      {"Jaegerstaffel im Anflug", 700},
                {"Vorsicht: Asteroidenfeld", 2700}, {"Abfangjaeger von rechts", 4400},
                {"Letzte Angriffswelle", 7400},     {"Sektor fast gesaeubert", 8600}};
  // The last two arguments give ship 0, the tip, bonus 0. Fire, pace and homing stay at 1 in this
  // level, so its enemies use the roster's own files.
  l.Vee("jaeger.enm", 512, 150, 5, 90, 70, 0, 0);
  l.Line("drohne.enm", 300, 900, 0, 90, 4);
  l.Line("drohne.enm", 724, 1000, 0, 90, 4);
  l.Vee("jaeger.enm", 300, 1500, 3, 80, 60);
  l.Vee("jaeger.enm", 724, 1650, 3, 80, 60, 0, 2);
  l.Line("jaeger_schraeg.enm", 120, 2050, 110, 50, 5);
  // Twelve rocks between heights 2500 and 3600, seed 11. The later field uses seed 12, since the
  // same seed would repeat the same sequence of draws.
  l.Scatter("brocken.enm", 2500, 3600, 12, 11);
  l.Add("asteroid.enm", 350, 2900, 1);
  l.Add("asteroid.enm", 760, 3300);
  l.Vee("jaeger.enm", 512, 3800, 5, 100, 60, 0, 0);
  // x starts at 1100, beyond the right edge of the 1024 wide field, and runs on to 1580. This goes
  // with the message "Abfangjaeger von rechts" at 4400.
  l.Line("pfeil.enm", 1100, 4500, 120, 90, 5);
  l.Line("drohne.enm", 512, 5000, 0, 80, 6);
  l.Scatter("brocken.enm", 5400, 6000, 6, 12);
  l.Vee("jaeger.enm", 256, 5900, 3, 70, 60);
  l.Vee("jaeger.enm", 768, 5900, 3, 70, 60, 0, 2);
  l.Line("jaeger_schraeg.enm", 150, 6500, 120, 60, 6);
  l.Line("pfeil.enm", 1100, 7100, 140, 80, 4);
  l.Vee("jaeger.enm", 512, 7600, 7, 80, 55, 0, 1);
  l.Line("drohne.enm", 260, 8200, 0, 80, 3);
  l.Line("drohne.enm", 764, 8200, 0, 80, 3);
  l.Add("asteroid.enm", 512, 8700, 0);
  return l;
}

Level Level2() {
  Level l;
  l.number = 2;
  l.file = "level2.lvl", l.preview = "vorschau2.jpg", l.briefFile = "brief2.txt", l.briefImg = "einsatz2.jpg";
  // The factors are read only when the files are written, so they could be set anywhere in this
  // function. With them, armed types and homing ships get copies ending in "-2.enm".
  l.fire = 2, l.pace = 0.8, l.homing = 4.4;
  // killLimit 0.5 matches "die Haelfte der Verteidiger" in the briefing.
  l.length = 10400, l.killLimit = 0.5, l.maxGun = 4, l.music = 1, l.gravity = 1, l.starDens = -1;
  l.brief = {"Einsatz 2: Die Wuestenwelt Taravel",
             "",
             "Die Jaeger kamen von Taravel. Auf der Oberflaeche",
             "stehen Geschuetzstellungen, die den Orbit bewachen.",
             "Kanonenboote patrouillieren ueber den Canyons.",
             "",
             "Fliegen Sie tief, zerstoeren Sie die Stellungen und",
             "halten Sie die Haelfte der Verteidiger auf.",
             "Suchdrohnen verfolgen jede Waerme: bleiben Sie in Bewegung."};
  l.labels = PictureLabels(2);
  l.layers = {{"bg_planet.jpg", 2.0}, {"wolken.jpg", 3.0, 0, 70}};
  l.messages = {{"Eintritt in die Atmosphaere", -600}, {"Geschuetze am Boden", 500},
                {"Kanonenboot gesichtet", 2300},       {"Suchdrohnen im Anflug", 4300},
                {"Zweites Kanonenboot", 6500},         {"Die Landezone liegt vor uns", 9400}};
  l.Line("geschuetz.enm", 200, 700, 0, 260, 3);
  // This column is set 120 higher than the one on the left, so the guns alternate: 700 left, 820
  // right, 960 left, 1080 right. The middle gun, index 1, carries bonus 0.
  l.Line("geschuetz.enm", 824, 820, 0, 260, 3, 1, 0);
  l.Vee("jaeger.enm", 512, 900, 5, 90, 60);
  l.Line("jaeger_schraeg.enm", 100, 1700, 120, 50, 5);
  l.Add("kanonenboot.enm", 512, 2500, 0);
  l.Line("geschuetz.enm", 512, 3000, 0, 300, 2);
  l.Line("drohne.enm", 300, 3300, 0, 90, 4);
  l.Line("drohne.enm", 724, 3400, 0, 90, 4);
  l.Line("sucher.enm", 150, 4500, 120, 40, 7);
  l.Line("geschuetz.enm", 160, 4900, 700, 0, 2, 0, 1);
  l.Vee("jaeger.enm", 512, 5300, 5, 90, 60, 0, 2);
  l.Line("pfeil.enm", 1100, 5900, 140, 90, 4);
  l.Add("kanonenboot.enm", 300, 6700);
  l.Add("kanonenboot.enm", 724, 6900, 0);
  // Four guns side by side at x 140, 388, 636 and 884, which is symmetric about the middle at 512.
  l.Line("geschuetz.enm", 140, 7400, 248, 0, 4);
  l.Line("sucher.enm", 200, 8000, 150, 30, 5);
  l.Vee("jaeger.enm", 512, 8500, 7, 80, 55, 0, 2);
  l.Line("geschuetz.enm", 300, 9300, 424, 0, 2);
  return l;
}

Level Level3() {
  Level l;
  l.number = 3;
  l.file = "level3.lvl", l.preview = "vorschau3.jpg", l.briefFile = "brief3.txt", l.briefImg = "einsatz3.jpg";
  l.fire = 5, l.pace = 0.55, l.homing = 4;
  l.length = 11000, l.killLimit = 0.5, l.maxGun = 5, l.music = 3, l.starDens = 220, l.starSpeed = 2;
  l.starR = 255, l.starG = 230, l.starB = 200;
  l.brief = {"Einsatz 3: Der Asteroidenguertel",
             "",
             "Der Kreuzer Vargas Hammer versteckt sich im Guertel",
             "und schickt Minen und Abfangjaeger durch die Felsen.",
             "",
             "Schlagen Sie sich bis zum Kreuzer durch und vernichten",
             "Sie ihn. Entkommt er, ist der Einsatz gescheitert.",
             "Raketen brechen auch schwere Panzerung auf."};
  l.labels = PictureLabels(3);
  l.layers = {{"bg_asteroiden.jpg", 1.2}, {"staub.jpg", 4.0, 0, 90}};
  l.flares = {{880, 120, 255, 230, 190, 0.9}};
  // These positions are fixed numbers, while the cruiser's height is worked out from its music
  // cue. If the cue moves, "Der Kreuzer: Feuer frei" does not move with it.
  l.messages = {{"Einflug in den Guertel", -600},
                {"Minen voraus", 1600},
                {"Abfangjaeger voraus", 3900},
                {"Schwerer Brocken in der Bahn", 6200},
                {"Der Kreuzer: Feuer frei", 10100}};
  l.Scatter("brocken.enm", 200, 1400, 12, 31);
  l.Add("asteroid.enm", 300, 800, 0);
  l.Vee("jaeger.enm", 512, 1300, 5, 90, 60);
  // Mines keep to x 150 to 874 instead of the default 80 to 944. Both ranges are centred on 512.
  l.Scatter("mine.enm", 2100, 2900, 8, 32, 150, 874);
  l.Line("drohne.enm", 512, 3000, 0, 80, 5);
  l.Line("pfeil.enm", 1100, 4100, 130, 80, 6);
  l.Scatter("brocken.enm", 4300, 5600, 14, 33);
  l.Add("asteroid.enm", 700, 4800, 1);
  l.Add("kanonenboot.enm", 512, 5500, 0);
  l.Add("asteroid.enm", 250, 6400);
  l.Add("asteroid.enm", 780, 6600, 2);
  l.Line("jaeger_schraeg.enm", 120, 7000, 120, 60, 6);
  l.Scatter("mine.enm", 7600, 8400, 8, 34, 150, 874);
  l.Vee("jaeger.enm", 512, 8600, 7, 80, 55, 0, 0);
  l.Line("pfeil.enm", 1100, 9300, 130, 70, 5);
  // The height comes from the cue and the level's speed, which is still the default 2 here, so one
  // second of music is 60 units of height.
  l.Add("kreuzer.enm", 512, BossHeight(l, "kreuzer.enm"));
  return l;
}

Level Level4() {
  Level l;
  l.number = 4;
  l.file = "level4.lvl", l.preview = "vorschau4.jpg", l.briefFile = "brief4.txt", l.briefImg = "einsatz4.jpg";
  l.fire = 7, l.pace = 0.45, l.homing = 6.2;
  l.length = 12000, l.killLimit = 0.5, l.maxGun = 5, l.music = 4, l.starDens = -1;
  l.brief = {"Einsatz 4: Die Festung Kalvendrith",
             "",
             "Hinter dem Guertel liegt die Raumfestung der Skorvane.",
             "Ihr Rumpf ist mit Geschuetzen uebersaet, ihr Kern",
             "speist die gesamte Flotte.",
             "",
             "Fliegen Sie ueber den Rumpf, schalten Sie die Abwehr aus",
             "und zerstoeren Sie den Kern der Festung.",
             "Faellt die Festung, verliert die Flotte ihren Rueckhalt."};
  l.labels = PictureLabels(4);
  l.layers = {{"bg_station.jpg", 2.0}, {"dunst.jpg", 2.6, 0, 60}};
  l.messages = {{"Anflug auf die Festung", -600},
                {"Abwehrfeuer vom Rumpf", 400},
                {"Kanonenboote starten", 3200},
                {"Minensperre", 5600},
                {"Der Kern ist in Reichweite", 11000}};
  // Six guns alternate between x 160 and 864, one every 330 units from 600 to 2250. The fourth, at
  // (864, 1590), carries bonus 0.
  for (int k = 0; k < 6; ++k) l.Add("geschuetz.enm", k % 2 ? 864 : 160, 600 + k * 330, k == 3 ? 0 : -1);
  l.Vee("jaeger.enm", 512, 900, 5, 90, 60);
  l.Line("drohne.enm", 512, 1900, 0, 80, 6);
  l.Add("kanonenboot.enm", 300, 3300, 0);
  l.Add("kanonenboot.enm", 724, 3600, 1);
  l.Line("pfeil.enm", 1100, 4200, 130, 70, 6);
  l.Line("geschuetz.enm", 160, 4600, 352, 0, 3);
  l.Scatter("mine.enm", 5700, 6500, 10, 41, 150, 874);
  l.Line("sucher.enm", 150, 6900, 120, 30, 7);
  l.Vee("jaeger.enm", 512, 7500, 7, 80, 55, 0, 2);
  l.Add("kanonenboot.enm", 512, 8300, 0);
  for (int k = 0; k < 4; ++k) l.Add("geschuetz.enm", k % 2 ? 864 : 160, 8800 + k * 300);
  l.Line("jaeger_schraeg.enm", 120, 9600, 120, 60, 6);
  // The negative step starts the row at the right: x 874, 754, 634, each 30 higher than the last.
  l.Line("sucher.enm", 874, 10300, -120, 30, 3);
  // A boss is exempt from this level's fire and pace factors, so its strength is set in the roster
  // alone.
  l.Add("festung.enm", 512, BossHeight(l, "festung.enm"));
  return l;
}

Level Level5() {
  Level l;
  l.number = 5;
  l.file = "level5.lvl", l.preview = "vorschau5.jpg", l.briefFile = "brief5.txt", l.briefImg = "einsatz5.jpg";
  l.fire = 4, l.pace = 0.5, l.homing = 6.5;
  // killLimit 0.7 is the "70 Prozent" of the briefing. It is the highest share of the eight
  // levels.
  l.length = 12400, l.killLimit = 0.7, l.maxGun = 5, l.music = 2, l.starDens = -1;
  l.brief = {"Einsatz 5: Der Konvoi von Hadrun",
             "",
             "Die Festung ist gefallen, doch die Flotte lebt.",
             "Ein Konvoi schwerer Frachter bringt Treibstoff und",
             "Munition durch die Wolken des Gasriesen Hadrun",
             "zu den Werften von Orsk.",
             "",
             "Kein Frachter darf die Werften erreichen.",
             "Vernichten Sie mindestens 70 Prozent des Konvois",
             "und seiner Begleitjaeger. Die Frachter sind schwer",
             "gepanzert: sammeln Sie zuerst Waffenmodule."};
  l.labels = PictureLabels(5);
  l.layers = {{"bg_gasriese.jpg", 1.6}, {"schwaden.jpg", 3.0, 0, 90}};
  l.flares = {{820, 90, 255, 220, 170, 0.6}};
  l.messages = {{"Eintauchen in die Wolkenbaender", -600},
                {"Begleitjaeger voraus", 500},
                {"Erste Frachtergruppe", 1500},
                {"Raeuber in den Schwaden", 4200},
                {"Zweite Frachtergruppe", 5600},
                {"Der Konvoi verdichtet sich", 8600},
                {"Letzte Frachter vor den Werften", 10800}};
  l.Vee("jaeger.enm", 512, 300, 5, 90, 60, 0, 0);
  l.Line("raeuber.enm", 260, 900, 0, 110, 3, 2, 0);
  l.Line("raeuber.enm", 764, 950, 0, 110, 3);
  // A slanted row at (300, 1900), (512, 2060) and (724, 2220) with bonus 0 on the middle ship. The
  // second group further down mirrors it with a step of -212.
  l.Line("frachter.enm", 300, 1900, 212, 160, 3, 1, 0);
  l.Line("pfeil.enm", 1100, 2500, 130, 80, 5);
  l.Vee("jaeger.enm", 512, 3000, 5, 90, 60, 0, 2);
  l.Line("frachter.enm", 724, 3600, -212, 160, 3, 1, 1);
  l.Line("raeuber.enm", 200, 4300, 150, 60, 5, 4, 0);
  l.Line("sucher.enm", 150, 4800, 120, 40, 7);
  // With no step in height the three freighters come side by side, at x 250, 512 and 774.
  l.Line("frachter.enm", 250, 5700, 262, 0, 3, 0, 0);
  l.Line("jaeger_schraeg.enm", 120, 6300, 120, 60, 6);
  l.Line("frachter.enm", 760, 6900, -250, 120, 3, 2, 2);
  l.Line("raeuber.enm", 300, 7600, 140, 70, 4);
  l.Vee("jaeger.enm", 512, 8200, 7, 80, 55, 0, 1);
  l.Line("frachter.enm", 180, 8800, 220, 100, 3, 1, 0);
  l.Line("pfeil.enm", 1100, 9600, 130, 70, 5);
  l.Line("raeuber.enm", 512, 10000, 0, 100, 4, 3, 1);
  l.Add("frachter.enm", 512, 10900);
  l.Vee("jaeger.enm", 512, 11500, 5, 90, 60);
  return l;
}

Level Level6() {
  Level l;
  l.number = 6;
  l.file = "level6.lvl", l.preview = "vorschau6.jpg", l.briefFile = "brief6.txt", l.briefImg = "einsatz6.jpg";
  l.fire = 7, l.pace = 0.4, l.homing = 6.3;
  l.length = 12400, l.killLimit = 0.5, l.maxGun = 5, l.music = 5, l.starDens = 160, l.starSpeed = 1.2;
  l.starR = 255, l.starG = 210, l.starB = 170;
  l.brief = {"Einsatz 6: Die Werften von Orsk",
             "",
             "In den Werften von Orsk liegt der Traeger Morvan.",
             "Sein Rumpf ist fertig, seine Hangars sind voll.",
             "Laeuft er aus, hat die Flotte ein neues Herz.",
             "",
             "Fliegen Sie durch die Hellingen, schalten Sie die",
             "Dockgeschuetze aus und zerstoeren Sie den Traeger,",
             "bevor er den Raum erreicht.",
             "Entkommt er, ist der Einsatz gescheitert."};
  l.labels = PictureLabels(6);
  l.layers = {{"bg_werft.jpg", 1.8}, {"staub.jpg", 3.4, 0, 100}};
  l.flares = {{275, 250, 255, 170, 90, 0.5}, {815, 600, 120, 220, 255, 0.4}};
  l.messages = {{"Anflug auf die Werften", -600}, {"Dockgeschuetze feuern", 500},
                {"Raeuberstaffel", 2600},         {"Kanonenboote legen ab", 4400},
                {"Minen in den Hellingen", 6600}, {"Der Traeger laeuft aus", 10400},
                {"Haltet ihn auf", 10900}};
  // The guns alternate between x 430 and 700, and k == 1 puts the bonus on the second one, at
  // (700, 960).
  for (int k = 0; k < 4; ++k) l.Add("geschuetz.enm", k % 2 ? 700 : 430, 700 + k * 260, k == 1 ? 0 : -1);
  l.Vee("jaeger.enm", 512, 1000, 5, 90, 60, 0, 0);
  l.Line("raeuber.enm", 200, 1800, 150, 60, 5, 2, 0);
  // A line of one ship, so the steps do not matter. bonusAt 0 gives that ship bonus 1, as Add does
  // with 1 as its last argument.
  l.Line("frachter.enm", 275, 2300, 0, 0, 1, 0, 1);
  l.Line("raeuber.enm", 824, 2800, -150, 60, 5, 2, 2);
  l.Line("geschuetz.enm", 120, 3400, 0, 250, 3);
  l.Line("geschuetz.enm", 930, 3500, 0, 250, 3, 1, 0);
  l.Add("kanonenboot.enm", 350, 4600, 0);
  l.Add("kanonenboot.enm", 680, 4900);
  l.Line("pfeil.enm", 1100, 5400, 130, 80, 6);
  l.Line("drohne.enm", 512, 5800, 0, 80, 5);
  l.Scatter("mine.enm", 6700, 7500, 10, 61, 150, 874);
  l.Line("raeuber.enm", 300, 7900, 140, 60, 4, 3, 1);
  l.Line("frachter.enm", 815, 8300, 0, 0, 1, 0, 0);
  l.Add("frachter.enm", 275, 8700, 2);
  l.Add("kanonenboot.enm", 512, 8800, 1);
  l.Vee("jaeger.enm", 512, 9400, 7, 80, 55, 0, 2);
  for (int k = 0; k < 4; ++k) l.Add("geschuetz.enm", k % 2 ? 930 : 120, 9600 + k * 220);
  // The schedule above ends with fixed heights, but this one follows the cue. A change to the
  // music can therefore bring the carrier nearer to the last guns, which end at 10260.
  l.Add("traeger.enm", 512, BossHeight(l, "traeger.enm"));
  return l;
}

Level Level7() {
  Level l;
  l.number = 7;
  l.file = "level7.lvl", l.preview = "vorschau7.jpg", l.briefFile = "brief7.txt", l.briefImg = "einsatz7.jpg";
  // Ships copied for this level carry the suffix "-7", and homing 7 is the largest homing factor
  // of the campaign.
  l.fire = 1.5, l.pace = 0.8, l.homing = 7;
  l.length = 13000, l.killLimit = 0.5, l.maxGun = 5, l.music = 1, l.gravity = 1, l.starDens = -1;
  l.brief = {"Einsatz 7: Der Eismond Velkar",
             "",
             "Ohne Traeger zieht sich die Flotte hinter Velkar zurueck.",
             "Eine Kette gepanzerter Bunker schuetzt ihren Rueckzug:",
             "jeder haelt eine Geschuetzbatterie und Treibstoff",
             "fuer die letzten Schiffe.",
             "",
             "Brechen Sie die Bunkerlinie. Mindestens die Haelfte",
             "aller Stellungen und Verteidiger muss fallen.",
             "Suchdrohnen jagen ueber das Eis: bleiben Sie wach."};
  l.labels = PictureLabels(7);
  l.layers = {{"bg_eismond.jpg", 2.0}, {"schnee.jpg", 3.6, 0, 120}};
  l.messages = {{"Landeanflug auf Velkar", -600},       {"Erste Bunker in Sicht", 400},
                {"Suchdrohnen ueber dem Eis", 2800},    {"Kanonenboote im Tiefflug", 4600},
                {"Die Bunkerlinie wird dichter", 7200}, {"Raeuber von den Flanken", 9000},
                {"Die letzten Stellungen", 11400}};
  // Two bunkers at x 200 and 824, the left one with bonus 0. The bunker rows of this level are
  // laid out symmetrically about x 512.
  l.Line("bunker.enm", 200, 800, 624, 0, 2, 0, 0);
  l.Vee("jaeger.enm", 512, 1100, 5, 90, 60, 0, 0);
  l.Line("bunker.enm", 512, 1700, 0, 0, 1, 0, 1);
  l.Line("geschuetz.enm", 150, 2000, 240, 60, 4);
  l.Line("bunker.enm", 300, 2600, 424, 0, 2);
  l.Line("sucher.enm", 150, 3000, 120, 40, 7);
  l.Line("jaeger_schraeg.enm", 120, 3300, 120, 60, 6);
  l.Line("bunker.enm", 160, 3600, 352, 120, 3, 1, 2);
  l.Add("kanonenboot.enm", 350, 4700, 0);
  l.Add("kanonenboot.enm", 680, 4900);
  l.Line("bunker.enm", 512, 5400, 0, 300, 2);
  l.Line("raeuber.enm", 200, 5800, 150, 60, 5, 2, 1);
  l.Line("bunker.enm", 180, 6500, 664, 0, 2, 0, 0);
  l.Line("geschuetz.enm", 300, 6900, 212, 0, 3);
  l.Line("bunker.enm", 250, 7400, 262, 150, 3);
  l.Line("sucher.enm", 200, 8000, 150, 30, 5);
  l.Line("raeuber.enm", 824, 9100, -150, 60, 5, 2, 0);
  l.Line("bunker.enm", 200, 9700, 312, 0, 3, 1, 1);
  l.Line("raeuber.enm", 200, 10000, 150, 60, 5);
  l.Add("kanonenboot.enm", 512, 10300, 2);
  l.Vee("jaeger.enm", 512, 10800, 7, 80, 55);
  l.Line("bunker.enm", 150, 11500, 362, 80, 3);
  // This row and the two after it do not follow the order of height: 4200, 8600 and 12100 come
  // after 11500. The list's order only sets the enemies' numbers in the file, so their place on
  // the way is still given by y.
  l.Line("bunker.enm", 300, 4200, 424, 0, 2);
  l.Line("bunker.enm", 160, 8600, 704, 0, 2, 1, 0);
  l.Line("geschuetz.enm", 330, 12100, 364, 0, 2);
  return l;
}

Level Level8() {
  Level l;
  l.number = 8;
  l.file = "level8.lvl", l.preview = "vorschau8.jpg", l.briefFile = "brief8.txt", l.briefImg = "einsatz8.jpg";
  l.fire = 4, l.pace = 0.5, l.homing = 3;
  l.length = 14000, l.killLimit = 0.5, l.maxGun = 5, l.music = 6, l.starDens = 200, l.starSpeed = 1.8;
  l.starR = 255, l.starG = 190, l.starB = 180;
  l.brief = {"Einsatz 8: Das Flaggschiff",
             "",
             "Hinter Velkar wartet das Flaggschiff Skorvane,",
             "das Schiff, nach dem die Flotte sich benennt.",
             "Sein Reaktor speist Lanzen, die Monde spalten.",
             "Was von der Flotte uebrig ist, fliegt zu seinem Schutz.",
             "",
             "Dies ist der letzte Einsatz.",
             "Brechen Sie durch den Geleitschutz und zerstoeren Sie",
             "das Flaggschiff. Die Kolonien zaehlen auf Sie."};
  l.labels = PictureLabels(8);
  l.layers = {{"bg_tiefraum.jpg", 0.8}, {"glut.jpg", 2.8, 0, 140}};
  l.flares = {{300, 200, 255, 120, 90, 0.8}, {760, 560, 255, 200, 160, 0.5}};
  // The two last messages, at 11900 and 12300, are placed by hand around the flagship, whose own
  // height is computed from its cue.
  l.messages = {{"Die letzte Linie", -600},         {"Geleitjaeger im Anflug", 600},
                {"Frachter mit Nachschub", 3000},   {"Minensperre", 5000},
                {"Raeuber von allen Seiten", 7400}, {"Kanonenboote im Verband", 9200},
                {"Das Flaggschiff", 11900},         {"Fuer die Kolonien", 12300}};
  l.Vee("jaeger.enm", 512, 400, 5, 90, 60, 0, 0);
  l.Line("raeuber.enm", 200, 1100, 150, 60, 5, 2, 0);
  l.Line("pfeil.enm", 1100, 1700, 130, 70, 6);
  l.Line("drohne.enm", 300, 2200, 0, 90, 4);
  l.Line("drohne.enm", 724, 2300, 0, 90, 4);
  l.Line("frachter.enm", 300, 3100, 424, 0, 2, 0, 0);
  l.Vee("jaeger.enm", 512, 3800, 7, 80, 55, 0, 2);
  l.Line("sucher.enm", 150, 4400, 120, 40, 7);
  l.Line("jaeger_schraeg.enm", 120, 4900, 120, 60, 6);
  l.Scatter("mine.enm", 5200, 6000, 10, 81, 150, 874);
  l.Add("kanonenboot.enm", 300, 6300, 0);
  l.Add("kanonenboot.enm", 724, 6500, 1);
  l.Line("pfeil.enm", 1100, 6900, 130, 70, 6);
  l.Line("raeuber.enm", 824, 7500, -150, 60, 5, 2, 0);
  l.Line("raeuber.enm", 200, 8000, 150, 60, 5);
  l.Line("pfeil.enm", 1100, 8600, 130, 70, 6);
  // Three gunboats in a slant, 200 apart in height. They are added one by one because each carries
  // a different bonus, while Line can give a bonus to one ship only.
  l.Add("kanonenboot.enm", 250, 9300, 2);
  l.Add("kanonenboot.enm", 512, 9500, 0);
  l.Add("kanonenboot.enm", 774, 9700, 1);
  l.Line("frachter.enm", 512, 10300, 0, 0, 1, 0, 1);
  l.Vee("jaeger.enm", 512, 10900, 7, 80, 55, 0, 2);
  l.Line("raeuber.enm", 200, 11400, 150, 60, 5);
  l.Add("flaggschiff.enm", 512, BossHeight(l, "flaggschiff.enm"));
  return l;
}

const std::vector<Level>& Campaign() {
  // Built on the first call and kept, so later calls share the same levels. The order here is the
  // order in the catalogue. A new level needs an entry here as well as its own function and
  // number.
  static const std::vector<Level> levels = {Level1(), Level2(), Level3(), Level4(),
                                            Level5(), Level6(), Level7(), Level8()};
  return levels;
}

std::string LevelText(const Level& l) {
  // enemy types in order of first use: an enemy names its type by its place in this list
  std::vector<std::string> types;
  // Collects each type once. In level 1 this gives jaeger 0, drohne 1, jaeger_schraeg 2, brocken
  // 3, asteroid 4 and pfeil 5. Reordering a level's schedule can therefore renumber its types.
  for (auto& e : l.enemies) {
    bool seen = false;
    for (auto& t : types) seen = seen || t == e.type;
    if (!seen) types.push_back(e.type);
  }
  std::ostringstream s;
  // The key names, with their mixed case, belong to the file format, and Num keeps fractions
  // short, such as 0.5.
  s << "[General]\nSpeed=" << Num(l.speed) << "\nLength=" << l.length << "\nkilllimit=" << Num(l.killLimit)
    << "\nGravity=" << l.gravity << "\nmaxgun=" << l.maxGun << "\nMusic=" << l.music << "\nStarR=" << l.starR
    << "\nStarG=" << l.starG << "\nStarB=" << l.starB << "\nStarDens=" << l.starDens
    << "\nStarSpeed=" << Num(l.starSpeed) << "\n\n[EnemyCFG]\n";
  // The list holds roster names, but the file gets the name TypeFile chooses, "jaeger-2.enm" in
  // level 2 for instance. LevelType names the copies in the same way.
  for (size_t i = 0; i < types.size(); ++i) s << i << "=" << TypeFile(l, types[i]) << "\n";
  s << "\n[Brief]\nTEXT=" << l.briefFile << "\nImg=" << BitmapIndex(l.briefImg) << "\n";
  // Numbered entries put the index before the key: "0Text", "0PosX", "0PosY", then "1Text".
  for (size_t i = 0; i < l.labels.size(); ++i)
    s << i << "Text=" << l.labels[i].text << "\n"
      << i << "PosX=" << l.labels[i].x << "\n"
      << i << "PosY=" << l.labels[i].y << "\n";
  s << "\n[Bg]\n";
  // Layers are numbered in list order, so moving an entry in a level's table changes its number in
  // the file.
  for (size_t i = 0; i < l.layers.size(); ++i)
    s << i << "IMG=" << BitmapIndex(l.layers[i].img) << "\n"
      << i << "Speed=" << Num(l.layers[i].speed) << "\n"
      << i << "Rate=" << Num(l.layers[i].rate) << "\n"
      << i << "Add=" << l.layers[i].add << "\n";
  s << "\n[BGFlares]\n";
  for (size_t i = 0; i < l.flares.size(); ++i) {
    const Flare& f = l.flares[i];
    s << i << "x=" << f.x << "\n"
      << i << "y=" << f.y << "\n"
      << i << "R=" << f.r << "\n"
      << i << "G=" << f.g << "\n"
      << i << "B=" << f.b << "\n"
      << i << "Size=" << Num(f.size) << "\n";
  }
  s << "\n[Messages]\n";
  for (size_t i = 0; i < l.messages.size(); ++i)
    s << i << "TXT=" << l.messages[i].first << "\n" << i << "POS=" << l.messages[i].second << "\n";
  s << "\n[Enemies]\n";
  for (size_t i = 0; i < l.enemies.size(); ++i) {
    const Placed& p = l.enemies[i];
    // The search has no end test. It relies on the first loop having entered the type of every
    // enemy, so types must not be filtered or renamed in between.
    size_t t = 0;
    while (types[t] != p.type) ++t;
    s << i << "t=" << t << "\n"
      << i << "x=" << Num(p.x) << "\n"
      << i << "y=" << Num(p.y) << "\n"
      << i << "bon=" << p.bonus << "\n";
  }
  return s.str();
}

// The English texts of a level file, under the same keys: the game takes them in place of the
// German ones and everything else from the level file itself.
std::string EnglishLevelText(const Level& l) {
  std::ostringstream s;
  s << "[Brief]\n";
  // The index has to match the one LevelText writes for the same label, so both loops run over the
  // same list from 0. Positions are left out because the level file supplies them.
  for (size_t i = 0; i < l.labels.size(); ++i) s << i << "Text=" << English(l.labels[i].text) << "\n";
  s << "\n[Messages]\n";
  for (size_t i = 0; i < l.messages.size(); ++i) s << i << "TXT=" << English(l.messages[i].first) << "\n";
  return s.str();
}

}  // namespace

// Returns true only if every file was written. Each write stands before "&& ok", so it runs even
// after an earlier one has failed; the other way round, the first failure would skip the rest.
bool WriteLevels() {
  bool ok = true;
  std::ostringstream gfx;
  gfx << "[Gfx]\n";
  const auto& bitmaps = LevelBitmaps();
  for (size_t i = 0; i < bitmaps.size(); ++i)
    gfx << i << "Bmp=" << bitmaps[i].file << "\n" << i << "Cnt=" << bitmaps[i].frames << "\n";
  ok = WriteTextFile("Level/Bitmaps.gfx", gfx.str()) && ok;
  // Two lines per level, the level file and the number of its preview picture. The text grows
  // during the loop and is written once after it.
  std::ostringstream catalogue;
  for (const Level& l : Campaign()) {
    catalogue << l.file << "\n" << BitmapIndex(l.preview) << "\n";
    ok = WriteTextFile("Level/" + l.file, LevelText(l)) && ok;
    std::string brief;
    for (auto& line : l.brief) brief += line + "\n";
    ok = WriteTextFile("Level/" + l.briefFile, brief) && ok;
    std::string briefEn;
    // Translated line by line from the same list as the German file, and blank lines stay blank.
    for (auto& line : English(l.brief)) briefEn += line + "\n";
    ok = WriteTextFile("Level/en/" + l.briefFile, briefEn) && ok;
    ok = WriteTextFile("Level/en/" + l.file, EnglishLevelText(l)) && ok;
    // Starts empty for each level. That is enough, because the names of the copies contain the
    // level number.
    std::vector<std::string> written;
    for (const Placed& p : l.enemies) {
      const EnemyDef e = LevelType(l, p.type);
      // Skips types that fly with the roster's file and copies already written. Level 2 places
      // many "jaeger.enm", but "jaeger-2.enm" is written once.
      if (e.file == p.type || std::find(written.begin(), written.end(), e.file) != written.end()) continue;
      written.push_back(e.file);
      ok = WriteTextFile("Enm/" + e.file, EnemyFileText(e)) && ok;
    }
  }
  ok = WriteTextFile("Level/levels.txt", catalogue.str()) && ok;
  // Here ok comes first, so the roster's files are written only if everything before them
  // succeeded.
  return ok && WriteEnemyFiles();
}
