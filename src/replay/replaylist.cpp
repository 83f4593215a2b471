// Listing and deleting the player's replays.
#include "replay/replaylist.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>

#include "world/scores.h"

namespace fs = std::filesystem;

namespace {

// What the last scan learned from one replay file. The entry stands as long as the file's size and
// write time both still match; a change in either makes the next scan read it again.
struct tcached {
  uintmax_t size = 0;
  fs::file_time_type written;
  treplayentry entry;
};
// Each scan replaces the whole map, so it holds just the files which the latest scan listed.
std::map<std::string, tcached> cache;  // by folder + name

int64_t FileSeconds(fs::file_time_type t) {
  // The file clock's epoch isn't the system clock's, so the distance from now is carried over: a
  // file written 60 seconds ago becomes the system time less 60 seconds.
  const auto sys = std::chrono::time_point_cast<std::chrono::seconds>(t - fs::file_time_type::clock::now() +
                                                                      std::chrono::system_clock::now());
  return static_cast<int64_t>(sys.time_since_epoch().count());
}

// The folder is joined to the name as it stands, so it must end in a slash. A file that can't be
// loaded still gives an entry, with its problem, the file's time and defaults for the rest.
treplayentry ReadEntry(const std::string& folder, const std::string& name, int64_t fileTime) {
  treplayentry e;
  e.file = name;
  treplay r;
  std::string why;
  e.problem = LoadReplayFile(folder + name, r, why);
  e.readable = e.problem == ReplayProblem::None;
  e.time = fileTime;
  if (!e.readable) return e;
  e.level = r.levelIndex;
  e.score = r.score;
  // lastPlayer is an index: 0 makes one empty name, 1 makes two. The scan fills them in later.
  e.names.assign(static_cast<size_t>(r.lastPlayer) + 1, "");
  e.time = r.recordedAt;
  e.frames = static_cast<int64_t>(r.frames.size());
  // Frame times count 30 to the second, so a frame of 0.5 adds 1/60 s.
  for (const treplayframe& f : r.frames) e.seconds += f.frameTime / 30.0;
  e.language = r.language.empty() ? "de" : r.language;
  return e;
}

}  // namespace

std::string ReplayDate(int64_t time) {
  std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::vector<treplayentry> ScanReplayFolder(const std::string& folder) {
  struct tfound {
    std::string name;
    uintmax_t size;
    fs::file_time_type written;
  };
  std::vector<tfound> found;
  std::error_code ec;
  // A folder that can't be opened gives an empty list; an error on the way ends the loop and keeps
  // what was found.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The extension has 10 characters, so a name needs at least one more before it.
    if (name.size() <= 10 || name[0] == '.' || name.compare(name.size() - 10, 10, ".skvreplay") != 0)
      continue;
    // A link counts when it leads to a file: a folder, a pipe or a device is never opened.
    std::error_code e2;
    const fs::file_status st = fs::status(it->path(), e2);
    if (e2 || !fs::is_regular_file(st)) continue;
    const uintmax_t size = fs::file_size(it->path(), e2);
    const fs::file_time_type written = fs::last_write_time(it->path(), e2);
    if (e2) continue;
    found.push_back({name, size, written});
  }
  // Past the cap, the files written last are the ones looked at.
  if (found.size() > kReplayListMax) {
    // Only the first kReplayListMax places get sorted; the rest stay in no set order and are cut
    // off.
    std::partial_sort(found.begin(), found.begin() + kReplayListMax, found.end(),
                      [](const tfound& a, const tfound& b) { return a.written > b.written; });
    found.resize(kReplayListMax);
  }
  std::vector<treplayentry> out;
  std::map<std::string, tcached> seen;
  for (const tfound& f : found) {
    const std::string key = folder + f.name;
    auto c = cache.find(key);
    if (c == cache.end() || c->second.size != f.size || c->second.written != f.written) {
      tcached fresh{f.size, f.written, ReadEntry(folder, f.name, FileSeconds(f.written))};
      seen[key] = fresh;
    } else {
      seen[key] = c->second;
    }
    out.push_back(seen[key].entry);
  }
  // The entries in out are copies, so names and dates set below never reach the cache.
  cache = std::move(seen);
  // The names come from the highscore table as it stands now, not from the cache.
  for (treplayentry& e : out) {
    if (!e.readable) continue;
    for (int i = 0; i < 10; ++i) {
      const thighscorereplay& h = highscoreReplays[i];
      if (h.file == e.file && h.player >= 0 && static_cast<size_t>(h.player) < e.names.size())
        e.names[static_cast<size_t>(h.player)] = highscores[i].name;
    }
  }
  // Equal times fall back to the name, which is unique in a folder, so the order is the same on
  // each scan.
  std::sort(out.begin(), out.end(), [](const treplayentry& a, const treplayentry& b) {
    return a.time != b.time ? a.time > b.time : a.file > b.file;
  });
  for (treplayentry& e : out) e.date = ReplayDate(e.time);
  return out;
}

bool DeleteReplayFile(const std::string& folder, const std::string& name, std::string& why) {
  // A slash could lead out of the folder, the dot rule also stops "..", and a zero byte would cut
  // the path short at the system call.
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    why = "not a file name of the folder";
    return false;
  }
  const fs::path path = fs::path(folder) / name;
  std::error_code ec;
  // symlink_status: the entry itself. A link is removed as a link; its target stays.
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !(fs::is_regular_file(st) || fs::is_symlink(st))) {
    why = ec ? ec.message() : "not a file";
    return false;
  }
  // remove() also returns false without an error when the entry is already gone, hence the fixed
  // text.
  if (!fs::remove(path, ec) || ec) {
    why = ec ? ec.message() : "not removed";
    return false;
  }
  // The key must be built just as the scan builds it. The highscores keep their scores and lose
  // only the link, in memory until WriteSaveFiles runs.
  cache.erase(folder + name);
  for (thighscorereplay& h : highscoreReplays)
    if (h.file == name) h = thighscorereplay{};
  return true;
}

bool IsReplayFileName(const std::string& name) {
  if (name.size() < 11 || name.size() > 200 || name[0] == '.') return false;
  if (name.compare(name.size() - 10, 10, ".skvreplay") != 0) return false;
  for (char c : name) {
    // Spaces must stay out: DecodeHighscoreReplays splits its lines at white space and would drop
    // a link whose name has one.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}
