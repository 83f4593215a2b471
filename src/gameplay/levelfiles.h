// The level catalogue and level files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern std::vector<std::string> levelFiles;
extern std::vector<int32_t> levelPreviews;

// Reads Level\levels.txt; throws IoError on a missing file or a bad number line.
void ReadLevelCatalogue();
