// The players' part of config.ini: the player count, and each player's colour, difficulty,
// bindings and ship type.
#pragma once
#include "base/config.h"

// Sets lastPlayer from Options / playercnt; reads the players' keys only when the configuration
// tool has run (configMarker), so a missing marker leaves them as they are.
void ReadPlayerSettings(const IniFile& ini);
void WritePlayerSettings(IniFile& ini);

// The two above, for ReadConfig and WriteConfig.
inline constexpr tconfigpart playerSettings{ReadPlayerSettings, WritePlayerSettings};
