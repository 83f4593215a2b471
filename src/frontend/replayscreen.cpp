// The replay screen and the scores screen's replays.
#include "frontend/replayscreen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/language.h"
#include "frontend/menu.h"
#include "frontend/replayviewer.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "replay/recorder.h"
#include "world/scores.h"

// Lists recorded replays ten rows at a time to play or delete them, and offers the replays
// attached to the high scores. Rescan fills the entry list from the folder; RunReplayScreen then
// handles the click and draws in one pass each frame, taking its rectangles from the same box
// functions that ReplayScreenBoxes reports to keyboard and pad navigation. The scores side draws
// from flags that RefreshScoreReplays must have set beforehand. Scroll position and pending
// question are shared state, and RowsShown relies on the scroll being clamped first.
std::vector<treplayentry> replayEntries;
int32_t replayScroll = 0;
// Index into replayEntries, not a screen row, of the entry whose deletion is being asked about; -1
// for none. The question therefore moves with its entry when the list scrolls.
int32_t replayConfirm = -1;

namespace {

constexpr int32_t kTextX = 262, kTop = 90, kRowHeight = 56, kRows = 10;
// Boxes are 48 high on rows 56 apart, so a click in the gap between two rows hits neither.
constexpr int32_t kPlayX1 = 256, kPlayX2 = 872, kRowBoxHeight = 48;
constexpr int32_t kDeleteX = 880, kDeleteX2 = 980;
constexpr int32_t kArrowX = 1002, kArrowUpY = kTop + 14, kArrowDownY = kTop + kRowHeight * kRows - 30;
constexpr uint32_t kProblemColour = 0xFFFF6040u, kWhite = 0xFFFFFFFFu;
// One glyph of the two lines: the first 16 units, the second 12.
constexpr int32_t kFirstGlyph = 16, kSecondGlyph = 12, kButtonGlyph = 14;

// Parallel to highscoreReplays, kept so that drawing the scores does not query the disk every
// frame.
bool scoreReplayReady[10] = {};

void Text(const std::string& text, int32_t x, int32_t y, int32_t size, uint32_t colour = menuBlue,
          int32_t intensity = 255) {
  DrawFontText(text, x, y, colour, intensity, 10, FixedTexture(fixedtex::font), size);
}

// The borders themselves do not count, the same rule the menu navigation uses for its controls.
bool Inside(const treplaybox& b) {
  return b.x1 < mouseX && mouseX < b.x2 && b.y1 < mouseY && mouseY < b.y2;
}

int32_t RowY(int32_t row) {
  return kTop + kRowHeight * row;
}
treplaybox PlayBox(int32_t row) {
  return {kPlayX1, RowY(row), kPlayX2, RowY(row) + kRowBoxHeight};
}
treplaybox DeleteBox(int32_t row) {
  return {kDeleteX - 4, RowY(row) + 10, kDeleteX2, RowY(row) + 34};
}
// The answer boxes overlap the delete box they replace, so hit tests must look at replayConfirm
// before choosing which set applies.
treplaybox YesBox(int32_t row) {
  return {kDeleteX - 4, RowY(row), kDeleteX2, RowY(row) + 22};
}
treplaybox NoBox(int32_t row) {
  return {kDeleteX - 4, RowY(row) + 24, kDeleteX2, RowY(row) + 46};
}
treplaybox ArrowBox(bool up) {
  const int32_t y = up ? kArrowUpY : kArrowDownY;
  return {kArrowX - 14, y - 18, kArrowX + 14, y + 18};
}

// The last scroll position that still fills the screen: 13 entries give 3, ten or fewer give 0.
int32_t MaxScroll() {
  return std::max(0, static_cast<int32_t>(replayEntries.size()) - kRows);
}
int32_t RowsShown() {
  return std::min(kRows, static_cast<int32_t>(replayEntries.size()) - replayScroll);
}

// n must be at least 3, or the unsigned subtraction wraps. With n = 30, a longer text keeps 27
// characters plus the dots.
std::string Clip(const std::string& s, size_t n) {
  return s.size() <= n ? s : s.substr(0, n - 3) + "...";
}

std::string LengthText(double seconds) {
  // Rounds to the nearest second before splitting, so 59.6 becomes 1:00 and not 0:60.
  const int64_t s = static_cast<int64_t>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60),
                static_cast<long long>(s % 60));
  return text;
}

std::string LanguageText(const std::string& code) {
  if (code == "de") return Tr("Deutsch");
  if (code == "en") return Tr("Englisch");
  return code;
}

std::string NamesText(const treplayentry& e) {
  std::string names;
  for (const std::string& n : e.names) {
    if (n.empty()) continue;
    if (!names.empty()) names += ", ";
    names += n;
  }
  if (!names.empty()) return Clip(names, 30);
  return e.names.size() > 1 ? Tr("2 Spieler") : Tr("1 Spieler");
}

void Rescan() {
  replayEntries = ScanReplayFolder(ReplayFolder());
  replayScroll = std::clamp(replayScroll, 0, MaxScroll());
  // Indices may name other files after a scan, so an open question must not survive it.
  replayConfirm = -1;
}

// The arrow sprite of the pointer's rings, turned to point: 0 up, 100 right, 200 down.
void Arrow(int32_t x, int32_t y, double angle, int32_t intensity) {
  DrawSprite(FixedTexture(fixedtex::arrow), 10, 0, x, y, 12, 27, angle, kWhite, 1, 0, intensity, 0.5, 0.5);
}

void DrawEntry(int32_t row, int32_t i) {
  const treplayentry& e = replayEntries[static_cast<size_t>(i)];
  const int32_t y = RowY(row);
  const bool confirming = replayConfirm == i;
  const bool hover = !confirming && Inside(PlayBox(row));
  const int32_t bright = hover && e.readable ? 255 : 150;
  if (e.readable) {
    Text(e.date + "  " + Tr("Level") + " " + std::to_string(e.level + 1) + "  " + std::to_string(e.score),
         kTextX, y + 4, kFirstGlyph, menuBlue, bright);
    // The question is drawn at this same height, so the details give way to it.
    if (!confirming)
      Text(NamesText(e) + "  " + LengthText(e.seconds) + "  " + LanguageText(e.language), kTextX, y + 26,
           kSecondGlyph, menuBlue, bright);
  } else {
    Text(Clip(e.file, 38), kTextX, y + 4, kFirstGlyph, menuBlue, 150);
    if (!confirming) Text(ReplayProblemText(e.problem), kTextX, y + 26, kSecondGlyph, kProblemColour, 200);
  }
  if (confirming) {
    Text(Tr("Diese Wiederholung loeschen:"), kTextX, y + 26, kSecondGlyph, kProblemColour, 255);
    Text(Tr("Ja"), kDeleteX, y + 4, kButtonGlyph, menuBlue, Inside(YesBox(row)) ? 255 : 150);
    Text(Tr("Nein"), kDeleteX, y + 28, kButtonGlyph, menuBlue, Inside(NoBox(row)) ? 255 : 150);
  } else {
    Text(Tr("Loeschen"), kDeleteX, y + 16, kSecondGlyph, menuBlue, Inside(DeleteBox(row)) ? 255 : 130);
  }
}

// A click on entry i's row: play, ask, or answer.
bool ClickEntry(int32_t row, int32_t i) {
  const treplayentry& e = replayEntries[static_cast<size_t>(i)];
  // While this entry is being asked about, only its two answers count. False for any other spot
  // lets RunReplayScreen withdraw the question.
  if (replayConfirm == i) {
    if (Inside(YesBox(row))) {
      std::string why;
      if (!DeleteReplayFile(ReplayFolder(), e.file, why))
        replayNotice = e.file + ": " + why;
      else
        replayNotice.clear();
      // Replaces replayEntries, which ends the life of e; its file name has to be used before
      // this. It runs after a failed deletion too.
      Rescan();
      return true;
    }
    if (Inside(NoBox(row))) {
      replayConfirm = -1;
      return true;
    }
    return false;
  }
  if (Inside(DeleteBox(row))) {
    // Overwrites a question open on another entry, so at most one is pending.
    replayConfirm = i;
    return true;
  }
  // An unreadable entry can be deleted but not played; a click on its text counts as a click
  // elsewhere.
  if (Inside(PlayBox(row)) && e.readable) {
    replayConfirm = -1;
    RequestReplay(ReplayFolder() + e.file, ViewerFrom::ReplayScreen);
    return true;
  }
  return false;
}

}  // namespace

void OpenReplayScreen(bool keepScroll) {
  if (!keepScroll) replayScroll = 0;
  Rescan();
}

void RunReplayScreen() {
  Text(Tr("Wiederholungen:"), 300, 40, 20);
  if (replayEntries.empty()) Text(Tr("Keine Wiederholungen gefunden."), 300, kTop + 10, 15);
  replayScroll = std::clamp(replayScroll, 0, MaxScroll());
  bool taken = false;
  const int32_t shown = RowsShown();
  for (int32_t row = 0; row < shown; ++row) {
    const int32_t i = replayScroll + row;
    // The click is handled before the row is drawn, so the row already shows its new state. Once
    // taken, no later row or arrow acts on the same click.
    if (mouseClicked && !taken) taken = ClickEntry(row, i);
    // The click may have emptied the list or moved it.
    if (i >= static_cast<int32_t>(replayEntries.size())) break;
    DrawEntry(row, i);
  }
  for (bool up : {true, false}) {
    const bool can = up ? replayScroll > 0 : replayScroll < MaxScroll();
    if (!can) continue;
    const bool hover = Inside(ArrowBox(up));
    Arrow(kArrowX, up ? kArrowUpY : kArrowDownY, up ? 0 : 200, hover ? 255 : 140);
    if (hover && mouseClicked && !taken) {
      // The rows are already drawn, so the move shows next frame. Setting taken also keeps an open
      // question open while scrolling.
      replayScroll += up ? -1 : 1;
      taken = true;
    }
  }
  // A click anywhere else takes the question back.
  if (mouseClicked && !taken) replayConfirm = -1;
  if (!replayNotice.empty()) Text(Clip(replayNotice, 60), kTextX, RowY(kRows) + 8, 12, kProblemColour, 255);
}

// Has to run again whenever highscoreReplays changes, since a new score shifts its entries. The
// error_code overload makes a failed file query count as not ready instead of throwing.
void RefreshScoreReplays() {
  const std::string folder = ReplayFolder();
  for (int32_t j = 0; j < 10; ++j) {
    const std::string& file = highscoreReplays[j].file;
    std::error_code ec;
    scoreReplayReady[j] =
        !folder.empty() && IsReplayFileName(file) && std::filesystem::is_regular_file(folder + file, ec);
  }
}

void RunScoreReplays() {
  bool any = false;
  for (int32_t j = 0; j < 10; ++j) {
    if (!scoreReplayReady[j]) continue;
    any = true;
    // The table ascends, so the best score, index 9, is at the top at y 30 and index 0 at y 300.
    const int32_t y = 300 - 30 * j;
    const bool hover = Inside({250, y - 4, 1000, y + 24});
    Arrow(266, y + 10, 100, hover ? 255 : 120);
    if (hover && mouseClicked)
      RequestReplay(ReplayFolder() + highscoreReplays[j].file, ViewerFrom::ScoresScreen);
  }
  if (any) Text(Tr("Mit Pfeil: Wiederholung ansehen"), 290, 345, 14, menuBlue, 200);
}

// Offers just what ClickEntry would accept in the current state, so the cursor cannot land on a
// dead spot such as the text of an unreadable entry.
std::vector<treplaybox> ReplayScreenBoxes() {
  std::vector<treplaybox> out;
  const int32_t shown = RowsShown();
  for (int32_t row = 0; row < shown; ++row) {
    const int32_t i = replayScroll + row;
    if (replayConfirm == i) {
      out.push_back(YesBox(row));
      out.push_back(NoBox(row));
      continue;
    }
    if (replayEntries[static_cast<size_t>(i)].readable) out.push_back(PlayBox(row));
    out.push_back(DeleteBox(row));
  }
  if (replayScroll > 0) out.push_back(ArrowBox(true));
  if (replayScroll < MaxScroll()) out.push_back(ArrowBox(false));
  return out;
}

std::vector<treplaybox> ScoreReplayBoxes() {
  std::vector<treplaybox> out;
  for (int32_t j = 0; j < 10; ++j) {
    const int32_t y = 300 - 30 * j;
    // Narrower than the clickable line, which runs to x 1000: the navigation aims at a box's
    // centre, so the cursor lands at x 270, by the arrow.
    if (scoreReplayReady[j]) out.push_back({250, y - 4, 290, y + 24});
  }
  return out;
}

// True means the list moved by one entry and the cursor should stay put; on false the navigation
// looks for a neighbouring control. The scroll arrows lie right of the accepted x range, so steps
// from them are ordinary ones.
bool ReplayScreenScrollFrom(int32_t x, int32_t y, int32_t dy) {
  const int32_t shown = RowsShown();
  if (shown <= 0 || x < kPlayX1 || x > kDeleteX2) return false;
  const int32_t row = (y - kTop) / kRowHeight;
  // The test against kTop is needed because division truncates toward zero: y 80 would otherwise
  // count as row 0.
  if (y < kTop || row >= shown) return false;
  if (dy < 0 && row == 0 && replayScroll > 0) {
    --replayScroll;
    return true;
  }
  if (dy > 0 && row == shown - 1 && replayScroll < MaxScroll()) {
    ++replayScroll;
    return true;
  }
  return false;
}
