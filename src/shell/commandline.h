// The game's command line: --help and --version, nothing else.
#pragma once
#include <cstdio>

// The version the build was made as.
const char* GameVersion();
// Handles the arguments before anything starts. Returns -1 when the game is to run (no
// arguments), else the exit status after printing: 0 for --help and --version, 2 for anything
// else (with a line on err).
int HandleCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
