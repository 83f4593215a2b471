// Enemy types: one enemy file under Enm\ each, loaded with the level that lists it.
#pragma once
#include <cstdint>
#include <string>

#include "world/level.h"

class IniFile;

// Counts and lists of an enemy file are taken as written up to this; beyond it a bad file would
// only burn memory and frames.
constexpr int32_t enemyFileLimit = 10000;
// Random spreads and scatters are held to this so that 2r + 1 stays an int32.
constexpr int32_t enemySpreadLimit = 100000000;

// Reads one enemy file (a missing file gives every default) and appends the type to
// level.enemyTypes.
void LoadEnemyType(const std::string& path);
// The type an enemy file describes.
tenemytype ReadEnemyType(const IniFile& ini);
