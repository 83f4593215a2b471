// The game's code page. Game strings are Windows-1252 bytes, one byte a character, as the data
// files, the log and the bitmap font see them; SDL and source literals speak UTF-8.
#pragma once
#include <string>

// UTF-8 to Windows-1252; characters outside the code page become '?'.
std::string W1252(const std::string& utf8);
// Windows-1252 to UTF-8 (for JSON output and window captions).
std::string Utf8From1252(const std::string& text);
