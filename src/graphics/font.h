// Bitmap font text: 49 square glyphs, lower case only.
#pragma once
#include <cstdint>
#include <string>

// Frame p of a font texture shows the character at position p.
extern const char* const glyphMap;

// Position of c in glyphMap (exact, case-sensitive), -1 when there is no glyph for it.
int32_t GlyphIndex(char c);
// Text with the top-left corner of its first cell at (x, y). Every character takes one cell,
// also one without a glyph; intensity > 0 draws additively, else colour-keyed.
void DrawFontText(const std::string& text, int32_t x, int32_t y, uint32_t colour, int32_t intensity,
                  int32_t depth, int32_t fontTexture, int32_t glyphSize);
