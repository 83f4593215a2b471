// Highscore name entry: the screen that asks each qualifying player for a name, and the
// insertion into the table.
#pragma once
#include <cstdint>

// Typing stops here: a longer name runs off the entry screen and over the scores screen's score
// column. Names read from scores.ini keep whatever length they have (up to the file's 255).
constexpr int32_t maxNameLength = 24;

// The 49 glyphs of the font, exactly: capitals, space and umlauts are not among them.
bool IsNameGlyph(uint8_t ch);
// Over the menu background while nameEntryActive: picks the next qualifying player, or ends the
// entry when none is left.
void DrawNameEntry();
// Player p's score with nameText into the table; below equal scores, the lowest entry drops out.
void InsertHighscore(int32_t p);
