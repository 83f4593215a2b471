// Highscore name entry: the screen that asks each qualifying player for a name, and the
// insertion into the table.
#pragma once
#include <cstdint>

// The scores file stores a name's length in one byte; typing stops there.
constexpr int32_t maxNameLength = 255;

// The 49 glyphs of the font, exactly: capitals, space and umlauts are not among them.
bool IsNameGlyph(uint8_t ch);
// Over the menu background while nameEntryActive: picks the next qualifying player, or ends the
// entry when none is left.
void DrawNameEntry();
// Player p's score with nameText into the table; below equal scores, the lowest entry drops out.
void InsertHighscore(int32_t p);
