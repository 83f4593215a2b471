// Bitmap font text: 49 square glyphs, lower case only.
#pragma once
#include <cstdint>
#include <string>

int32_t GlyphIndex(char c);
void DrawFontText(const std::string& text, int32_t x, int32_t y, uint32_t colour, int32_t intensity, int32_t depth,
                  int32_t fontTexture, int32_t glyphSize);
