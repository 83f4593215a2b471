// State keys of the level catalogue, the level state, the enemy types and the enemies.
#include "gameplay/levelfiles.h"
#include "gameplay/levelrun.h"
#include "shell/savefiles.h"
#include "sim/state.h"

namespace {

// Writes the level side of the dump in three steps that share one JSON object: the catalogue and
// the running level's values, then the enemy types, then the enemies in play. WriteLevelState at
// the end calls the helpers in that order. They read the global level and the level catalogue and
// change neither.
void LevelKeys(json& s) {
  const tlevel& L = level;
  s["levelIndex"] = levelIndex;
  s["levelReached"] = levelReached;
  // The catalogue keys up to levelPreviews come from globals; the values from levelPos on belong
  // to the level object L.
  s["levelFiles"] = GameTexts(levelFiles);
  s["levelPreviews"] = levelPreviews;
  s["levelPos"] = L.levelPos;
  s["scrollSpeed"] = L.scrollSpeed;
  s["levelLength"] = L.levelLength;
  s["killLimit"] = L.killLimit;
  s["gravity"] = L.gravity;
  s["maxGun"] = L.maxGun;
  s["levelMusic"] = L.levelMusic;
  s["enemyTotal"] = L.enemyTotal;
  s["baseLayerSpeed"] = L.baseLayerSpeed;
  s["briefImage"] = L.briefImage;
  s["briefRemain"] = GameTexts(L.briefRemain);
  s["briefTyped"] = GameTexts(L.briefTyped);
  json texts = json::array();
  for (const brieftext& b : L.briefTexts)
    texts.push_back({{"text", GameText(b.text)}, {"posX", b.posX}, {"posY", b.posY}});
  s["briefTexts"] = std::move(texts);
  json messages = json::array();
  for (const tmessage& m : L.levelMessages) messages.push_back({{"text", GameText(m.text)}, {"pos", m.pos}});
  s["levelMessages"] = std::move(messages);
  // Layers and flares are written in the order of their lists.
  json layers = json::array();
  for (const tbglayer& l : L.bgLayers) {
    layers.push_back({{"pos", l.pos},
                      {"speed", l.speed},
                      {"add", l.add},
                      {"frame", l.frame},
                      {"rate", l.rate},
                      {"img", l.img}});
  }
  s["bgLayers"] = std::move(layers);
  json flares = json::array();
  for (const tbgflare& f : L.bgFlares)
    flares.push_back({{"x", f.x}, {"y", f.y}, {"colour", Colour(f.colour)}, {"size", f.size}});
  s["bgFlares"] = std::move(flares);
}

// Writes one record per enemy type, with its collision rectangles and guns nested inside. The two
// inner arrays are declared in the loop, so each type starts with empty ones and a type without
// guns gets [].
void EnemyTypeKeys(json& s) {
  json types = json::array();
  for (const tenemytype& T : level.enemyTypes) {
    json rects = json::array();
    // A rectangle is a bare array of four numbers, with both X values before both Y values: X1 10,
    // X2 50, Y1 5, Y2 20 is written as [10,50,5,20].
    for (const tcolrect& r : T.colRects) rects.push_back(json::array({r.X1, r.X2, r.Y1, r.Y2}));
    json guns = json::array();
    for (const tenemygun& g : T.guns) {
      guns.push_back({{"shotKind", g.shotKind},
                      {"posX", g.posX},
                      {"posY", g.posY},
                      {"angle", g.angle},
                      {"aim", g.aim},
                      {"speed", g.speed},
                      {"del", g.del},
                      {"timer", g.timer},
                      {"target", g.target},
                      {"dam", g.dam},
                      {"rail", g.rail}});
    }
    // The inner arrays are moved into the record at its end, so rects and guns must not be read
    // after this statement.
    types.push_back({{"str", T.str},
                     {"gfx", T.gfx},
                     {"overlay", T.overlay},
                     {"width", T.width},
                     {"height", T.height},
                     {"boss", T.boss},
                     {"inv", T.inv},
                     {"points", T.points},
                     {"exploCount", T.exploCount},
                     {"delay", T.delay},
                     {"patt", T.patt},
                     {"mx", T.mx},
                     {"my", T.my},
                     {"mx1", T.mx1},
                     {"my1", T.my1},
                     {"colRects", std::move(rects)},
                     {"guns", std::move(guns)}});
  }
  s["enemyTypes"] = std::move(types);
}

// Lists the enemies in the order of level.enemies and leaves none out, whatever their hitPoints or
// deathStep. A reader who wants only living ones has to filter by those fields.
void EnemyKeys(json& s) {
  json enemies = json::array();
  for (const tenemy& e : level.enemies) {
    enemies.push_back({{"type", e.enemyType},
                       {"x", e.x},
                       {"y", e.y},
                       {"startX", e.startX},
                       {"startY", e.startY},
                       {"hitPoints", e.hitPoints},
                       {"frame", e.frame},
                       {"angle", e.angle},
                       {"spin", e.spin},
                       {"deathStep", e.deathStep},
                       {"deathTimer", e.deathTimer},
                       {"moveX", e.moveX},
                       {"moveY", e.moveY},
                       {"targetPlayer", e.targetPlayer},
                       {"killer", e.killer},
                       {"bonus", e.bonus}});
  }
  s["enemies"] = std::move(enemies);
  // Taken from the level's own field, not counted from the array above, so the two numbers need
  // not agree.
  s["visibleEnemies"] = level.visibleEnemies;
  s["hasBoss"] = level.hasBoss;
  s["bossAlive"] = level.bossAlive;
  s["bossVisible"] = level.bossVisible;
  s["bossBar"] = level.bossBar;
}

}  // namespace

// The order of the calls sets the order in which the keys are added, which follows the documented
// one.
void WriteLevelState(json& s) {
  LevelKeys(s);
  EnemyTypeKeys(s);
  EnemyKeys(s);
}
