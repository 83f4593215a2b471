// Start-up to the first frame as a player waits for it: the game starts up in a hidden window on
// the OpenGL device (offscreen unless SDL_VIDEODRIVER says otherwise), runs its first frame and
// waits for the rasteriser to finish it; then it prints the wall-clock time of that moment in
// seconds since the epoch and shuts down as the harness does. The caller takes the time just
// before it starts the process, so the figure holds loading the program and its libraries too,
// and leaves out the shutdown (bench/ratios.sh sets it against `floor data --stamp`).
//
//   first_frame_bench PROGRAM_FOLDER [--no-prefault]
//
// --no-prefault: the start-up's large-page reserve is touched by the start-up alone, not faulted in
// ahead of it (bench/ratios.sh sets the two side by side).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/largepages.h"
#include "shell/frameloop.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const bool noPrefault = argc == 3 && std::string(argv[2]) == "--no-prefault";
  if (argc != 2 && !noPrefault) {
    std::fprintf(stderr, "usage: first_frame_bench PROGRAM_FOLDER [--no-prefault]\n");
    return 2;
  }
  plat::SetLargePagePrefault(!noPrefault);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  plat::FixedClock clock;
  plat::SetClock(&clock);
  plat::ScriptedInput input;
  plat::SetInput(&input);
  programFolderOverride = argv[1];
  if (!programFolderOverride.empty() && programFolderOverride.back() != '/') programFolderOverride += '/';
  mouseSource = MouseSource::Fixed;
  displayKind = DisplayKind::OpenGL;
  std::string error;
  if (!plat::AppInit(error) || !plat::CreateMainWindow("bench", 640, 480, true, error)) {
    std::fprintf(stderr, "first_frame_bench: no window: %s\n", error.c_str());
    return 3;
  }
  // The start-up is the first idle call, the first frame the second.
  GameOnIdle();
  if (startupEnd != StartupEnd::Normal) {
    std::fprintf(stderr, "first_frame_bench: start-up stopped: %s\n", startupError.c_str());
    plat::AppQuit();
    return 3;
  }
  clock.Advance(1.0);
  GameOnIdle();
  std::vector<uint32_t> pixel;
  if (renderDevice) renderDevice->ReadPixels(0, 0, 1, 1, pixel);
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::printf("%.6f\n", now);
  std::fflush(stdout);
  Shutdown();
  plat::AppQuit();
  plat::SetInput(nullptr);
  plat::SetClock(nullptr);
  return 0;
}
