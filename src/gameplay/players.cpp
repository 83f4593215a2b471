// Player ships: ship types and light files, both players' state and their per-frame update.
#include "gameplay/players.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "audio/audio.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "effects/shots.h"
#include "gameplay/levelrun.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "platform/clock.h"
#include "shell/frameloop.h"
#include "shell/numeric.h"
#include "shell/paths.h"

tplayership shipTypes[2];
tplayer playerStates[2];
int32_t lastPlayer = 0;
tinputquery playerInput = InputDown;

void InitPlayers() {
  for (tplayer& p : playerStates) {
    p = tplayer{};
    p.fireCooldown = 0;
    p.lightSet = 0;
    p.posX = 100;
    p.posY = 100;
    p.rockets = 1;
    p.weapon = 0;
    p.maxWeapon = 0;
    p.colour = 0xFFFF0000u;
    p.health = 300;
    p.lightPhase = 0;
    p.scoreShown = 0;
    p.score = 0;
    p.diff = 1.0;
    p.altSide = 0;
    p.rocketSide = 0;
    p.deathTimer = 0;
    p.changeCooldown = 0;
    p.ship = &shipTypes[0];
  }
}

tplayership& ShipOf(int32_t k) {
  tplayer& p = playerStates[k];
  // The setup screen or a hand-edited config may hold anything; only two types exist.
  int32_t index = p.shipindex < 0 ? 0 : (p.shipindex > 1 ? 1 : p.shipindex);
  p.ship = &shipTypes[index];
  return shipTypes[index];
}

bool ParseLightFile(const std::vector<uint8_t>& bytes, const std::string& fileName, tplayership& ship,
                    std::string& error) {
  if (bytes.size() < 84) {
    error = "Lichterdatei zu kurz: " + fileName;
    return false;
  }
  if ((bytes.size() - 84) % 2 != 0) {
    error = "Lichterdatei mit unvollstaendigem Eintrag: " + fileName;
    return false;
  }
  for (int i = 0; i < 42; ++i) {
    ship.lights[i][0] = bytes[static_cast<size_t>(2 * i)];
    ship.lights[i][1] = bytes[static_cast<size_t>(2 * i + 1)];
  }
  ship.engines.clear();
  for (size_t i = 84; i + 1 < bytes.size(); i += 2) ship.engines.emplace_back(bytes[i], bytes[i + 1]);
  return true;
}

bool LoadShipTypes(std::string& error) {
  struct row {
    const char* name;
    int32_t tex, width;
    double speedFactor, damageFactor, firepower;
    const char* lights;
  };
  static const row rows[2] = {{"Allrounder", 10, 51, 1.0, 1.0, 1.0, "Data\\lights0.row"},
                              {"Bomber", 45, 111, 0.9, 1.5, 1.3, "Data\\lights1.row"}};
  for (int i = 0; i < 2; ++i) {
    tplayership& s = shipTypes[i];
    const row& r = rows[i];
    s.name = r.name;
    s.textureIndex = FixedTexture(r.tex);
    s.width = r.width;
    s.height = 61;
    s.speedFactor = r.speedFactor;
    s.damageFactor = r.damageFactor;
    s.firepower = r.firepower;
    s.colRects = {tcolrect{0, r.width, 0, 61}};
    std::string path = ResolvePath(dataFolder + r.lights);
    std::string raw;
    if (!ReadWholeFile(path, raw)) {
      error = "Lichterdatei nicht lesbar: " + path;
      return false;
    }
    std::vector<uint8_t> bytes(raw.begin(), raw.end());
    if (!ParseLightFile(bytes, path, s, error)) return false;
  }
  for (int k = 0; k < 2; ++k) ShipOf(k);
  return true;
}

void ResetPlayersForLevel() {
  for (int k = 0; k < 2; ++k) {
    tplayer& p = playerStates[k];
    p.fireCooldown = 0;
    p.lightSet = 0;
    p.posX = 230 + 512 * k;
    p.posY = 600;
    p.rockets = 1;
    p.weapon = 0;
    p.maxWeapon = 0;
    p.health = 300;
    p.lightPhase = 0;
    p.altSide = 0;
    p.rocketSide = 0;
    p.deathTimer = 0;
    ShipOf(k);
  }
}

void ResetScores() {
  for (tplayer& p : playerStates) {
    p.scoreShown = 0;
    p.score = 0;
  }
}

bool UpdatePlayers() {
  return true;
}
bool PointInShip(int32_t, int32_t, int32_t) {
  return false;
}
bool ShipTouchesEnemy(int32_t, int32_t) {
  return false;
}
