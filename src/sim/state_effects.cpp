// State keys of the effect lists: counts, and the records of the lists that act on the game.
#include "effects/particles.h"
#include "sim/state.h"

namespace {

int64_t Count(size_t n) {
  return static_cast<int64_t>(n);
}

}  // namespace

void WriteEffectState(JsonWriter& w) {
  const teffectlists& e = effectLists;
  w.Key("counts").BeginObject();
  w.Field("exhaust", Count(e.exhaustList.size())).Field("explosions", Count(e.explosionList.size()));
  w.Field("shots", Count(e.shotList.size())).Field("debris", Count(e.debrisList.size()));
  w.Field("glows", Count(e.glowList.size())).Field("sparks", Count(e.sparkList.size()));
  w.Field("shockWaves", Count(e.shockWaveList.size())).Field("bonuses", Count(e.bonusList.size()));
  w.Field("particles", Count(e.particleList.size())).Field("decals", Count(e.decalList.size()));
  w.EndObject();

  w.Key("shots").BeginArray();
  for (const tshot& s : e.shotList) {
    w.BeginObject().Field("kind", s.kind).Field("x", s.x).Field("y", s.y).Field("direction", s.direction);
    w.Field("damage", s.damage).Field("speed", s.speed).Field("continuous", s.continuous).Field("age", s.age);
    w.Field("owner", s.owner).EndObject();
  }
  w.EndArray();

  w.Key("bonuses").BeginArray();
  for (const tbonus& b : e.bonusList)
    w.BeginObject().Field("x", b.x).Field("y", b.y).Field("frame", b.frame).Field("kind", b.kind).EndObject();
  w.EndArray();

  w.Key("shockWaves").BeginArray();
  for (const tshockwave& s : e.shockWaveList) {
    w.BeginObject().Field("x", s.x).Field("y", s.y).Field("radius", s.radius).Field("maxRadius", s.maxRadius);
    w.Field("speed", s.speed)
        .Field("destroying", s.destroying)
        .Field("armed", s.armed)
        .Field("owner", s.owner);
    w.EndObject();
  }
  w.EndArray();

  w.Key("debris").BeginArray();
  for (const tdebris& d : e.debrisList) {
    w.BeginObject().Field("x", d.x).Field("y", d.y).Field("vx", d.vx).Field("vy", d.vy).Field("life", d.life);
    w.Field("hot", d.hot).Field("burn", d.burn).EndObject();
  }
  w.EndArray();

  w.Key("explosions").BeginArray();
  for (const texplosion& x : e.explosionList) {
    w.BeginObject().Field("x", x.x).Field("y", x.y).Field("texture", x.texture).Field("frame", x.frame);
    w.Field("size", x.size).EndObject();
  }
  w.EndArray();
}
