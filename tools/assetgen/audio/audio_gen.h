// Sound and music generation: samples, tracker modules and streams for the program folder.
#pragma once
#include <string>

// Writes the samples and music files under programFolder (Data/, Level/Music.msx). False on a
// write failure, with the reason on stderr.
bool GenerateAudio(const std::string& programFolder);
