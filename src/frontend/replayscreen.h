// The replay screen ("Wiederholungen"): the replays of the player's folder newest first, one
// entry of two lines each, played with a click and deleted after asking once; and the scores
// screen's link to the run behind each highscore.
#pragma once
#include <cstdint>
#include <vector>

#include "replay/replaylist.h"

// The screen's entries as last read, newest first.
extern std::vector<treplayentry> replayEntries;
// The first entry shown, and the entry asking whether to be deleted (-1: none).
extern int32_t replayScroll;
extern int32_t replayConfirm;

// Reads the folder again (the screen opens, or a replay ends).
void OpenReplayScreen(bool keepScroll = false);
void RunReplayScreen();

// Which highscore entries have their replay in the folder (checked when the scores screen opens).
void RefreshScoreReplays();
// The scores screen's part: a mark before each entry with a replay, a click plays it.
void RunScoreReplays();

// For the keyboard and pad: the screen's controls as boxes (x1, y1, x2, y2), and a step up or
// down from the first or last entry shown that scrolls the list instead (true when it did).
struct treplaybox {
  int32_t x1, y1, x2, y2;
};
std::vector<treplaybox> ReplayScreenBoxes();
std::vector<treplaybox> ScoreReplayBoxes();
bool ReplayScreenScrollFrom(int32_t x, int32_t y, int32_t dy);
