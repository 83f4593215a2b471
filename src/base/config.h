// config.ini: display settings (read only), effect options and both players' settings (written
// back at shutdown), and the two markers of the configuration tool.
#pragma once
#include <cstdint>
#include <string>

struct tgameconfig {
  int32_t resX = 640;
  int32_t resY = 480;
  uint8_t windowed = 0;
  int32_t displayFormat = 23;
  int32_t textureFormat = 25;
  double textureScale = 1.0;
  uint8_t noanim = 0;
  uint8_t alphastars = 0;
  uint8_t lflares = 0;
  uint8_t sflares = 0;
  uint8_t sparks = 0;
  uint8_t swaves = 0;
  uint8_t glows = 0;
  int32_t PartDens = 2;
  uint8_t music = 0;
  uint8_t sound = 0;
  // [Comfort] rumble: the pads' rumble strength in percent, 0 = off.
  int32_t rumble = 100;
};

extern tgameconfig gameConfig;

// PartDens as the divisor of particle counts. Only 0 is replaced (by 1, the densest): it would
// divide by zero. A negative density is taken as it stands and gives negative counts, so none.
inline int32_t PartDensDivisor() {
  return gameConfig.PartDens != 0 ? gameConfig.PartDens : 1;
}
// Gen / Run: 1 once the game has ended normally after the configuration tool had run.
extern uint8_t runMarker;
// Gen / Config as read at start-up.
extern uint8_t configMarker;

class IniFile;

// The part of config.ini that belongs to a unit above this one (the players' settings). It is
// read and written in the same pass as the rest of the file, after the options.
struct tconfigpart {
  void (*read)(const IniFile& ini);
  void (*write)(IniFile& ini);
};

// Reads config.ini from folder (the user folder) into gameConfig and the markers, then hands the
// file to players.read. Returns configMarker != 0.
bool ReadConfig(const std::string& folder, const tconfigpart& players);
// The shutdown's writes: the markers always, the rest (players.write included) unless skipSave.
void WriteConfig(const std::string& folder, bool skipSave, const tconfigpart& players);

extern const char* const kConfigMissingText;
