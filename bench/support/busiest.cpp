// The busiest level's shared set-up for the benchmarks.
#include "support/busiest.h"

#include <cstdlib>
#include <filesystem>

#include "base/ini.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "gameplay/levelfiles.h"
#include "graphics/display.h"
#include "platform/app.h"
#include "shell/frameloop.h"
#include "shell/startup.h"
#include "sim/level_start.h"

namespace fs = std::filesystem;

std::string CopyBenchGame(const std::string& name) {
  // An empty variable counts as unset.
  const char* other = std::getenv("SKORVANE_BENCH_GAME");
  fs::path src(other && *other ? other : SKORVANE_BENCH_GAME_DIR);
  fs::path dst = fs::temp_directory_path() / name;
  // Leftovers of an earlier run go first, so that its changed config.ini or saved files can't
  // affect this one.
  fs::remove_all(dst);
  fs::create_directories(dst);
  for (const auto& e : fs::directory_iterator(src)) {
    std::string file = e.path().filename().string();
    if (file == "skorvane" || file == "skorvane-sim" || file == "skorvane.log" || file == "scores.ini" ||
        file == "Game.sav")
      continue;
    // Recursive, because the levels lie in a subfolder.
    fs::copy(e.path(), dst / file, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  return dst.string() + "/";
}

// Needs levelFiles filled, so the game must have started up before the call. The first of several
// equally busy levels wins, and an empty list gives 0.
int BusiestLevel(const std::string& folder) {
  int best = 0, bestCount = -1;
  for (size_t i = 0; i < levelFiles.size(); ++i) {
    std::string path = ResolvePath(folder + "Level/" + levelFiles[i]);
    IniFile ini;
    ini.Load(path);
    // Enemies are numbered from 0 without gaps: keys 0t, 1t and 3t count as two, since the missing
    // 2t ends the loop.
    int n = 0;
    while (ini.ReadInteger("Enemies", std::to_string(n) + "t", -1) != -1) ++n;
    if (n > bestCount) {
      bestCount = n;
      best = static_cast<int>(i);
    }
  }
  return best;
}

int StartBusiestLevel(benchmark::State& state, const std::string& folder, plat::Clock& clock,
                      plat::ScriptedInput& input) {
  // The last argument 0 keeps a driver the user has already set. This must come before AppInit,
  // when SDL picks its video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The clock and input belong to the caller and must outlive the game's use of them; the caller
  // resets both to null at the end.
  plat::SetClock(&clock);
  plat::SetInput(&input);
  // A fixed seed makes repeated runs start from the same random sequence.
  SeedRandom(1);
  fixedRandomSeed = true;
  programFolderOverride = folder;
  mouseSource = MouseSource::Fixed;
  displayKind = DisplayKind::OpenGL;
  std::string error;
  if (!plat::AppInit(error) || !plat::CreateMainWindow("bench", 1024, 768, true, error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return -1;
  }
  // The frame loop starts up on its first call; a variant after another one starts afresh.
  startupPending = true;
  GameOnIdle();
  if (startupEnd != StartupEnd::Normal) {
    state.SkipWithError(("start-up stopped: " + startupError).c_str());
    return -1;
  }
  // Only now, after the start-up frame, can the levels be counted.
  const int level = BusiestLevel(folder);
  if (!SimStartLevel(level, error)) {
    state.SkipWithError(error.c_str());
    return -1;
  }
  return level;
}
