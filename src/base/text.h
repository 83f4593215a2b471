// Text: the game's Windows-1252 strings (converted from UTF-8 source literals with W1252) and
// the lines of its text files.
#pragma once
#include <string>
#include <vector>

#include "platform/codepage.h"

// Lines of a text file as read: CRLF or LF, a last line without its end kept.
std::vector<std::string> SplitLines(const std::string& text);
