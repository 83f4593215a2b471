// A program folder for level tests: the generated game folder with the test's own catalogue,
// level files and enemy files, run through skorvane-sim with --level.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "support/json.h"
#include "support/sim_runner.h"

class LevelFixture {
 public:
  explicit LevelFixture(const std::string& name);

  const std::string& dir() const { return dir_; }
  // Level\levels.txt naming these files (preview 0 each).
  void Catalogue(const std::vector<std::string>& files);
  void LevelFile(const std::string& file, const std::string& text);
  void EnemyFile(const std::string& file, const std::string& text);

  // Runs level k for the last of frames and returns the state after each of them.
  std::map<int, Json> Run(int k, const std::vector<int>& frames, const std::vector<std::string>& extra = {});
  SimResult last;

 private:
  std::string dir_;
};

// INI text from lines: "[Gen]", "Str=3", ... joined with CRLF.
std::string Ini(const std::vector<std::string>& lines);
