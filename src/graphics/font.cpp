// Bitmap font text.
#include "graphics/font.h"

int32_t GlyphIndex(char) { return -1; }
void DrawFontText(const std::string&, int32_t, int32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) {}
