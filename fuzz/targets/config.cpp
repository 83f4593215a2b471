// config.ini as the start-up reads it and the shutdown writes it back: any file reads without
// harm, and what the shutdown wrote reads back as the settings it came from.
#include "base/config.h"

#include <cstring>

#include "base/ini.h"
#include "fuzz/fuzz_target.h"
#include "gameplay/players.h"
#include "world/playersettings.h"

namespace {
struct tsettings {
  tgameconfig config;
  int32_t lastPlayer;
  uint8_t configMarker;
  uint32_t colour[2];
  std::string diff[2];
  int32_t keys[2][14];
  int32_t shipindex[2];
};

tsettings Read(const std::string& folder) {
  for (tplayer& p : playerStates) p = tplayer{};
  gameConfig = tgameconfig{};
  lastPlayer = 0;
  ReadConfig(folder, playerSettings);
  tsettings s;
  s.config = gameConfig;
  s.lastPlayer = lastPlayer;
  s.configMarker = configMarker;
  for (int p = 0; p < 2; ++p) {
    const tplayer& pl = playerStates[p];
    s.colour[p] = pl.colour;
    s.diff[p] = FormatIniFloat(pl.diff);
    const int32_t keys[14] = {pl.upK,     pl.upD,     pl.downK,   pl.downD,   pl.leftK,
                              pl.leftD,   pl.rightK,  pl.rightD,  pl.shoot1K, pl.shoot1D,
                              pl.shoot2K, pl.shoot2D, pl.changeK, pl.changeD};
    std::memcpy(s.keys[p], keys, sizeof keys);
    s.shipindex[p] = pl.shipindex;
  }
  return s;
}

bool SameConfig(const tgameconfig& a, const tgameconfig& b) {
  return a.resX == b.resX && a.resY == b.resY && a.windowed == b.windowed &&
         a.displayFormat == b.displayFormat && a.textureFormat == b.textureFormat &&
         a.textureScale == b.textureScale && a.noanim == b.noanim && a.alphastars == b.alphastars &&
         a.lflares == b.lflares && a.sflares == b.sflares && a.sparks == b.sparks && a.swaves == b.swaves &&
         a.glows == b.glows && a.PartDens == b.PartDens && a.music == b.music && a.sound == b.sound;
}
}  // namespace

FUZZ_TARGET(config) {
  const std::string folder = FuzzScratch() + "config/";
  FuzzWriteFile(folder + "config.ini", std::string(reinterpret_cast<const char*>(data), size));
  tsettings first = Read(folder);
  WriteConfig(folder, false, playerSettings);
  tsettings second = Read(folder);
  FUZZ_CHECK(second.configMarker == 1);
  FUZZ_CHECK(SameConfig(first.config, second.config));
  FUZZ_CHECK(first.lastPlayer == second.lastPlayer);
  // Without the marker the start-up stopped before the players' keys: the shutdown wrote what
  // the records held (their defaults), so only a marked file must come back as it was.
  if (first.configMarker != 0) {
    for (int p = 0; p < 2; ++p) {
      FUZZ_CHECK(first.colour[p] == second.colour[p]);
      FUZZ_CHECK(first.diff[p] == second.diff[p]);
      FUZZ_CHECK(std::memcmp(first.keys[p], second.keys[p], sizeof first.keys[p]) == 0);
      FUZZ_CHECK(first.shipindex[p] == second.shipindex[p]);
    }
  }
  return 0;
}
