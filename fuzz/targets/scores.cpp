// scores.ini and Game.sav: any pair of files reads without harm; a file that ends early changes
// nothing; a table read and written again reads back the same and writes the bytes it was read from.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/errors.h"
#include "fuzz/fuzz_target.h"
#include "shell/savefiles.h"

FUZZ_TARGET(scores) {
  if (size < 1) return 0;
  const std::string folder = FuzzScratch() + "scores/";
  // The first byte: whether Game.sav (bit 0) and scores.ini (bit 1) exist, Game.sav's length (bits 2-3).
  const uint8_t layout = data[0];
  size_t savLength = std::min<size_t>((layout >> 2) & 3, size - 1);
  std::string sav(reinterpret_cast<const char*>(data + 1), savLength);
  std::string scores(reinterpret_cast<const char*>(data + 1 + savLength), size - 1 - savLength);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  if (layout & 1) FuzzWriteFile(folder + "Game.sav", sav);
  if (layout & 2) FuzzWriteFile(folder + "scores.ini", scores);

  DefaultHighscores();
  levelReached = 0;
  try {
    ReadSaveFiles(folder);
  } catch (const IoError&) {
    for (int i = 0; i < 10; ++i) FUZZ_CHECK(highscores[i].score == i && highscores[i].name == "Tovarine");
    return 0;
  }
  thighscore table[10];
  for (int i = 0; i < 10; ++i) table[i] = highscores[i];
  int32_t level = levelReached;
  WriteSaveFiles(folder);
  DefaultHighscores();
  levelReached = 0;
  ReadSaveFiles(folder);
  FUZZ_CHECK(levelReached == level);
  size_t used = 0;
  for (int i = 0; i < 10; ++i) {
    FUZZ_CHECK(highscores[i].score == table[i].score && highscores[i].name == table[i].name);
    used += 5 + table[i].name.size();
  }
  std::string written;
  std::FILE* f = std::fopen((folder + "scores.ini").c_str(), "rb");
  FUZZ_CHECK(f != nullptr);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) written.append(buf, n);
  std::fclose(f);
  if (layout & 2) FUZZ_CHECK(written == scores.substr(0, used));
  return 0;
}
