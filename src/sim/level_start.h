// The harness's --level K: straight into a level after the start-up.
#pragma once
#include <string>

// introActive := false, levelIndex := k, ResetScores, LoadLevel, StartLevel. False with a reason
// when k is not a level of the catalogue.
bool SimStartLevel(int k, std::string& error);
