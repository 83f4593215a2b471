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

// Goes up by one with every LoadLevel: a routine that may load a level on its way (the level
// run) can tell that the state it was working on has been replaced.
extern int64_t levelLoadCount;

// Reads Level\levels.txt; throws IoError on a missing file or a bad number line.
void ReadLevelCatalogue();
// Loads levelFiles[levelIndex] into `level` (world/level.h) and leaves the game on its
// briefing. Nothing happens when levelIndex is not a catalogue entry.
void LoadLevel();

// folder + name inside the data folder ("Level/", "Enm/"), letter case resolved; "" for a name
// that would leave it (absolute, a drive, a ".." part).
std::string DataFilePath(const std::string& folder, const std::string& name);
