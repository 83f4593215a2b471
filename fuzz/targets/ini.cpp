// The INI reader and writer: any text reads without harm, a written value reads back, and the
// text written reads back as the same text.
#include "base/ini.h"

#include "fuzz/fuzz_target.h"

FUZZ_TARGET(ini) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  IniFile ini;
  ini.LoadFromText(text);
  for (const char* section : {"Gen", "General", "Enemies", "players", "Bg"}) {
    for (const char* key : {"Config", "0t", "Str", "0diff", "0IMG", "Speed"}) {
      ini.HasKey(section, key);
      ini.ReadString(section, key);
      ini.ReadInteger(section, key, -1);
      ini.ReadByte(section, key, 0);
      ini.ReadFloat(section, key, 1.0);
    }
    ini.HasSection(section);
  }
  int32_t i;
  double d;
  ParseIniInteger(text, i);
  ParseIniFloat(text, d);

  // What the shutdown writes must read back, whatever the file held before.
  ini.WriteInteger("gen", "Config", 1);
  ini.WriteFloat("Players", "0Diff", 1.5);
  ini.WriteString("Options", "partdens", "3");
  FUZZ_CHECK(ini.ReadInteger("Gen", "Config", 0) == 1);
  FUZZ_CHECK(ini.ReadFloat("players", "0diff", 0) == 1.5);
  FUZZ_CHECK(ini.ReadInteger("Options", "PartDens", 0) == 3);

  IniFile again;
  again.LoadFromText(ini.Text());
  FUZZ_CHECK(again.Text() == ini.Text());
  FUZZ_CHECK(again.ReadInteger("Gen", "Config", 0) == 1);
  FUZZ_CHECK(again.ReadFloat("players", "0diff", 0) == 1.5);
  FUZZ_CHECK(again.ReadInteger("Options", "PartDens", 0) == 3);
  return 0;
}
