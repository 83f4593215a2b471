// Content generator: writes the program folder (config.ini, Data/, Gfx/, Level/, Enm/, Music/).
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: assetgen <program folder>\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  return 0;
}
