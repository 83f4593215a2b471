// scores.ini and Game.sav.
#include "shell/savefiles.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "base/atomicfile.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "replay/replay_file.h"
#include "replay/replaylist.h"

#ifndef SKORVANE_SCORE_KEY
#define SKORVANE_SCORE_KEY "Kalvendrith!"
#endif

const std::string& ScoreKey() {
  static const std::string key = [] {
    std::string k = SKORVANE_SCORE_KEY;
    k.resize(12, ' ');
    return k;
  }();
  return key;
}

std::string ScrambleName(const std::string& name, const std::string& key) {
  std::string out = name;
  if (key.empty()) return out;
  for (size_t i = 0; i < name.size(); ++i) {
    out[i] = static_cast<char>(static_cast<uint8_t>(name[i]) - static_cast<uint8_t>(key[i % key.size()]));
  }
  return out;
}

std::string UnscrambleName(const std::string& text, const std::string& key) {
  std::string out = text;
  if (key.empty()) return out;
  for (size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<char>(static_cast<uint8_t>(text[i]) + static_cast<uint8_t>(key[i % key.size()]));
  }
  return out;
}

namespace {
// A score made below full speed keeps its speed in the name field, after a byte no typed name can
// hold: the file's layout stays as it is, and a table from before reads as made at full speed.
constexpr char kSpeedMark = '\x1F';

std::string StoredName(const thighscore& entry) {
  if (entry.speed >= 100 || entry.speed < 1) return entry.name;
  return entry.name + kSpeedMark + std::to_string(entry.speed);
}

void SplitStoredName(const std::string& stored, thighscore& entry) {
  entry.name = stored;
  entry.speed = 100;
  const size_t mark = stored.find(kSpeedMark);
  if (mark == std::string::npos) return;
  entry.name = stored.substr(0, mark);
  const std::string digits = stored.substr(mark + 1);
  int32_t speed = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || speed > 100) return;
    speed = speed * 10 + (c - '0');
  }
  if (!digits.empty() && speed >= 1 && speed < 100) entry.speed = speed;
}
}  // namespace

void DefaultHighscores() {
  for (int i = 0; i < 10; ++i) {
    highscores[i].score = i;
    highscores[i].name = "Tovarine";
    highscores[i].speed = 100;
    highscoreReplays[i] = thighscorereplay{};
  }
}

namespace {

// The links' file is ours but lies in the player's folder: it is read with a cap like any other.
constexpr size_t kLinksMaxBytes = 64 * 1024;

uint64_t NameDigest(const std::string& name) {
  tdigest d;
  d.Text(name);
  return d.value;
}

void ReadHighscoreReplays(const std::string& folder) {
  for (thighscorereplay& h : highscoreReplays) h = thighscorereplay{};
  const std::string path = folder + kHighscoreReplaysFile;
  std::string text;
  if (!FileExists(path) || !ReadWholeFile(path, text)) return;
  if (text.size() > kLinksMaxBytes) {
    LogWrite("Zu gross, nicht gelesen: " + path);
    return;
  }
  DecodeHighscoreReplays(text);
}

}  // namespace

std::string EncodeHighscoreReplays() {
  std::string out = "# entry score player name-digest replay (entry 0 the lowest of scores.ini)\n";
  for (int i = 0; i < 10; ++i) {
    const thighscorereplay& h = highscoreReplays[i];
    if (h.file.empty()) continue;
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(NameDigest(highscores[i].name)));
    char head[64];
    std::snprintf(head, sizeof head, "%d %d %d %s ", i, static_cast<int>(highscores[i].score),
                  static_cast<int>(h.player), digest);
    out += head;
    out += h.file;
    out += '\n';
  }
  return out;
}

void DecodeHighscoreReplays(const std::string& text) {
  for (thighscorereplay& h : highscoreReplays) h = thighscorereplay{};
  std::istringstream in(text);
  std::string line;
  int dropped = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    long long entry = -1, score = 0, player = -1;
    std::string digest, file, rest;
    if (!(ls >> entry >> score >> player >> digest >> file) || (ls >> rest) || entry < 0 || entry > 9 ||
        player < 0 || player > 1 || !IsReplayFileName(file)) {
      ++dropped;
      continue;
    }
    char mine[17];
    const thighscore& h = highscores[entry];
    std::snprintf(mine, sizeof mine, "%016llx", static_cast<unsigned long long>(NameDigest(h.name)));
    // The entry moved on (another score or name there now): its replay is no longer its run.
    if (score != h.score || digest != mine) {
      ++dropped;
      continue;
    }
    highscoreReplays[entry] = {file, static_cast<int32_t>(player)};
  }
  if (dropped > 0)
    LogWrite(std::string(kHighscoreReplaysFile) + ": " + std::to_string(dropped) + " Zeile(n) verworfen");
}

void ReadSaveFiles(const std::string& folder) {
  std::string data;
  std::string savPath = folder + "Game.sav";
  if (FileExists(savPath)) {
    if (!ReadWholeFile(savPath, data) || data.empty())
      throw IoError("Lesefehler: " + ResolvePath(savPath), IoError::Kind::PlayerFile);
    levelReached = (levelReached & ~0xFF) | static_cast<uint8_t>(data[0]);
  }
  std::string scorePath = folder + "scores.ini";
  if (!FileExists(scorePath)) {
    DefaultHighscores();
    return;
  }
  if (!ReadWholeFile(scorePath, data))
    throw IoError("Lesefehler: " + ResolvePath(scorePath), IoError::Kind::PlayerFile);
  thighscore table[10];
  size_t pos = 0;
  for (thighscore& entry : table) {
    if (pos + 1 > data.size())
      throw IoError("Lesefehler: " + ResolvePath(scorePath), IoError::Kind::PlayerFile);
    size_t len = static_cast<uint8_t>(data[pos++]);
    if (pos + len + 4 > data.size()) throw IoError("Lesefehler: " + ResolvePath(scorePath), IoError::Kind::PlayerFile);
    SplitStoredName(UnscrambleName(data.substr(pos, len), ScoreKey()), entry);
    pos += len;
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<uint8_t>(data[pos + b])) << (8 * b);
    entry.score = static_cast<int32_t>(v);
    pos += 4;
  }
  for (int i = 0; i < 10; ++i) highscores[i] = table[i];
  ReadHighscoreReplays(folder);
}

void WriteSaveFiles(const std::string& folder) {
  // Each file is replaced whole (temporary file, flush, rename): a crash leaves the old or the
  // new table, never a torn or empty one that the next start would refuse.
  std::string error;
  std::string savPath = ResolvePath(folder + "Game.sav");
  if (!WriteFileAtomic(savPath, std::string(1, static_cast<char>(levelReached & 0xFF)), error))
    throw IoError("Schreibfehler: " + error, IoError::Kind::PlayerFolder);
  std::string out;
  for (const thighscore& entry : highscores) {
    // Names are capped at 255 bytes: the length byte holds no more.
    const std::string stored = StoredName(entry);
    std::string name = stored.size() > 255 ? stored.substr(0, 255) : stored;
    out += static_cast<char>(name.size());
    out += ScrambleName(name, ScoreKey());
    uint32_t v = static_cast<uint32_t>(entry.score);
    for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
  }
  if (!WriteFileAtomic(ResolvePath(folder + "scores.ini"), out, error))
    throw IoError("Schreibfehler: " + error, IoError::Kind::PlayerFolder);
  // The links only add to the table: a failure costs a log line, never the scores. Without a link
  // there is no file (a player who never set a score gets none); one left from before goes, so
  // no old link can stand again when an entry happens to match it later.
  const std::string linksPath = ResolvePath(folder + kHighscoreReplaysFile);
  bool anyLink = false;
  for (const thighscorereplay& h : highscoreReplays) anyLink = anyLink || !h.file.empty();
  if (anyLink) {
    if (!WriteFileAtomic(linksPath, EncodeHighscoreReplays(), error)) LogWrite("Schreibfehler: " + error);
  } else {
    std::error_code ec;
    // remove() takes a link itself, never what it points to.
    if (!std::filesystem::remove(linksPath, ec) && ec)
      LogWrite("Loeschfehler: " + linksPath + ": " + ec.message());
  }
}
