// Playing a replay back: the level is loaded and started from the recorded generator, records and
// options, then every frame takes its recorded FrameTime, bound inputs and typed keys. The state
// digests are compared as the frames pass; the first mismatch is kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/levelwatch.h"
#include "replay/replay_file.h"

// What can be wrong with a replay before it plays: its file, or the data it was recorded against.
enum class ReplayProblem { None, Unreadable, NotReplay, Version, Cut, Damaged, OtherData };
// Reads a replay file (no bigger than the cap) and decodes it; why in one English phrase.
ReplayProblem LoadReplayFile(const std::string& path, treplay& out, std::string& why);
// The German line a player reads for a problem.
std::string ReplayProblemText(ReplayProblem p);

// After the start-up: checks the data against the replay's digest, then starts its level.
// OtherData (with why) leaves the game as it was.
ReplayProblem BeginPlayback(treplay&& r, std::string& why);
bool PlaybackActive();
// Inside BeginPlayback, while the level is loaded and started (the recorder stays out of it).
bool PlaybackStarting();
int64_t PlaybackFrameCount();
int64_t PlaybackFramesRun();
// The events of the next frame, delivered by the caller before the frame (typed keys and the
// Pause key go through the window's handlers). Empty when no replay plays.
const treplayframe* PlaybackNextFrame();
// The frame k after the next one (0: the next), or null past the end.
const treplayframe* PlaybackFrameAhead(size_t k);
// All frames ran.
bool PlaybackFinished();
// The first frame whose state digest differed, or -1.
int64_t PlaybackMismatchFrame();
void EndPlayback();

// The level watch's calls and the frame loop's, forwarded by replay.cpp.
void PlaybackEnding(LevelEnd how);
void PlaybackTypedKey(uint8_t ch);
void PlaybackFrameBegins();
void PlaybackFrameDone();
