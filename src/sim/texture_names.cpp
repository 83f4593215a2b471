// Texture names as the draw log shows them.
#include "graphics/textures.h"
#include "sim/state.h"

std::string HarnessTextureName(int index) {
  if (index < 0 || index >= static_cast<int>(textureTable.size())) return "";
  const std::string& file = textureTable[static_cast<size_t>(index)].file;
  size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}
