// State keys of the graphics unit.
#include "base/paths.h"
#include "graphics/textures.h"
#include "sim/state.h"

namespace {
// Paths relative to the data folder, so a dump does not depend on where the data was unpacked.
std::string RelativeToData(const std::string& file) {
  std::string folder = ResolvePath(dataFolder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!folder.empty() && file.compare(0, folder.size(), folder) == 0) return file.substr(folder.size());
  if (file.compare(0, dataFolder.size(), dataFolder) == 0) return file.substr(dataFolder.size());
  return file;
}
}  // namespace

void WriteGraphicsState(json& s) {
  s["FixedTextureBase"] = FixedTextureBase;
  json textures = json::array();
  for (const texture& t : textureTable) {
    textures.push_back({{"file", GameText(RelativeToData(t.file))},
                        {"frameCount", t.frameCount},
                        {"imageWidth", t.imageWidth},
                        {"imageHeight", t.imageHeight},
                        {"texWidth", t.texWidth},
                        {"texHeight", t.texHeight}});
  }
  s["textures"] = std::move(textures);
}
