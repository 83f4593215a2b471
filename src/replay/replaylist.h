// The replays in the player's Replays/ folder as the replay screen lists them: each file read
// whole (its digest decides whether it is readable), newest first, and deleted on request without
// ever following a link out of the folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "replay/playback.h"

struct treplayentry {
  std::string file;  // the name in the folder
  bool readable = false;
  ReplayProblem problem = ReplayProblem::None;
  int32_t level = -1;  // the catalogue index, as --level counts
  int32_t score = 0;
  // One per player; the name entered for the highscore the replay stands behind, else empty.
  std::vector<std::string> names;
  int64_t time = 0;  // the recording's start, or the file's time when it can't be read
  std::string date;  // local "YYYY-MM-DD HH:MM"
  int64_t frames = 0;
  double seconds = 0;    // the recorded time the frames measured
  std::string language;  // "de" or a catalogue code
};

// Files looked at, at most: a folder filled by hand can't stall the screen for long.
inline constexpr size_t kReplayListMax = 500;

// Every *.skvreplay in folder that is a file (or a link to one), newest first. Files unchanged
// since the last scan are not read again.
std::vector<treplayentry> ScanReplayFolder(const std::string& folder);
// Removes folder/name itself (a link, never what it points to); the name must be a plain name in
// the folder. Highscores that pointed at it lose their replay. False with a reason.
bool DeleteReplayFile(const std::string& folder, const std::string& name, std::string& why);
// A plain file name as the recorder makes them and a player may copy in: no folder, no dot first,
// letters, digits, dots, dashes and underscores only. A highscore's link stands only on such a name.
bool IsReplayFileName(const std::string& name);
// The local time of a recording as the list shows it.
std::string ReplayDate(int64_t time);
