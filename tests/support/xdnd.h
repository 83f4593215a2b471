// A file dropped onto a window the way a file manager drops it: the XDND protocol's source side
// (enter, position, drop, the selection as text/uri-list, finished), on an X display.
#pragma once
#include <string>

// Drops path (an absolute file name) at (x, y) of the screen onto window. False with the reason
// when the window takes no drops, refuses this one or does not finish it within the time.
bool DropFileOnto(const std::string& display, unsigned long window, int x, int y, const std::string& path,
                  std::string& why);
