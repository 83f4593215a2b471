// Reading and writing config.ini.
#include "base/config.h"

#include "base/ini.h"
#include "base/log.h"
#include "base/language.h"
#include "base/paths.h"

// Turns config.ini into the global settings at start-up and writes the changeable part back at
// shutdown. Reading fills a local copy, replaces unusable values, adds the comfort and network
// sections and publishes the copy in one assignment before the players' callback gets the same
// loaded file. Writing loads the file afresh and changes single keys, so lines it doesn't touch
// survive. The configuration marker carries state from the read to the write: what the start-up
// found decides what the shutdown records, so the read must come first.
tgameconfig gameConfig;
uint8_t runMarker = 0;
uint8_t configMarker = 0;

// The game's box shows it in the player's language; the log and the harness keep it as it stands.
// clang-format off
const char* const kConfigMissingText = TrMark("Bitte verwenden Sie vor dem ersten Start des Spiels das Programm config.exe um die Grafikoptionen einzustellen.");
// clang-format on

bool ReadConfig(const std::string& folder, const tconfigpart& players) {
  IniFile ini;
  ini.Load(folder + "config.ini");
  // Filled apart from gameConfig, so the checks below are done before the global settings change.
  tgameconfig c;
  c.windowed = ini.ReadByte("Graphics", "windowed", 0);
  c.resX = ini.ReadInteger("Graphics", "resX", 640);
  c.resY = ini.ReadInteger("Graphics", "resY", 480);
  int32_t texRes = ini.ReadInteger("Graphics", "texRes", 1);
  int32_t resF = ini.ReadInteger("Graphics", "resF", 0);
  c.noanim = ini.ReadByte("Options", "noanim", 0);
  c.alphastars = ini.ReadByte("Options", "alphastars", 0);
  c.lflares = ini.ReadByte("Options", "lflares", 0);
  c.sflares = ini.ReadByte("Options", "sflares", 0);
  c.sparks = ini.ReadByte("Options", "sparks", 0);
  c.swaves = ini.ReadByte("Options", "swaves", 0);
  c.glows = ini.ReadByte("Options", "glows", 0);
  c.PartDens = ini.ReadInteger("Options", "PartDens", 2);
  c.music = ini.ReadByte("Options", "music", 0);
  c.sound = ini.ReadByte("Options", "sound", 0);
  runMarker = ini.ReadByte("Gen", "Run", 0);
  configMarker = ini.ReadByte("Gen", "Config", 0);

  // Unsupported values fall back to the defaults rather than reaching the display or loader.
  if (c.windowed > 1) c.windowed = 0;
  // One bad side resets both, so width and height stay a matching pair: 0 x 1080 becomes 640 x
  // 480, not 640 x 1080.
  if (c.resX < 1 || c.resY < 1 || c.resX > 16384 || c.resY > 16384) {
    c.resX = 640;
    c.resY = 480;
  }
  // texRes is a divisor below, so 0 must not get through. A texRes of 2 gives a scale of 0.5, 4
  // gives 0.25.
  if (texRes < 1) texRes = 1;
  switch (resF) {
    case 1: c.displayFormat = 20; c.textureFormat = 25; break;
    case 2: c.displayFormat = 22; c.textureFormat = 21; break;
    default: c.displayFormat = 23; c.textureFormat = 25; break;
  }
  c.textureScale = 1.0 / static_cast<double>(texRes);
  ReadComfort(ini, c);
  ReadNetwork(ini, c);
  // Assigned before players.read runs, so that callback already finds the new settings in
  // gameConfig.
  gameConfig = c;
  players.read(ini);
  return configMarker != 0;
}

void WriteConfig(const std::string& folder, bool skipSave, const tconfigpart& players) {
  IniFile ini;
  std::string path = folder + "Config.ini";
  // Loads what is on disk now, so entries not written below are kept as they stand. A missing file
  // loads as empty, and the writes then build a new one.
  ini.Load(path);
  // Takes the marker as read at start-up, not the 1 written next. A run that started with 0
  // therefore records only Config; Run follows at the end of a later run that read Config as 1.
  bool configWasSet = configMarker == 1;
  ini.WriteInteger("gen", "Config", 1);
  if (configWasSet) ini.WriteInteger("gen", "Run", 1);
  if (!skipSave) {
    const tgameconfig& c = gameConfig;
    ini.WriteInteger("Options", "alphastars", c.alphastars);
    ini.WriteInteger("Options", "lflares", c.lflares);
    ini.WriteInteger("Options", "sflares", c.sflares);
    ini.WriteInteger("Options", "sparks", c.sparks);
    ini.WriteInteger("Options", "swaves", c.swaves);
    ini.WriteInteger("Options", "glows", c.glows);
    ini.WriteInteger("Options", "partdens", c.PartDens);
    ini.WriteInteger("Options", "music", c.music);
    ini.WriteInteger("Options", "sound", c.sound);
    // Alt+Enter changes the mode during the run: the next start opens as this one ended. Left
    // alone when unchanged, so a value the file spells otherwise (256 for full screen) stays.
    uint8_t stored = ini.ReadByte("Graphics", "windowed", 0);
    // Folded the same way as in ReadConfig, so both sides of the comparison mean the same: a 2 in
    // the file counts as 0 and is not rewritten while the mode is still 0.
    if (stored > 1) stored = 0;
    if (stored != c.windowed) ini.WriteInteger("Graphics", "windowed", c.windowed);
    players.write(ini);
    // Our own section comes after everything the file always held.
    WriteComfort(ini, c);
  }
  ini.Save(path);
}

namespace {
constexpr const char* kComfort = "Comfort";

// ReadNetwork reads this section; WriteConfig's own writes leave it alone.
constexpr const char* kNetwork = "Network";

void BadValue(const std::string& key, const std::string& value, const char* section = kComfort) {
  LogWrite("Ungueltiger Wert in config.ini [" + std::string(section) + "] " + key + "=" + value +
           ", Standardwert benutzt");
}

// A whole number in lo..hi (and on the step from lo), else def with a log line.
int32_t ReadRange(const IniFile& ini, const char* key, int32_t lo, int32_t hi, int32_t step, int32_t def,
                  const char* section = kComfort) {
  // A missing key is normal and stays silent; only a value that is present but unusable gets a log
  // line.
  if (!ini.HasKey(section, key)) return def;
  const std::string text = ini.ReadString(section, key);
  int32_t v = 0;
  // The range is tested before the step, so v - lo is never negative in the remainder. A gameSpeed
  // of 75 gives (75 - 50) % 10 = 5 and falls back to the default; 80 gives 0 and is taken.
  if (!ParseIniInteger(text, v) || v < lo || v > hi || (v - lo) % step != 0) {
    BadValue(key, text, section);
    return def;
  }
  return v;
}
}  // namespace

void ReadComfort(const IniFile& ini, tgameconfig& c) {
  // A fresh struct supplies the defaults, so they are set in one place, the struct itself.
  const tgameconfig d;
  if (ini.HasKey(kComfort, "language")) {
    const std::string v = ini.ReadString(kComfort, "language");
    // Compared to the letter, unlike section and key names: "DE" is logged and replaced by the
    // default.
    if (v == "system" || v == "de" || v == "en") {
      c.language = v;
    } else {
      BadValue("language", v);
      c.language = d.language;
    }
  } else {
    c.language = d.language;
  }
  c.gameSpeed = ReadRange(ini, "gameSpeed", 50, 100, 10, d.gameSpeed);
  const char* const autoFireKeys[2] = {"autoFire1", "autoFire2"};
  const char* const hitboxKeys[2] = {"hitbox1", "hitbox2"};
  for (int k = 0; k < 2; ++k) {
    c.autoFire[k] = static_cast<uint8_t>(ReadRange(ini, autoFireKeys[k], 0, 1, 1, d.autoFire[k]));
    c.hitbox[k] = static_cast<uint8_t>(ReadRange(ini, hitboxKeys[k], 0, 1, 1, d.hitbox[k]));
  }
  c.calmFlashes = static_cast<uint8_t>(ReadRange(ini, "calmFlashes", 0, 1, 1, d.calmFlashes));
  c.shotRims = static_cast<uint8_t>(ReadRange(ini, "shotRims", 0, 1, 1, d.shotRims));
  c.rumble = ReadRange(ini, "rumble", 0, 100, 1, d.rumble);
}

// Must cover the same keys as ReadComfort: a setting missing here would be lost at the next start.
// As ReadComfort has already replaced bad values, saving also overwrites a bad entry in the file
// with the value in use.
void WriteComfort(IniFile& ini, const tgameconfig& c) {
  ini.WriteString(kComfort, "language", c.language);
  ini.WriteInteger(kComfort, "gameSpeed", c.gameSpeed);
  ini.WriteInteger(kComfort, "autoFire1", c.autoFire[0]);
  ini.WriteInteger(kComfort, "autoFire2", c.autoFire[1]);
  ini.WriteInteger(kComfort, "hitbox1", c.hitbox[0]);
  ini.WriteInteger(kComfort, "hitbox2", c.hitbox[1]);
  ini.WriteInteger(kComfort, "calmFlashes", c.calmFlashes);
  ini.WriteInteger(kComfort, "shotRims", c.shotRims);
  ini.WriteInteger(kComfort, "rumble", c.rumble);
}

void ReadNetwork(const IniFile& ini, tgameconfig& c) {
  const tgameconfig d;
  c.netPort = ReadRange(ini, "port", 1, 65535, 1, d.netPort, kNetwork);
  // The default -1 lies outside the 0..4 that ReadRange accepts, so it is set first and "auto"
  // skips the check. A typed -1 is logged as a bad value and ends as the same default.
  c.netInputDelay = d.netInputDelay;
  if (ini.HasKey(kNetwork, "inputDelay") && ini.ReadString(kNetwork, "inputDelay") != "auto")
    c.netInputDelay = ReadRange(ini, "inputDelay", 0, 4, 1, d.netInputDelay, kNetwork);
}
