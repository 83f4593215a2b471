// Level catalogue and level files.
#include "gameplay/levelfiles.h"

#include "gameplay/levelrun.h"

std::vector<std::string> levelFiles;
std::vector<int32_t> levelPreviews;
int32_t levelIndex = 0;

void ReadLevelCatalogue() {}

void LoadLevel() {}
