// Highscore name entry.
#include "frontend/nameentry.h"

#include <string>

#include "base/language.h"
#include "frontend/menu.h"
#include "gameplay/players.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "replay/recorder.h"
#include "world/frontend.h"
#include "world/scores.h"

namespace {

void Text(const std::string& text, int32_t x, int32_t y, int32_t size, uint32_t colour) {
  DrawFontText(text, x, y, colour, 255, 180, FixedTexture(fixedtex::font), size);
}

// Centred on x 512 by the text shown; the German titles sit exactly there.
void Centred(const std::string& text, int32_t y, int32_t size) {
  Text(text, 512 - size * static_cast<int32_t>(text.size()) / 2, y, size, menuBlue);
}
}  // namespace

bool IsNameGlyph(uint8_t ch) {
  return ch != 0 && GlyphIndex(static_cast<char>(ch)) >= 0;
}

void InsertHighscore(int32_t p) {
  const int32_t s = playerStates[p].score;
  int32_t i = 0;
  while (i < 9 && s > highscores[i + 1].score) ++i;
  for (int32_t k = 0; k < i; ++k) {
    highscores[k] = highscores[k + 1];
    highscoreReplays[k] = highscoreReplays[k + 1];
  }
  highscores[i].score = s;
  highscores[i].name = nameText;
  highscores[i].speed = scoreSpeed;
  // The name is asked for right after the level in which the score ended: its replay is the last.
  highscoreReplays[i] = {LastRecordedReplay(), p};
}

void DrawNameEntry() {
  if (nameEntryPlayer == -1) {
    for (int32_t p = 0; p <= lastPlayer; ++p) {
      if (playerStates[p].score > highscores[0].score) {
        nameEntryPlayer = p;
        break;
      }
    }
    if (nameEntryPlayer == -1) {
      ResetScores();
      nameEntryActive = false;
      if (endTextActive) briefingActive = false;  // uncovers the end text
      return;
    }
  }
  Centred(Tr("Highscore"), 210, 50);
  Centred(Tr("Bitte Namen eingeben"), 270, 20);
  Centred(nameEntryPlayer == 0 ? Tr("Spieler 1:") : Tr("Spieler 2:"), 300, 20);
  const int32_t length = static_cast<int32_t>(nameText.size());
  Text(nameText, 512 - 20 * length, 350, 40, playerStates[nameEntryPlayer].colour);
}
