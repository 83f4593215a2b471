// Bitmap font text: one colour-keyed or additive sprite per glyph, fixed square cells.
#include "graphics/font.h"

#include <cstring>

#include "graphics/display.h"

const char* const glyphMap = "abcdefghijklmnopqrstuvwxyz0123456789:,.@*#()~\"-/%";

int32_t GlyphIndex(char c) {
  // strchr would find the terminating zero.
  if (c == '\0') return -1;
  const char* p = std::strchr(glyphMap, c);
  return p ? static_cast<int32_t>(p - glyphMap) : -1;
}

void DrawFontText(const std::string& text, int32_t x, int32_t y, uint32_t colour, int32_t intensity,
                  int32_t depth, int32_t fontTexture, int32_t glyphSize) {
  const uint8_t additive = intensity > 0 ? 1 : 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Only A..Z fold: the umlauts of Windows-1252 have no glyph either way.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    int32_t g = GlyphIndex(c);
    if (g < 0) continue;
    double cellX = static_cast<double>(x) + static_cast<double>(i) * glyphSize;
    DrawSprite(fontTexture, depth, g, cellX, y, glyphSize, glyphSize, 0, colour, additive, 1, intensity, 0,
               0);
  }
}
