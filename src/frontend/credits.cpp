// Credits and end text.
#include "frontend/credits.h"

#include "shell/errors.h"
#include "shell/paths.h"

std::vector<std::string> creditsLines;
std::vector<std::string> endLines;

namespace {
std::vector<std::string> ReadLines(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text)) throw IoError("Datei nicht gefunden: " + ResolvePath(path));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}
}  // namespace

void ReadCreditsAndEndText() {
  creditsLines = ReadLines(dataFolder + "Data/cred.crd");
  endLines = ReadLines(dataFolder + "Data/end.end");
}
