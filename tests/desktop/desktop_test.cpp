// The game on a real X server of its own (Xvfb) through SDL's x11 driver: the path a player's
// desktop takes, with the splash window, focus and a window manager's absence, which the
// offscreen driver of the other tests never sees.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/desktop_suite.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/sim_runner.h"
#include "support/xserver.h"

namespace fs = std::filesystem;

namespace {

class Desktop : public DesktopSuite {
 protected:
  // Runs the harness to completion; its exit status.
  static int RunHarness(const std::vector<std::string>& args, const std::vector<std::string>& env,
                        std::string& err) {
    std::vector<std::string> argv = {SKORVANE_SIM};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess sim;
    if (!sim.Start(argv, env)) return -1;
    if (!sim.Wait(300)) sim.Stop();
    err = sim.StderrText();
    return sim.ExitCode();
  }
};

// Level 0 after 12 frames: background, stars, ships and the HUD, drawn on the x11 driver (hidden
// window and a shown one) against the offscreen driver. Both run Mesa's rasteriser on the same
// commands, so the pictures must agree to within 2 of 255 per channel (the tolerance allows for
// rounding differences between the GLX and EGL paths; in practice they are equal).
TEST_F(Desktop, HarnessOnX11DrawsTheSameFrameAsOffscreen) {
  constexpr int kFrame = 12;
  const std::vector<std::string> common = {"--program-folder",    folder, "--level", "0", "--frames",
                                           std::to_string(kFrame)};
  auto shot = [&](const std::string& name) { return folder + name + ".png"; };
  std::vector<std::string> args = common;
  args.insert(args.end(), {"--screenshot", std::to_string(kFrame) + ":" + shot("offscreen")});
  std::string err;
  ASSERT_EQ(
      RunHarness(args, EnvironmentWith({}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}), err), 0)
      << err;
  Picture reference;
  ASSERT_TRUE(LoadPng(shot("offscreen"), reference));
  ASSERT_EQ(reference.width, 1024);
  ASSERT_GT(CountLit(reference, 0, 0, 1024, 768), 1024u * 768u / 4) << "the level fills the screen";

  struct Case {
    const char* name;
    std::vector<std::string> extra;
  } cases[] = {{"hidden", {}}, {"window", {"--window"}}};
  for (const Case& c : cases) {
    args = common;
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    args.insert(args.end(), {"--screenshot", std::to_string(kFrame) + ":" + shot(c.name)});
    ASSERT_EQ(RunHarness(args, server->Environment({"SDL_AUDIODRIVER=dummy"}), err), 0)
        << c.name << ": " << err;
    EXPECT_EQ(err.find("OpenGL-Kontext"), std::string::npos) << c.name << ": " << err;
    Picture x11;
    ASSERT_TRUE(LoadPng(shot(c.name), x11)) << c.name;
    const PictureDiff d = Compare(reference, x11);
    EXPECT_LE(d.maxChannel, 2) << c.name << ": " << d.pixelsDiffering << " pixels differ";
  }
}

// The real game binary, started as a player starts it: once its start-up is done, the window on
// the screen shows the game, not black, and the device never lost its context.
TEST_F(Desktop, GameShowsItsPictureAfterTheStartUp) {
  fs::copy_file(SKORVANE_GAME, folder + "skorvane");
  ChildProcess game;
  ASSERT_TRUE(game.Start({folder + "skorvane"}, server->Environment({"SDL_AUDIODRIVER=dummy"})));
  const std::string logPath = folder + "skorvane.log";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (ReadFile(logPath).find("wurde gestartet") == std::string::npos) {
    ASSERT_TRUE(game.Running()) << "the game ended: " << game.StderrText();
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no start-up within two minutes";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The window is centred: 1024 x 768 on the 1280 x 1024 screen. The intro fades in from black,
  // so look again while it does.
  const int x0 = (kScreenW - 1024) / 2, y0 = (kScreenH - 768) / 2;
  size_t lit = 0;
  Picture screen;
  for (int attempt = 0; attempt < 40 && lit < 1024u * 768u / 50; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    std::string why;
    ASSERT_TRUE(server->CaptureScreen(screen, why)) << why;
    lit = CountLit(screen, x0, y0, x0 + 1024, y0 + 768);
  }
  EXPECT_GE(lit, 1024u * 768u / 50) << "the game's window stays black";
  EXPECT_TRUE(game.Running()) << game.StderrText();
  game.Stop();
  EXPECT_EQ(ReadFile(logPath).find("OpenGL-Kontext"), std::string::npos) << ReadFile(logPath);
}

}  // namespace
