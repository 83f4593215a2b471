// Enemy type files.
#include "gameplay/enemytypes.h"

#include "gameplay/levelrun.h"
#include "shell/ini.h"

tenemytype ReadEnemyType(const IniFile&) {
  return {};
}

void LoadEnemyType(const std::string&) {}
