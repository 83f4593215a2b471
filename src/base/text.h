// Text encoding. Game strings are Windows-1252 bytes, one byte a character, as the data files,
// the log and the bitmap font see them. Source literals are UTF-8: W1252 converts them.
#pragma once
#include <string>
#include <vector>

// UTF-8 to Windows-1252; characters outside the code page become '?'.
std::string W1252(const std::string& utf8);
// Windows-1252 to UTF-8 (for JSON output and window captions).
std::string Utf8From1252(const std::string& text);

// Lines of a text file as read: CRLF or LF, a last line without its end kept.
std::vector<std::string> SplitLines(const std::string& text);
