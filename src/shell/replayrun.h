// The game showing a replay in its window (skorvane --replay FILE, or the file alone): the level
// at its recorded pace with the recorded options, steered as on the replay screen; Escape (or
// closing the window) ends the program, and nothing of the player's is written.
#pragma once
#include <string>

// The exit status: 0 after the replay, 2 for a file that can't be shown (with one German line on
// stderr and in the window), 1 when no window can be had.
int ShowReplay(const std::string& path);
