// The game on a Wayland compositor of its own (sway, headless) through SDL's native wayland
// driver: the frame drawn there is the offscreen one, the real game shows its intro and a level,
// a resized window shows the whole picture, Alt+Enter fills the output and gives the window back,
// and a stop signal ends it through its shutdown. Skipped where sway is not installed.
#include "support/wayland.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "base/ini.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/sim_runner.h"
#include "support/temp_folders.h"
#include "support/xserver.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOutputW = 1280, kOutputH = 1024;
// The floating 1024 x 768 window lies centred on the output.
constexpr int kX0 = (kOutputW - 1024) / 2, kY0 = (kOutputH - 768) / 2;

class Wayland : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (access("/usr/bin/sway", X_OK) != 0) {
      serverError = "sway is not installed (scripts/deps.sh installs it)";
      return;
    }
    server = std::make_unique<SwayServer>();
    if (!server->Start(kOutputW, kOutputH, serverError)) server.reset();
  }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    if (access("/usr/bin/sway", X_OK) != 0) GTEST_SKIP() << serverError;
    ASSERT_TRUE(server) << serverError;
    folder = MakeTempFolder("wayland");
    CopyGameFolder(folder);
    fs::copy_file(SKORVANE_GAME, folder + "skorvane");
  }
  void TearDown() override {
    if (game) game->Stop();
    game.reset();
    if (server) server->UnplugKeyboard();
    if (!folder.empty()) fs::remove_all(folder);
  }

  // config.ini as the test wants it: a first run shows the intro, a later one may skip it.
  void Configure(int run, int windowed) {
    IniFile ini;
    ini.Load(folder + "config.ini");
    ini.WriteInteger("Gen", "Run", run);
    ini.WriteInteger("Graphics", "windowed", windowed);
    ini.WriteInteger("Graphics", "resX", 1024);
    ini.WriteInteger("Graphics", "resY", 768);
    ASSERT_TRUE(ini.Save(folder + "config.ini"));
  }

  void StartGame(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {}) {
    fs::remove(folder + "skorvane.log");
    game = std::make_unique<ChildProcess>();
    std::vector<std::string> argv = {folder + "skorvane"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> vars = {"SDL_AUDIODRIVER=dummy"};
    vars.insert(vars.end(), env.begin(), env.end());
    ASSERT_TRUE(game->Start(argv, server->Environment(vars)));
    std::string why;
    ASSERT_TRUE(WaitForStartUp(*game, folder, why)) << why;
  }

  // Ends the game with SIGTERM: through its shutdown, in time.
  void StopGame() {
    ASSERT_TRUE(game->Running()) << game->StderrText();
    const auto begin = Clock::now();
    game->Stop();
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(5)) << "SIGTERM took this long";
    EXPECT_EQ(game->ExitCode(), 0) << "a stop signal ends the game through its shutdown\n"
                                   << game->StderrText();
    EXPECT_EQ(game->StderrText().find("OpenGL-Kontext"), std::string::npos) << game->StderrText();
    game.reset();
  }

  void Type(const std::vector<std::string>& args) {
    std::string err;
    EXPECT_EQ(server->Type(args, &err), 0) << "wtype: " << err;
  }
  void Sway(const std::string& command) {
    std::string out;
    EXPECT_EQ(server->Command(command, &out), 0) << command << ": " << out;
  }

  // The output once `ok` holds for it, or after 30 seconds.
  Picture ScreenWhen(const std::function<bool(const Picture&)>& ok, bool& held) {
    return ::ScreenWhen(*server, ok, held, std::chrono::seconds(30));
  }

  inline static std::unique_ptr<SwayServer> server;
  inline static std::string serverError;
  std::string folder;
  std::unique_ptr<ChildProcess> game;
};

// Level 0 frozen after its first frames (the clock stands still from then on) in the harness's
// window: what the compositor shows is the frame the offscreen driver draws, to within 2 of 255
// per channel, as on X11.
TEST_F(Wayland, HarnessWindowShowsTheFrameTheOffscreenDriverDraws) {
  const std::vector<std::string> common = {"--program-folder", folder, "--level", "0", "--frame-time", "0"};
  std::vector<std::string> args = common;
  args.insert(args.end(), {"--frames", "12", "--screenshot", "12:" + folder + "offscreen.png"});
  SimResult offscreen =
      RunSim(args, EnvironmentWith({}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}));
  ASSERT_EQ(offscreen.exitCode, 0) << offscreen.stderrText;
  Picture reference;
  ASSERT_TRUE(LoadPng(folder + "offscreen.png", reference));
  ASSERT_GT(CountLit(reference, 0, 0, 1024, 768), 1024u * 768u / 4) << "the level fills the screen";

  args = common;
  args.insert(args.end(), {"--window", "--frames", "0"});
  std::vector<std::string> argv = {SKORVANE_SIM};
  argv.insert(argv.end(), args.begin(), args.end());
  game = std::make_unique<ChildProcess>();
  ASSERT_TRUE(game->Start(argv, server->Environment({"SDL_AUDIODRIVER=dummy"})));
  bool held = false;
  PictureDiff d;
  const Picture screen = ScreenWhen(
      [&](const Picture& p) {
        Picture window;
        window.width = 1024;
        window.height = 768;
        for (int y = 0; y < 768; ++y)
          for (int x = 0; x < 1024; ++x) window.pixels.push_back(p.At(kX0 + x, kY0 + y));
        d = Compare(reference, window);
        return d.maxChannel <= 2;
      },
      held);
  EXPECT_TRUE(held) << d.pixelsDiffering << " pixels differ by up to " << d.maxChannel << "; lit "
                    << CountLit(screen, kX0, kY0, kX0 + 1024, kY0 + 768);
  EXPECT_TRUE(game->Running()) << game->StderrText();
  game->Stop();
  EXPECT_EQ(game->ExitCode(), 0) << game->StderrText();
  game.reset();
}

// The real game as a player starts it: the intro shows, a level shows (a replay recorded by the
// harness, played by the game), and SIGTERM ends each through the shutdown.
TEST_F(Wayland, GameShowsTheIntroAndALevelAndEndsOnSigterm) {
  Configure(0, 1);
  StartGame();
  bool held = false;
  const Picture intro = ScreenWhen(
      [](const Picture& p) { return CountLit(p, kX0, kY0, kX0 + 1024, kY0 + 768) >= 1024u * 768u / 50; },
      held);
  EXPECT_TRUE(held) << "the game's window stays black";
  EXPECT_EQ(CountLit(intro, 0, 0, kOutputW, kY0), 0u) << "nothing but the window is drawn";
  StopGame();

  const std::string replay = folder + "level.skr";
  SimResult record = RunSim({"--program-folder", folder, "--null-device", "--level", "0", "--pilot",
                             "--frames", "1500", "--record", replay});
  ASSERT_EQ(record.exitCode, 0) << record.stderrText;
  StartGame({"--replay", replay});
  ScreenWhen(
      [](const Picture& p) { return CountLit(p, kX0, kY0, kX0 + 1024, kY0 + 768) >= 1024u * 768u / 4; },
      held);
  EXPECT_TRUE(held) << "the level does not show";
  StopGame();
}

// Without libdecor SDL learns of the focus only from a keyboard, and the compositor's seat has
// none: the window never gets the focus and the frame loop waits for events. A stop signal still
// ends the game at once.
TEST_F(Wayland, GameWaitingWithoutFocusEndsOnSigterm) {
  Configure(1, 1);
  StartGame({}, {"SDL_VIDEO_WAYLAND_PREFER_LIBDECOR=0"});
  std::this_thread::sleep_for(std::chrono::seconds(2));
  StopGame();
}

// A window the player resizes shows the whole picture at its aspect; Alt+Enter fills the output
// (1280 x 960 with bars of 32) and gives the window back; the shutdown keeps what was chosen.
TEST_F(Wayland, ResizedWindowShowsTheWholePictureAndAltEnterFillsTheOutput) {
  std::string why;
  ASSERT_TRUE(server->PlugKeyboard(why)) << why;
  Configure(1, 1);
  StartGame();
  Type({"-k", "space"});  // past the intro
  bool held = false;
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, kX0, kY0, kX0 + 1024, kY0 + 768); }, held);
  EXPECT_TRUE(held) << "the window is not centred at 1024 x 768";

  Sway("[title=\"^Skorvane:Kalvendrith$\"] resize set 1280 800, move position 0 0");
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 107, 0, 1173, 800); }, held);
  EXPECT_TRUE(held) << "the picture in a 1280 x 800 window is not 1066 x 800, centred";
  Sway("[title=\"^Skorvane:Kalvendrith$\"] resize set 1024 768, move position center");
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, kX0, kY0, kX0 + 1024, kY0 + 768); }, held);
  EXPECT_TRUE(held) << "the window did not come back to 1024 x 768";

  Type({"-M", "alt", "-k", "Return", "-m", "alt"});
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 0, 32, 1280, 992); }, held);
  EXPECT_TRUE(held) << "Alt+Enter: the picture does not fill the output at 4:3";
  Type({"-M", "alt", "-k", "Return", "-m", "alt"});
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, kX0, kY0, kX0 + 1024, kY0 + 768); }, held);
  EXPECT_TRUE(held) << "Alt+Enter again: the window is not back";
  Type({"-M", "alt", "-k", "Return", "-m", "alt"});
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 0, 32, 1280, 992); }, held);
  StopGame();
  IniFile config;
  config.Load(folder + "config.ini");
  EXPECT_EQ(config.ReadInteger("Graphics", "windowed", -1), 0);
}

}  // namespace
