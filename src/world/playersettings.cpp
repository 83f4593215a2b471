// Reading and writing the players' settings in config.ini.
#include "world/playersettings.h"

#include <string>

#include "base/ini.h"
#include "graphics/display.h"
#include "world/players.h"

namespace {
// Carries the players' settings between playerStates and the configuration. Each entry pairs a key
// name with pointers to the two tplayer members it stands for, so reading and writing loop over
// one table and use the same binding keys. A key is the player number, the name, then K for the
// code or D for the device: "0upK" is player 0's code for up.
struct BindingKey {
  const char* name;
  int32_t tplayer::*code;
  int32_t tplayer::*device;
};
// File order of the seven bindings.
const BindingKey kBindings[7] = {
    {"up", &tplayer::upK, &tplayer::upD},
    {"down", &tplayer::downK, &tplayer::downD},
    {"left", &tplayer::leftK, &tplayer::leftD},
    {"right", &tplayer::rightK, &tplayer::rightD},
    {"shoot1", &tplayer::shoot1K, &tplayer::shoot1D},
    {"shoot2", &tplayer::shoot2K, &tplayer::shoot2D},
    {"change", &tplayer::changeK, &tplayer::changeD},
};

// Values outside 0..255 are not masked: they spill into the neighbouring channels.
uint32_t Rgb(int32_t r, int32_t g, int32_t b) {
  return ColorRGB(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
}

// p must be 0 or 1, as it indexes playerStates directly.
void ReadPlayer(const IniFile& ini, int p) {
  tplayer& pl = playerStates[p];
  std::string n = std::to_string(p);
  // The defaults differ by player: without colour keys player 0 gets 255, 0, 0 (red) and player 1
  // gets 0, 0, 255 (blue).
  int32_t b = ini.ReadInteger("players", n + "B", p == 0 ? 0 : 255);
  int32_t g = ini.ReadInteger("players", n + "G", 0);
  int32_t r = ini.ReadInteger("players", n + "R", p == 0 ? 255 : 0);
  pl.colour = Rgb(r, g, b);
  pl.diff = ini.ReadFloat("players", n + "diff", 1.0);
  for (const BindingKey& k : kBindings) {
    pl.*(k.code) = ini.ReadInteger("players", n + k.name + "K", 0);
    pl.*(k.device) = ini.ReadInteger("players", n + k.name + "D", 0);
  }
  int32_t ship = ini.ReadInteger("players", n + "shipindex", 0);
  // Only two ship types exist; anything else would index past the table.
  pl.shipindex = ship < 0 ? 0 : (ship > 1 ? 1 : ship);
}
}  // namespace

void ReadPlayerSettings(const IniFile& ini) {
  // Only a stored 1 means two players; a 2 or a negative number gives 0, so lastPlayer stays a
  // valid index.
  lastPlayer = ini.ReadInteger("Options", "playercnt", 0) == 1 ? 1 : 0;
  if (configMarker == 0) return;
  ReadPlayer(ini, 0);
  ReadPlayer(ini, 1);
}

// Writes both players whatever lastPlayer is, so the second player's settings survive a one-player
// game.
void WritePlayerSettings(IniFile& ini) {
  ini.WriteInteger("Options", "playercnt", lastPlayer);
  for (int p = 0; p < 2; ++p) {
    const tplayer& pl = playerStates[p];
    std::string n = std::to_string(p);
    // Takes the channels back out of the packed colour: 0xFF8000 is written as R 255, G 128, B 0.
    ini.WriteInteger("Players", n + "R", static_cast<int32_t>((pl.colour >> 16) & 0xFF));
    ini.WriteInteger("Players", n + "G", static_cast<int32_t>((pl.colour >> 8) & 0xFF));
    ini.WriteInteger("Players", n + "B", static_cast<int32_t>(pl.colour & 0xFF));
    ini.WriteFloat("Players", n + "Diff", pl.diff);
    for (const BindingKey& k : kBindings) {
      ini.WriteInteger("players", n + k.name + "K", pl.*(k.code));
      ini.WriteInteger("players", n + k.name + "D", pl.*(k.device));
    }
    ini.WriteInteger("players", n + "shipindex", pl.shipindex);
  }
}
