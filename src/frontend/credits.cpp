// Credits and end text.
#include "frontend/credits.h"

#include "base/errors.h"
#include "base/paths.h"
#include "base/text.h"

std::vector<std::string> creditsLines;
std::vector<std::string> endLines;

namespace {
std::vector<std::string> ReadLines(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text)) throw IoError("Datei nicht gefunden: " + ResolvePath(path));
  return SplitLines(text);
}
}  // namespace

void ReadCreditsAndEndText() {
  creditsLines = ReadLines(dataFolder + "Data/cred.crd");
  endLines = ReadLines(dataFolder + "Data/end.end");
}
