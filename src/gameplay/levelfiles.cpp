// Level catalogue.
#include "gameplay/levelfiles.h"

std::vector<std::string> levelFiles;
std::vector<int32_t> levelPreviews;

void ReadLevelCatalogue() {}
