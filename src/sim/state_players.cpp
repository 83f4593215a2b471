// State keys of the players unit.
#include "gameplay/players.h"
#include "sim/state.h"

void WritePlayerState(JsonWriter& w) {
  w.Field("lastPlayer", lastPlayer);
  w.Key("players").BeginArray();
  for (const tplayer& p : playerStates) {
    w.BeginObject();
    w.Key("bindings").BeginObject();
    auto binding = [&w](const char* name, int32_t code, int32_t device) {
      w.Key(name).BeginArray().Int(code).Int(device).EndArray();
    };
    binding("up", p.upK, p.upD);
    binding("down", p.downK, p.downD);
    binding("left", p.leftK, p.leftD);
    binding("right", p.rightK, p.rightD);
    binding("shoot1", p.shoot1K, p.shoot1D);
    binding("shoot2", p.shoot2K, p.shoot2D);
    binding("change", p.changeK, p.changeD);
    w.EndObject();
    w.Field("posX", p.posX).Field("posY", p.posY).Field("health", p.health);
    w.Field("score", p.score).Field("scoreShown", p.scoreShown);
    w.Field("weapon", p.weapon).Field("maxWeapon", p.maxWeapon).Field("rockets", p.rockets);
    w.Field("bank", p.bank).Field("fireCooldown", p.fireCooldown).Field("rocketCooldown", p.rocketCooldown);
    w.Field("changeCooldown", p.changeCooldown).Field("deathTimer", p.deathTimer).Field("diff", p.diff);
    w.ColourField("colour", p.colour).Field("shipindex", p.shipindex);
    w.Field("lightPhase", p.lightPhase).Field("lightDelay", p.lightDelay).Field("lightSet", p.lightSet);
    w.Field("altSide", p.altSide).Field("rocketSide", p.rocketSide);
    w.EndObject();
  }
  w.EndArray();
}
