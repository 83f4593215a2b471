// Recording: every level a player starts, from StartLevel to its end (won, lost, Escape,
// shutdown), into one replay file. The file is written by a thread of its own after the level,
// so the frames never wait for the disk.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "gameplay/levelwatch.h"

// The game: every level, into Replays/ in the user folder (named by date and time, level and
// score; the newest 50, each level's best and every replay behind a highscore are kept).
void RecordLevelsIntoUserFolder(const std::string& gameVersion);
// The harness: only the next level started, into path.
void RecordNextLevelInto(const std::string& path, const std::string& gameVersion);
void RecordNothing();

// Ends a level still being recorded (the shutdown) and waits for the file to be written.
void StopRecording();
bool RecordingLevel();
// A network match runs frames that may be rolled back: while held, the recorder takes no frame,
// key or level end; the match lets go for each confirmed frame and hands it over itself.
void RecorderHold(bool held);

// The level watch's calls and the frame loop's, forwarded by replay.cpp.
void RecorderLoading();
void RecorderStarting();
void RecorderStarted();
void RecorderEnding(LevelEnd how);
void RecorderTypedKey(uint8_t ch);
void RecorderKeyUp(int virtualKey);
// A bound pad lost in the running level paused it.
void RecorderPadLost(int32_t device);
void RecorderFrameDone();

// Replays/ names: "2025-01-31_14-05-09_L03_S12450.skvreplay" (local time, level counted from 1,
// the players' scores added up), with "_2", "_3", ... before the extension when taken.
std::string ReplayFileName(int64_t recordedAt, int32_t levelIndex, int64_t score, int serial);
// Of our own replays in folder (recognised by name and header), keeps the newest `newest`, the
// best of each level and those named in keep, and removes the rest. Other files are left alone.
void PruneReplays(const std::string& folder, size_t newest, const std::set<std::string>& keep = {});

// Replays/ in the user folder, ending with '/'; empty when there is no user folder.
std::string ReplayFolder();
// The name in Replays/ of the replay of the level that ended last (being written, or written);
// empty when it was not recorded there.
std::string LastRecordedReplay();
