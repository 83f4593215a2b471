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
};

extern tgameconfig gameConfig;
// Gen / Run: 1 once the game has ended normally after the configuration tool had run.
extern uint8_t runMarker;
// Gen / Config as read at start-up.
extern uint8_t configMarker;

// Reads config.ini from folder (the user folder) into gameConfig, the markers, lastPlayer and the
// players' settings. Returns configMarker != 0; with 0 the player keys are not read.
bool ReadConfig(const std::string& folder);
// The shutdown's writes: the markers always, the rest unless skipSave.
void WriteConfig(const std::string& folder, bool skipSave);

extern const char* const kConfigMissingText;
