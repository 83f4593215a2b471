// What lasts between starts: the highscore table (scores.ini, names scrambled) and the level
// reached (Game.sav), both in the user folder.
#pragma once
#include <string>

#include "world/scores.h"

std::string ScrambleName(const std::string& name, const std::string& key);
std::string UnscrambleName(const std::string& text, const std::string& key);
// The 12-byte scrambling key (a build setting).
const std::string& ScoreKey();

void DefaultHighscores();
// Reads Game.sav and scores.ini when present; throws IoError on a file that ends early.
void ReadSaveFiles(const std::string& folder);
// Writes both files; throws IoError when one can't be written.
void WriteSaveFiles(const std::string& folder);
