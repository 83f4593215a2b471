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

  // [Comfort]: settings of our own. The defaults are the game as it always was, but for the
  // calmer flashes.
  std::string language = "system";  // "system" (the environment decides), "de" or "en"
  int32_t gameSpeed = 100;          // percent of the level's speed, 50..100 in steps of 10
  uint8_t autoFire[2] = {0, 0};     // per player: fires unless the fire input is held
  uint8_t hitbox[2] = {0, 0};       // per player: the ship's collision rectangles drawn
  // NOTE: on unless the player turns it off: a flash that can set off a seizure must not come
  // unasked. Off, the effects are exactly as they always were.
  uint8_t calmFlashes = 1;  // large bright effects rise slowly and stay dimmer
  uint8_t shotRims = 0;     // enemy shots get a dark rim
  int32_t rumble = 100;     // pad rumble strength in percent, 0 = off
  // [Network], read only (a player writes it by hand; the game keeps it as it stands).
  int32_t netPort = 47219;     // the network screen's port and --host's without one
  int32_t netInputDelay = -1;  // frames 0..4; -1 ("auto"): from the measured round trip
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

// The level's speed as a factor of the frame time (gameSpeed / 100).
inline double GameSpeedFactor() {
  return gameConfig.gameSpeed / 100.0;
}
// Reads the [Comfort] section into c; a missing key is its default, a bad value is its default
// with one log line naming the key.
void ReadComfort(const IniFile& ini, tgameconfig& c);
void WriteComfort(IniFile& ini, const tgameconfig& c);
// Reads the [Network] section into c: port (1..65535) and inputDelay ("auto" or 0..4); a bad value
// is its default with one log line.
void ReadNetwork(const IniFile& ini, tgameconfig& c);
