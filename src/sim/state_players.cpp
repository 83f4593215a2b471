// State keys of the players unit.
#include "gameplay/players.h"
#include "sim/state.h"

// Writes the player count index and one object for each playerStates record, in array order, so a
// reader finds player 0 first. Both records are written even when lastPlayer is 0. SyncDigest
// hashes the dump of these keys, so a field added here also takes part in its comparison.
void WritePlayerState(json& s) {
  s["lastPlayer"] = lastPlayer;
  json players = json::array();
  for (const tplayer& p : playerStates) {
    // A binding is a two-element array, code first and device second; readers depend on that
    // order.
    auto binding = [](int32_t code, int32_t device) { return json::array({code, device}); };
    json bindings = {{"up", binding(p.upK, p.upD)},
                     {"down", binding(p.downK, p.downD)},
                     {"left", binding(p.leftK, p.leftD)},
                     {"right", binding(p.rightK, p.rightD)},
                     {"shoot1", binding(p.shoot1K, p.shoot1D)},
                     {"shoot2", binding(p.shoot2K, p.shoot2D)},
                     {"change", binding(p.changeK, p.changeD)}};
    // The ship pointer is left out: shipindex already tells which type ShipOf will pick, and an
    // address would differ from run to run.
    players.push_back({{"bindings", std::move(bindings)},
                       {"posX", p.posX},
                       {"posY", p.posY},
                       {"health", p.health},
                       {"score", p.score},
                       {"scoreShown", p.scoreShown},
                       {"weapon", p.weapon},
                       {"maxWeapon", p.maxWeapon},
                       {"rockets", p.rockets},
                       {"bank", p.bank},
                       {"fireCooldown", p.fireCooldown},
                       {"rocketCooldown", p.rocketCooldown},
                       {"changeCooldown", p.changeCooldown},
                       {"deathTimer", p.deathTimer},
                       {"diff", p.diff},
                       {"colour", Colour(p.colour)},
                       {"shipindex", p.shipindex},
                       {"lightPhase", p.lightPhase},
                       {"lightDelay", p.lightDelay},
                       {"lightSet", p.lightSet},
                       {"altSide", p.altSide},
                       {"rocketSide", p.rocketSide}});
  }
  s["players"] = std::move(players);
}
