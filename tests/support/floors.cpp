// Reading the floor table and the include lines of src/.
#include "support/floors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <queue>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Backticks count as blanks here, so a Markdown code span such as "`sim/`" loses its quotes; '\r'
// is cut so that lines with CRLF endings compare like the rest.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r`");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r`");
  return s.substr(a, b - a + 1);
}

// Empty parts are kept: "a,,b" split at "," gives "a", "" and "b", and a string without sep comes
// back whole as one part. sep must not be empty, or find would match at start forever.
std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + sep.size())
    parts.push_back(s.substr(start, at - start));
  parts.push_back(s.substr(start));
  return parts;
}

// Trimming comes first so that the slash is the last character: " `sim/` " becomes "sim/" and then
// "sim". One trailing slash is removed, not several.
std::string FolderName(std::string s) {
  s = Trim(s);
  if (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

// The quoted path of an #include "..." line, or empty.
std::string QuotedInclude(const std::string& line) {
  std::string t = Trim(line);
  if (t.rfind("#", 0) != 0) return "";
  // Trimming again after the '#' and after the word lets "#  include   "a/b.h"" through as well.
  t = Trim(t.substr(1));
  if (t.rfind("include", 0) != 0) return "";
  t = Trim(t.substr(7));
  // An angle-bracket include fails on its first character here, so it reads as no quoted include.
  if (t.size() < 2 || t[0] != '"') return "";
  size_t end = t.find('"', 1);
  return end == std::string::npos ? "" : t.substr(1, end - 1);
}

// The .h and .cpp files under srcDir, in a fixed order.
std::vector<fs::path> SourceFiles(const std::string& srcDir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(srcDir)) {
    std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes the findings come out in the same
  // order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

// "gameplay/game.cpp" -> "gameplay/game".
std::string UnitOf(const std::string& rel) {
  const size_t dot = rel.rfind('.');
  const size_t slash = rel.rfind('/');
  // A dot before the last slash belongs to a folder name, so "a.b/c" has no extension and stays
  // whole.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return rel;
  return rel.substr(0, dot);
}

// The floor of a path relative to src/ ("effects/shots.h"; a file directly in src/ stands on the
// top floor); -1 when its folder is on no floor.
int FloorOf(const std::string& rel, const tfloors& floors) {
  const size_t slash = rel.find('/');
  if (slash == std::string::npos) return 0;
  // Just the first folder counts: "effects/sub/x.h" is looked up as "effects".
  auto it = floors.find(rel.substr(0, slash));
  return it == floors.end() ? -1 : it->second;
}
}  // namespace

tfloors ReadFloors(const std::string& readmePath) {
  std::ifstream in(readmePath);
  tfloors floors;
  for (std::string line; std::getline(in, line);) {
    std::string t = Trim(line);
    if (t.rfind("floors:", 0) != 0) continue;
    // The arrow is several bytes long in UTF-8, which is why Split takes a string as separator.
    // "floors: sim/ → shell/ → graphics/, audio/" gives sim 0, shell 1, and both graphics and
    // audio 2.
    std::vector<std::string> levels = Split(t.substr(7), "→");
    for (size_t k = 0; k < levels.size(); ++k)
      for (const std::string& folder : Split(levels[k], ","))
        if (!FolderName(folder).empty()) floors[FolderName(folder)] = static_cast<int>(k);
    // The first matching line is the table; later ones are not read.
    break;
  }
  return floors;
}

std::vector<tfloorbreach> FindFloorBreaches(const std::string& srcDir, const tfloors& floors) {
  const std::vector<fs::path> files = SourceFiles(srcDir);
  std::vector<tfloorbreach> breaches;
  for (const fs::path& path : files) {
    const std::string rel = fs::relative(path, srcDir).generic_string();
    const size_t slash = rel.find('/');
    // A file directly in src/ keeps floor 0. No floor number is smaller, so it can't breach.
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
      // Numbers grow downwards, so a smaller one lies higher. From floor 2, an include of floor 1
      // is a breach, while floors 2 and 3 pass.
      if (it == floors.end() || it->second >= own) continue;
      std::ostringstream text;
      text << "src/" << rel << ":" << lineNo << " includes " << included << ": " << ownFolder << "/ (floor "
           << own << ") reaches up into " << it->first << "/ (floor " << it->second << ")";
      breaches.push_back({rel, lineNo, included, text.str()});
    }
  }
  return breaches;
}

// Works in three steps: build a graph of the includes within each floor, find the groups of units
// that reach each other, then search each group breadth first for one short circle to report.
std::vector<tunitcircle> FindUnitCircles(const std::string& srcDir, const tfloors& floors) {
  // Unit -> the units of its floor whose headers it includes, each with the first line that does.
  std::map<std::string, std::map<std::string, std::string>> edges;
  std::map<std::string, int> floorOf;
  for (const fs::path& path : SourceFiles(srcDir)) {
    const std::string rel = fs::relative(path, srcDir).generic_string();
    const int own = FloorOf(rel, floors);
    if (own < 0) continue;
    const std::string unit = UnitOf(rel);
    floorOf[unit] = own;
    // Creates the node even when the unit includes nothing. x.h and x.cpp share one node, so the
    // includes of both are merged.
    edges[unit];
    std::ifstream in(path);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      const std::string included = QuotedInclude(line);
      // The slash test has to come first: FloorOf gives 0 for a name without a folder, which would
      // pass for a unit of the top floor.
      if (included.find('/') == std::string::npos || FloorOf(included, floors) != own) continue;
      const std::string target = UnitOf(included);
      // x.cpp including its own x.h is no circle.
      if (target == unit) continue;
      floorOf[target] = own;
      edges[target];
      // emplace keeps the place found first. Files are read in sorted order, so x.cpp is named
      // before x.h when both include the target.
      edges[unit].emplace(target, rel + ":" + std::to_string(lineNo));
    }
  }

  // Tarjan's strongly connected components: a component of two or more units holds a circle.
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::set<std::string>> groups;
  int next = 0;
  // low[u] is the smallest index known to be reachable from u among units still on the stack. The
  // lambda calls itself, so it needs the named std::function.
  std::function<void(const std::string&)> visit = [&](const std::string& u) {
    index[u] = low[u] = next++;
    stack.push_back(u);
    onStack.insert(u);
    for (const auto& [v, where] : edges[u]) {
      if (!index.count(v)) {
        visit(v);
        low[u] = std::min(low[u], low[v]);
      } else if (onStack.count(v)) {
        // A unit already off the stack belongs to a finished group; taking its index would wrongly
        // tie u to that group.
        low[u] = std::min(low[u], index[v]);
      }
    }
    // Only a unit that reaches nothing older than itself closes a group; the units above it on the
    // stack, and u itself, are its members.
    if (low[u] != index[u]) return;
    std::set<std::string> group;
    std::string v;
    do {
      v = stack.back();
      stack.pop_back();
      onStack.erase(v);
      group.insert(v);
    } while (v != u);
    // A group of one holds no circle, since includes of a unit's own header were left out of the
    // graph.
    if (group.size() > 1) groups.push_back(group);
  };
  for (const auto& [u, out] : edges) {
    if (!index.count(u)) visit(u);
  }

  std::vector<tunitcircle> circles;
  for (const std::set<std::string>& group : groups) {
    // The shortest way from the first unit back to it, inside the group.
    const std::string& first = *group.begin();
    // Maps each unit to the one it was reached from. The first unit is not entered at the start,
    // so the search can arrive at it again, and that arrival closes the circle.
    std::map<std::string, std::string> cameFrom;
    std::queue<std::string> todo;
    todo.push(first);
    bool closed = false;
    while (!todo.empty() && !closed) {
      const std::string u = todo.front();
      todo.pop();
      for (const auto& [v, where] : edges[u]) {
        if (!group.count(v) || cameFrom.count(v)) continue;
        cameFrom[v] = u;
        if (v == first) {
          closed = true;
          break;
        }
        todo.push(v);
      }
    }
    tunitcircle c;
    // Follows the chain backwards from the closing step. For a -> b -> c -> a, cameFrom holds b:a,
    // c:b and a:c, so the walk collects c, b, then a, and the reversal gives a, b, c.
    for (std::string u = cameFrom[first]; u != first; u = cameFrom[u]) c.units.push_back(u);
    c.units.push_back(first);
    std::reverse(c.units.begin(), c.units.end());
    std::ostringstream text;
    text << "circle of units on floor " << floorOf[first] << ": " << first;
    for (size_t k = 0; k < c.units.size(); ++k) {
      // The modulo makes the last unit point back to the first.
      const std::string& to = c.units[(k + 1) % c.units.size()];
      text << " -> " << to << " (" << edges[c.units[k]][to] << ")";
    }
    c.text = text.str();
    circles.push_back(c);
  }
  // Groups are found in search order; sorting by units gives a stable report.
  std::sort(circles.begin(), circles.end(),
            [](const tunitcircle& a, const tunitcircle& b) { return a.units < b.units; });
  return circles;
}
