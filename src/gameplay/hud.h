// The head-up display of a running level (panels, boss bar, kill percentage, typed messages) and
// the end of a level: the mission outcome and the ships' fly-off.
#pragma once
#include <string>
#include <vector>

// Message state; LoadLevel empties the queue and the lines and zeroes msgLineAge, the timers and
// msgOffset carry over.
extern std::vector<std::string> messageQueue;  // texts waiting to be typed, oldest first
extern std::vector<std::string> messageLines;  // lines on screen, top first; the last is being typed
extern double msgTypeTimer;
extern double msgEraseTimer;
extern double msgLineAge;  // time the current top line has been on top
extern double msgOffset;   // slide after the top line went; shrinks back to 0

// The outcome of this level has been decided; cleared by LoadLevel.
extern bool outcomeDone;

void AddMessage(const std::string& text);
// A whole line at once, below those on screen and above the one being typed: for news while the
// game stands still.
void ShowMessageNow(const std::string& text);
// Types, draws and ages the message lines.
void DrawMessages();
void DrawHud();
// After the enemy pass: the outcome once past the level's length, then the fly-off. True in the
// frame in which the last ship has left the screen (the level run then finishes the level).
bool CheckLevelEnd();
