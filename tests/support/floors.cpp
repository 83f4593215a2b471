// Reading the floor table and the include lines of src/.
#include "support/floors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r`");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r`");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + sep.size())
    parts.push_back(s.substr(start, at - start));
  parts.push_back(s.substr(start));
  return parts;
}

std::string FolderName(std::string s) {
  s = Trim(s);
  if (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

// The quoted path of an #include "..." line, or empty.
std::string QuotedInclude(const std::string& line) {
  std::string t = Trim(line);
  if (t.rfind("#", 0) != 0) return "";
  t = Trim(t.substr(1));
  if (t.rfind("include", 0) != 0) return "";
  t = Trim(t.substr(7));
  if (t.size() < 2 || t[0] != '"') return "";
  size_t end = t.find('"', 1);
  return end == std::string::npos ? "" : t.substr(1, end - 1);
}
}  // namespace

tfloors ReadFloors(const std::string& readmePath) {
  std::ifstream in(readmePath);
  tfloors floors;
  for (std::string line; std::getline(in, line);) {
    std::string t = Trim(line);
    if (t.rfind("floors:", 0) != 0) continue;
    std::vector<std::string> levels = Split(t.substr(7), "→");
    for (size_t k = 0; k < levels.size(); ++k)
      for (const std::string& folder : Split(levels[k], ","))
        if (!FolderName(folder).empty()) floors[FolderName(folder)] = static_cast<int>(k);
    break;
  }
  return floors;
}

std::vector<tfloorbreach> FindFloorBreaches(const std::string& srcDir, const tfloors& floors) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(srcDir)) {
    std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  std::vector<tfloorbreach> breaches;
  for (const fs::path& path : files) {
    const std::string rel = fs::relative(path, srcDir).generic_string();
    const size_t slash = rel.find('/');
    int own = 0;
    std::string ownFolder = "src";
    if (slash != std::string::npos) {
      ownFolder = rel.substr(0, slash);
      auto it = floors.find(ownFolder);
      if (it == floors.end()) {
        breaches.push_back(
            {rel, 0, "", "src/" + rel + ": src/" + ownFolder + "/ is on no floor of the table"});
        continue;
      }
      own = it->second;
    }
    std::ifstream in(path);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      const std::string included = QuotedInclude(line);
      const size_t cut = included.find('/');
      if (cut == std::string::npos) continue;
      auto it = floors.find(included.substr(0, cut));
      if (it == floors.end() || it->second >= own) continue;
      std::ostringstream text;
      text << "src/" << rel << ":" << lineNo << " includes " << included << ": " << ownFolder << "/ (floor "
           << own << ") reaches up into " << it->first << "/ (floor " << it->second << ")";
      breaches.push_back({rel, lineNo, included, text.str()});
    }
  }
  return breaches;
}
