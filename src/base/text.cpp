// Splitting text files into lines.
#include "base/text.h"

// Cuts the text at each LF and drops one CR before it: "a\r\n\r\nb" gives "a", "" and "b". Empty
// text gives no lines, and a final LF adds none.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}
