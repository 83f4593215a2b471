// Content generator: writes the program folder (config.ini, Data/, Gfx/, Level/, Enm/, Music/).
#include <cstdio>
#include <filesystem>

#include "audio/audio_gen.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: assetgen <program folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  std::filesystem::create_directories(folder);
  if (!GenerateAudio(folder)) return 1;
  return 0;
}
