// scores.ini and Game.sav.
#include "shell/savefiles.h"

#include "base/atomicfile.h"
#include "base/errors.h"
#include "base/paths.h"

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

void DefaultHighscores() {
  for (int i = 0; i < 10; ++i) {
    highscores[i].score = i;
    highscores[i].name = "Tovarine";
  }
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
    if (pos + len + 4 > data.size())
      throw IoError("Lesefehler: " + ResolvePath(scorePath), IoError::Kind::PlayerFile);
    entry.name = UnscrambleName(data.substr(pos, len), ScoreKey());
    pos += len;
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<uint8_t>(data[pos + b])) << (8 * b);
    entry.score = static_cast<int32_t>(v);
    pos += 4;
  }
  for (int i = 0; i < 10; ++i) highscores[i] = table[i];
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
    std::string name = entry.name.size() > 255 ? entry.name.substr(0, 255) : entry.name;
    out += static_cast<char>(name.size());
    out += ScrambleName(name, ScoreKey());
    uint32_t v = static_cast<uint32_t>(entry.score);
    for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
  }
  if (!WriteFileAtomic(ResolvePath(folder + "scores.ini"), out, error))
    throw IoError("Schreibfehler: " + error, IoError::Kind::PlayerFolder);
}
