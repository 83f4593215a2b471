// State keys of the effect lists: counts, and the records of the lists that act on the game.
#include "effects/particles.h"
#include "sim/state.h"

// Copies the global effect lists into the dump without changing them. The sizes of all ten lists
// go under one key; shots, bonuses, shock waves, debris and explosions then follow as arrays of
// records in list order. Exhaust, glows, sparks, particles and decals appear only as counts.
void WriteEffectState(json& s) {
  const teffectlists& e = effectLists;
  s["counts"] = {{"exhaust", e.exhaustList.size()},      {"explosions", e.explosionList.size()},
                 {"shots", e.shotList.size()},           {"debris", e.debrisList.size()},
                 {"glows", e.glowList.size()},           {"sparks", e.sparkList.size()},
                 {"shockWaves", e.shockWaveList.size()}, {"bonuses", e.bonusList.size()},
                 {"particles", e.particleList.size()},   {"decals", e.decalList.size()}};

  // Made as an explicit array so that an empty list is written as []; a default json value would
  // stay null.
  json shots = json::array();
  for (const tshot& t : e.shotList) {
    // Braces holding pairs that each start with a string become a JSON object, so every shot is
    // one record with named fields.
    shots.push_back({{"kind", t.kind},
                     {"x", t.x},
                     {"y", t.y},
                     {"direction", t.direction},
                     {"damage", t.damage},
                     {"speed", t.speed},
                     {"continuous", t.continuous},
                     {"age", t.age},
                     {"owner", t.owner}});
  }
  // Moved to spare a copy of the whole array; the local is not used again.
  s["shots"] = std::move(shots);

  json bonuses = json::array();
  for (const tbonus& b : e.bonusList)
    bonuses.push_back({{"x", b.x}, {"y", b.y}, {"frame", b.frame}, {"kind", b.kind}});
  s["bonuses"] = std::move(bonuses);

  json waves = json::array();
  for (const tshockwave& w : e.shockWaveList) {
    waves.push_back({{"x", w.x},
                     {"y", w.y},
                     {"radius", w.radius},
                     {"maxRadius", w.maxRadius},
                     {"speed", w.speed},
                     {"destroying", w.destroying},
                     {"armed", w.armed},
                     {"owner", w.owner}});
  }
  s["shockWaves"] = std::move(waves);

  json debris = json::array();
  for (const tdebris& d : e.debrisList) {
    debris.push_back({{"x", d.x},
                      {"y", d.y},
                      {"vx", d.vx},
                      {"vy", d.vy},
                      {"life", d.life},
                      {"hot", d.hot},
                      {"burn", d.burn}});
  }
  s["debris"] = std::move(debris);

  json explosions = json::array();
  // The loop variable is itself called x, hence x.x for the position.
  for (const texplosion& x : e.explosionList) {
    explosions.push_back(
        {{"x", x.x}, {"y", x.y}, {"texture", x.texture}, {"frame", x.frame}, {"size", x.size}});
  }
  s["explosions"] = std::move(explosions);
}
