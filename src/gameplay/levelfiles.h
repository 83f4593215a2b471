// The level catalogue and the level files: ReadLevelCatalogue at start-up, LoadLevel for every
// level that begins (the briefing follows).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Catalogue: one entry per line pair of Level\levels.txt, fixed after the start-up.
extern std::vector<std::string> levelFiles;
extern std::vector<int32_t> levelPreviews;
// Current level; callers set it before LoadLevel.
extern int32_t levelIndex;

// Reads Level\levels.txt; throws IoError on a missing file or a bad number line.
void ReadLevelCatalogue();
// Loads levelFiles[levelIndex] into `level` (gameplay/levelrun.h) and leaves the game on its
// briefing. Nothing happens when levelIndex is not a catalogue entry.
void LoadLevel();
