// A level file with its enemy files, run as the game runs it: the game starts once (recording
// device, silent audio, fixed clock), then every input is loaded as a level and runs 30 frames.
// Input: the level file, then for each enemy file a NUL byte, its name, a line break, its text.
#include <filesystem>
#include <regex>

#include "audio/audio.h"
#include "base/numeric.h"
#include "fuzz/fuzz_target.h"
#include "gameplay/game.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "shell/frameloop.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

plat::FixedClock fixedClock;
plat::ScriptedInput scriptedInput;
std::string programDir;
std::vector<std::string> enemyFilesWritten;

void StartGame() {
  const fs::path game(SKORVANE_GAME_DIR);
  programDir = FuzzScratch() + "level/";
  fs::create_directories(programDir);
  // The input's files go into Level and Enm, so those are copies; the rest is the game's own.
  for (const char* sub : {"Data", "Gfx", "Music"}) fs::create_directory_symlink(game / sub, programDir + sub);
  for (const char* sub : {"Level", "Enm"})
    fs::copy(game / sub, programDir + sub, fs::copy_options::recursive);
  fs::copy_file(game / "config.ini", programDir + "config.ini");
  programFolderOverride = programDir;
  displayKind = DisplayKind::Recording;
  fixedRandomSeed = true;
  SeedRandom(1);
  plat::SetClock(&fixedClock);
  plat::SetInput(&scriptedInput);
  mouseSource = MouseSource::Fixed;
  UseAudioDevice(plat::CreateSilentAudioDevice());
  showMessageHook = [](const std::string&, const std::string&) {};
  GameOnIdle();
  FUZZ_CHECK(startupEnd == StartupEnd::Normal);
}

// Puts back the game's own enemy files the last input replaced, and removes its others.
void RestoreEnemyFiles() {
  const fs::path game(SKORVANE_GAME_DIR);
  for (const std::string& name : enemyFilesWritten) {
    std::error_code ec;
    fs::remove(programDir + "Enm/" + name, ec);
    if (fs::exists(game / "Enm" / name)) fs::copy_file(game / "Enm" / name, programDir + "Enm/" + name);
  }
  enemyFilesWritten.clear();
}

}  // namespace

FUZZ_TARGET(level) {
  static const bool started = (StartGame(), true);
  (void)started;
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t end = input.find('\0');
  FuzzWriteFile(programDir + "Level/fuzz.lvl", input.substr(0, end));
  static const std::regex plainName("[A-Za-z0-9_.-]{1,40}");
  while (end != std::string::npos) {
    size_t start = end + 1;
    end = input.find('\0', start);
    std::string part = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t nl = part.find('\n');
    std::string name = part.substr(0, nl);
    if (nl == std::string::npos || !std::regex_match(name, plainName) || name == "." || name == "..")
      continue;
    FuzzWriteFile(programDir + "Enm/" + name, part.substr(nl + 1));
    enemyFilesWritten.push_back(name);
  }

  levelFiles = {"fuzz.lvl"};
  levelPreviews = {0};
  levelIndex = 0;
  SeedRandom(1);
  ResetScores();
  LoadLevel();
  StartLevel();
  for (int frame = 0; frame < 30; ++frame) {
    fixedClock.Advance(1.0);
    GameOnIdle();
  }
  RestoreEnemyFiles();
  return 0;
}
