// Data and state digests, and the options a replay carries.
#include "replay/replay_state.h"

#include "base/config.h"
#include "base/ini.h"
#include "base/language.h"
#include "base/paths.h"
#include "effects/particles.h"
#include "gameplay/levelfiles.h"
#include "graphics/textures.h"
#include "world/level.h"

namespace {

// Boils the level's data files and the running game down to 64-bit digests, and copies play
// options between gameConfig and a replay. DataDigest covers what a level is built from,
// StateDigest the players, enemies, shots and random generator at the moment of the call. Equal
// values mean the same content fed in the same order, so reordering or adding a field makes
// digests in existing replays stop matching.
void File(tdigest& d, const std::string& path) {
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) {
    // A mark for an unreadable file, distinct from an empty one, which digests as a length of
    // zero.
    d.U32(0xFFFFFFFFu);
    return;
  }
  d.Text(bytes);
}

struct DigestVisitor {
  tdigest& d;
  void operator()(double v) { d.F64(v); }
  void operator()(int32_t v) { d.I32(v); }
  void operator()(uint32_t v) { d.U32(v); }
  // Widened to four bytes here, though the file holds one.
  void operator()(uint8_t v) { d.U32(v); }
};

}  // namespace

uint64_t DataDigest(int32_t levelIndex) {
  tdigest d;
  // An index outside the list gives the digest's bare start value.
  if (levelIndex < 0 || levelIndex >= static_cast<int32_t>(levelFiles.size())) return d.value;
  const std::string& name = levelFiles[static_cast<size_t>(levelIndex)];
  d.Text(name);
  const std::string levelPath = DataFilePath("Level/", name);
  File(d, levelPath);
  // The level's texts in the language shown time its messages, and so its end.
  d.Text(language.code);
  if (!levelPath.empty() && LocalizedDataFile(levelPath) != levelPath) File(d, LocalizedDataFile(levelPath));
  IniFile ini;
  if (!levelPath.empty()) ini.Load(levelPath);
  // Enemy files are numbered from 0 without gaps: with 0, 1 and 3 set, the loop stops at 2 and 3
  // is not covered.
  for (int n = 0;; ++n) {
    std::string enemyFile = ini.ReadString("EnemyCFG", std::to_string(n));
    if (enemyFile.empty()) break;
    d.Text(enemyFile);
    File(d, DataFilePath("Enm/", enemyFile));
  }
  File(d, ResolvePath(dataFolder + "Data/lights0.row"));
  File(d, ResolvePath(dataFolder + "Data/lights1.row"));
  File(d, DataFilePath("Level/", "Bitmaps.gfx"));
  // Reads the table as it stands, so the result depends on which textures are loaded at the call.
  d.U64(textureTable.size());
  for (const texture& t : textureTable) d.I32(t.frameCount);
  return d.value;
}

uint64_t StateDigest() {
  tdigest d;
  DigestVisitor v{d};
  for (const tplayer& p : playerStates) VisitPlayer(p, v);
  d.F64(level.levelPos);
  // Counts precede the lists, so an enemy's fields can't pass for a shot's.
  d.U64(level.enemies.size());
  for (const tenemy& e : level.enemies) {
    for (double x : {e.hitPoints, e.frame, e.angle, e.spin, e.deathTimer, e.x, e.y, e.moveX, e.moveY})
      d.F64(x);
    for (int32_t x : {e.deathStep, e.startX, e.startY, e.bonus, e.enemyType, e.targetPlayer, e.killer})
      d.I32(x);
  }
  d.U64(effectLists.shotList.size());
  for (const tshot& s : effectLists.shotList) {
    for (double x : {s.x, s.y, s.direction, s.damage, s.speed, s.age}) d.F64(x);
    d.I32(s.kind);
    d.I32(s.owner);
    d.U32(s.continuous);
  }
  // With the generator included, one extra random draw shows even before it has moved anything.
  const trandomstate r = GetRandomState();
  for (uint32_t w : r.words) d.U32(w);
  d.U32(r.index);
  return d.value;
}

treplayoptions CurrentReplayOptions() {
  const tgameconfig& c = gameConfig;
  // Filled by position: the order must be that of treplayoptions' members.
  return {c.noanim, c.alphastars, c.lflares,  c.sflares,   c.sparks,
          c.swaves, c.glows,      c.PartDens, c.gameSpeed, {c.autoFire[0], c.autoFire[1]}};
}

// Overwrites the player's own settings; a caller that wants them back must take
// CurrentReplayOptions first.
void ApplyReplayOptions(const treplayoptions& o) {
  tgameconfig& c = gameConfig;
  c.noanim = o.noanim, c.alphastars = o.alphastars, c.lflares = o.lflares, c.sflares = o.sflares;
  c.sparks = o.sparks, c.swaves = o.swaves, c.glows = o.glows, c.PartDens = o.PartDens;
  // Auto-fire decides what the recorded fire input did; the speed marks the score as it did then.
  c.gameSpeed = o.gameSpeed;
  c.autoFire[0] = o.autoFire[0], c.autoFire[1] = o.autoFire[1];
}
