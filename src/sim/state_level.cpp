// State keys of the level catalogue, the level state, the enemy types and the enemies.
#include "gameplay/levelfiles.h"
#include "gameplay/levelrun.h"
#include "shell/savefiles.h"
#include "sim/state.h"

namespace {

void Strings(JsonWriter& w, const char* key, const std::vector<std::string>& list) {
  w.Key(key).BeginArray();
  for (const std::string& s : list) w.String(s);
  w.EndArray();
}

void LevelKeys(JsonWriter& w) {
  const tlevel& L = level;
  w.Field("levelIndex", levelIndex);
  w.Field("levelReached", levelReached);
  Strings(w, "levelFiles", levelFiles);
  w.Key("levelPreviews").BeginArray();
  for (int32_t p : levelPreviews) w.Int(p);
  w.EndArray();
  w.Field("levelPos", L.levelPos);
  w.Field("scrollSpeed", L.scrollSpeed);
  w.Field("levelLength", L.levelLength);
  w.Field("killLimit", L.killLimit);
  w.Field("gravity", L.gravity);
  w.Field("maxGun", L.maxGun);
  w.Field("levelMusic", L.levelMusic);
  w.Field("enemyTotal", L.enemyTotal);
  w.Field("baseLayerSpeed", L.baseLayerSpeed);
  w.Field("briefImage", L.briefImage);
  Strings(w, "briefRemain", L.briefRemain);
  Strings(w, "briefTyped", L.briefTyped);
  w.Key("briefTexts").BeginArray();
  for (const brieftext& b : L.briefTexts) {
    w.BeginObject().Field("text", b.text).Field("posX", b.posX).Field("posY", b.posY).EndObject();
  }
  w.EndArray();
  w.Key("levelMessages").BeginArray();
  for (const tmessage& m : L.levelMessages)
    w.BeginObject().Field("text", m.text).Field("pos", m.pos).EndObject();
  w.EndArray();
  w.Key("bgLayers").BeginArray();
  for (const tbglayer& l : L.bgLayers) {
    w.BeginObject().Field("pos", l.pos).Field("speed", l.speed).Field("add", l.add);
    w.Field("frame", l.frame).Field("rate", l.rate).Field("img", l.img).EndObject();
  }
  w.EndArray();
  w.Key("bgFlares").BeginArray();
  for (const tbgflare& f : L.bgFlares) {
    w.BeginObject()
        .Field("x", f.x)
        .Field("y", f.y)
        .ColourField("colour", f.colour)
        .Field("size", f.size)
        .EndObject();
  }
  w.EndArray();
}

void EnemyTypeKeys(JsonWriter& w) {
  w.Key("enemyTypes").BeginArray();
  for (const tenemytype& T : level.enemyTypes) {
    w.BeginObject();
    w.Field("str", T.str).Field("gfx", T.gfx).Field("overlay", T.overlay).Field("width", T.width);
    w.Field("height", T.height).Field("boss", T.boss).Field("inv", T.inv).Field("points", T.points);
    w.Field("exploCount", T.exploCount).Field("delay", T.delay).Field("patt", T.patt);
    w.Field("mx", T.mx).Field("my", T.my).Field("mx1", T.mx1).Field("my1", T.my1);
    w.Key("colRects").BeginArray();
    for (const tcolrect& r : T.colRects) w.BeginArray().Int(r.X1).Int(r.X2).Int(r.Y1).Int(r.Y2).EndArray();
    w.EndArray();
    w.Key("guns").BeginArray();
    for (const tenemygun& g : T.guns) {
      w.BeginObject().Field("shotKind", g.shotKind).Field("posX", g.posX).Field("posY", g.posY);
      w.Field("angle", g.angle).Field("aim", g.aim).Field("speed", g.speed).Field("del", g.del);
      w.Field("timer", g.timer).Field("target", g.target).Field("dam", g.dam).Field("rail", g.rail);
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
}

void EnemyKeys(JsonWriter& w) {
  w.Key("enemies").BeginArray();
  for (const tenemy& e : level.enemies) {
    w.BeginObject().Field("type", e.enemyType).Field("x", e.x).Field("y", e.y);
    w.Field("startX", e.startX).Field("startY", e.startY).Field("hitPoints", e.hitPoints);
    w.Field("frame", e.frame).Field("angle", e.angle).Field("spin", e.spin);
    w.Field("deathStep", e.deathStep).Field("deathTimer", e.deathTimer);
    w.Field("moveX", e.moveX).Field("moveY", e.moveY).Field("targetPlayer", e.targetPlayer);
    w.Field("killer", e.killer).Field("bonus", e.bonus).EndObject();
  }
  w.EndArray();
  w.Key("visibleEnemies").BeginArray();
  for (int32_t i : level.visibleEnemies) w.Int(i);
  w.EndArray();
  w.Field("hasBoss", level.hasBoss).Field("bossAlive", level.bossAlive);
  w.Field("bossVisible", level.bossVisible).Field("bossBar", level.bossBar);
}

}  // namespace

void WriteLevelState(JsonWriter& w) {
  LevelKeys(w);
  EnemyTypeKeys(w);
  EnemyKeys(w);
}
