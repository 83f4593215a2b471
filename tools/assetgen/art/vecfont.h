// Our stroke font: every glyph of the game's glyph map as chamfered polylines on a 4 x 6 grid.
// Used for the bitmap font, the title logo, the studio name and the icons with text.
#pragma once
#include <string>
#include <vector>

#include "gfx/raster.h"

extern const char kGlyphMap[];  // the 49 glyphs in texture order
// Polylines of one character (lower-case letters, digits, signs); empty for unknown characters.
std::vector<std::vector<P2>> GlyphStrokes(char c);
// Distance from (x, y) in grid units to the nearest stroke of the glyph.
float GlyphDistance(const std::vector<std::vector<P2>>& strokes, float x, float y);

// Coverage of a text line laid out on the grid: each glyph takes 4 grid units plus spacing.
// sx, sy: pixels per grid unit; stroke: pen width in pixels. Returns a coverage mask (rgb = a).
Img TextMask(const std::string& text, int w, int h, float x0, float y0, float sx, float sy, float stroke,
             float spacing = 1.4f, float slant = 0.0f);
float TextWidthUnits(const std::string& text, float spacing = 1.4f);
