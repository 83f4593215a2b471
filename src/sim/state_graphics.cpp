// State keys of the graphics unit.
#include "graphics/textures.h"
#include "base/paths.h"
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

void WriteGraphicsState(JsonWriter& w) {
  w.Field("FixedTextureBase", FixedTextureBase);
  w.Key("textures").BeginArray();
  for (const texture& t : textureTable) {
    w.BeginObject();
    w.Field("file", RelativeToData(t.file));
    w.Field("frameCount", t.frameCount);
    w.Field("imageWidth", t.imageWidth);
    w.Field("imageHeight", t.imageHeight);
    w.Field("texWidth", t.texWidth);
    w.Field("texHeight", t.texHeight);
    w.EndObject();
  }
  w.EndArray();
}
