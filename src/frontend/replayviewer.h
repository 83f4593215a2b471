// Watching a replay in the window: the player's own settings put aside while it plays and given
// back after, the speed (half, normal, double, quadruple), pause and single frames, the line that
// says it is a replay, and the way back to where it was chosen (or out, from the command line).
#pragma once
#include <cstdint>
#include <string>

#include "replay/playback.h"

enum class ViewerFrom { CommandLine, ReplayScreen, ScoresScreen };

// The game paces a replay by the clock at the frames' recorded times; the harness's fixed clock
// runs one recorded frame per shown frame at normal speed (two at double, one every other at half).
extern bool viewerPaceByClock;
// Set while a recorded frame's events go through the window's handlers: those are the replay's
// own; every other key while a replay shows steers the viewer and never reaches the game.
extern bool deliveringReplayEvents;
// Why the replay last asked for could not start, for the replay screen (empty when none).
extern std::string replayNotice;

// The replay at path starts at the beginning of the next frame (never inside one: the level's
// first frame must be the recording's first).
void RequestReplay(const std::string& path, ViewerFrom from);
// Starts an already read replay at once (the command line's, before its first frame). Returns
// the problem, with why, leaving the player's state as it was.
ReplayProblem StartReplayNow(treplay&& r, ViewerFrom from, std::string& why);
// A file dropped onto the window: plays as if chosen on the replay screen (from the command line,
// it takes the place of the one showing). While a level or a name entry runs it is left alone.
void ReplayFileDropped(const std::string& path);

// The frame loop's calls, each shown frame: a requested replay begins; the player's input steers;
// how many recorded frames run now (0: the held picture is shown again).
void ViewerStartRequested();
bool ViewerShowing();
void ViewerSteer();
int ViewerFramesDue();
// Before a shown frame's scene ends: the level's picture is kept (or, after the level's last frame,
// the kept one stands in for the menu behind it), then the line and the pointer.
void ViewerDrawOverlay();
// A whole shown frame without a recorded one: the held picture, the line, the pointer.
void ViewerShowHeld();
// Gives the player's settings back and leaves the replay (the shutdown, or Escape).
void CloseViewer();
// From the command line: the player asked to leave (Escape, the button, or a replay that can't
// play); with the exit status.
bool ViewerWantsOut();
int ViewerExitStatus();

// The window's handlers: true when the viewer took the key.
bool ViewerTakesChar(uint8_t ch);
bool ViewerTakesKeyUp(int virtualKey);
void ViewerFocusChanged(bool focused);

// For the state dump: a replay shows and still has frames to run; its speed; paused by the player.
bool ViewerPlaying();
double ViewerSpeed();
bool ViewerPaused();
