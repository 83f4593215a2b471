// Reading and writing config.ini.
#include "base/config.h"

#include "gameplay/players.h"
#include "base/ini.h"
#include "base/paths.h"

tgameconfig gameConfig;
uint8_t runMarker = 0;
uint8_t configMarker = 0;

const char* const kConfigMissingText =
    "Bitte verwenden Sie vor dem ersten Start des Spiels das Programm config.exe um die "
    "Grafikoptionen einzustellen.";

namespace {
struct BindingKey {
  const char* name;
  int32_t tplayer::* code;
  int32_t tplayer::* device;
};
// File order of the seven bindings.
const BindingKey kBindings[7] = {
    {"up", &tplayer::upK, &tplayer::upD},          {"down", &tplayer::downK, &tplayer::downD},
    {"left", &tplayer::leftK, &tplayer::leftD},    {"right", &tplayer::rightK, &tplayer::rightD},
    {"shoot1", &tplayer::shoot1K, &tplayer::shoot1D}, {"shoot2", &tplayer::shoot2K, &tplayer::shoot2D},
    {"change", &tplayer::changeK, &tplayer::changeD},
};

uint32_t Rgb(int32_t r, int32_t g, int32_t b) {
  return 0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         static_cast<uint32_t>(b & 0xFF);
}

void ReadPlayer(const IniFile& ini, int p) {
  tplayer& pl = playerStates[p];
  std::string n = std::to_string(p);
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

bool ReadConfig(const std::string& folder) {
  IniFile ini;
  ini.Load(folder + "config.ini");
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
  int32_t playercnt = ini.ReadInteger("Options", "playercnt", 0);

  // Unsupported values fall back to the defaults rather than reaching the display or loader.
  if (c.windowed > 1) c.windowed = 0;
  if (c.resX < 1 || c.resY < 1 || c.resX > 16384 || c.resY > 16384) {
    c.resX = 640;
    c.resY = 480;
  }
  if (texRes < 1) texRes = 1;
  switch (resF) {
    case 1: c.displayFormat = 20; c.textureFormat = 25; break;
    case 2: c.displayFormat = 22; c.textureFormat = 21; break;
    default: c.displayFormat = 23; c.textureFormat = 25; break;
  }
  c.textureScale = 1.0 / static_cast<double>(texRes);
  gameConfig = c;
  lastPlayer = playercnt == 1 ? 1 : 0;

  if (configMarker == 0) return false;
  ReadPlayer(ini, 0);
  ReadPlayer(ini, 1);
  return true;
}

void WriteConfig(const std::string& folder, bool skipSave) {
  IniFile ini;
  std::string path = folder + "Config.ini";
  ini.Load(path);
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
    ini.WriteInteger("Options", "playercnt", lastPlayer);
    for (int p = 0; p < 2; ++p) {
      const tplayer& pl = playerStates[p];
      std::string n = std::to_string(p);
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
  ini.Save(path);
}
