// Texture table and image loading.
#include "graphics/textures.h"

std::vector<texture> textureTable;
int32_t FixedTextureBase = 0;

bool LoadTexture(const std::string&, uint32_t, int32_t, int32_t, uint8_t) { return false; }
bool LoadAllTextures() { return true; }
