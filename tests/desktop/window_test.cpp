// The game's window on a real X server (Xvfb, no window manager) through SDL's x11 driver: a
// window resized by the player shows the whole picture scaled and takes clicks where it draws
// them; Alt+Enter fills the screen at the picture's aspect and gives the window back, and the
// shutdown keeps the mode in use.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "base/ini.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/sim_runner.h"
#include "support/xserver.h"

namespace fs = std::filesystem;

namespace {


class GameWindow : public testing::Test {
 protected:
  void TearDown() override {
    if (game) game->Stop();
    game.reset();
    server.reset();
    if (!folder.empty()) fs::remove_all(folder);
  }

  // An X server of its own, and the game folder with config.ini set as the test wants (the intro
  // may be skipped: not the first run).
  void Prepare(int screenW, int screenH, int windowed) {
    server = std::make_unique<XServer>();
    std::string why;
    ASSERT_TRUE(server->Start(screenW, screenH, why)) << why;
    folder = MakeTempFolder("window");
    CopyGameFolder(folder);
    fs::copy_file(SKORVANE_GAME, folder + "skorvane");
    IniFile ini;
    ini.Load(folder + "config.ini");
    ini.WriteInteger("Gen", "Run", 1);
    ini.WriteInteger("Graphics", "windowed", windowed);
    ini.WriteInteger("Graphics", "resX", 1024);
    ini.WriteInteger("Graphics", "resY", 768);
    ASSERT_TRUE(ini.Save(folder + "config.ini"));
  }

  // Starts the game as a player does and waits for the end of its start-up; then skips the intro.
  void StartGame() {
    fs::remove(folder + "skorvane.log");
    game = std::make_unique<ChildProcess>();
    ASSERT_TRUE(game->Start({folder + "skorvane"}, server->Environment({"SDL_AUDIODRIVER=dummy"})));
    std::string why;
    ASSERT_TRUE(WaitForStartUp(*game, folder, why)) << why;
    window = Tool({"search", "--sync", "--name", "^Skorvane:Kalvendrith$"});
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty());
    // No window manager gives out the focus: the test does.
    Tool({"windowfocus", "--sync", window});
    Tool({"key", "space"});
  }

  // Ends the game through its shutdown (as closing does); config.ini as it wrote it.
  void StopGame(IniFile& config) {
    game->Stop();
    EXPECT_EQ(game->ExitCode(), 0) << game->StderrText();
    EXPECT_EQ(game->StderrText().find("OpenGL-Kontext"), std::string::npos) << game->StderrText();
    game.reset();
    config = IniFile();
    config.Load(folder + "config.ini");
  }

  // xdotool on the test's display; its stdout.
  std::string Tool(const std::vector<std::string>& args) {
    std::string out, err;
    EXPECT_EQ(server->Xdo(args, &out, &err), 0) << "xdotool " << args[0] << ": " << err;
    return out;
  }

  // The screen once `ok` holds for it, or after 20 seconds.
  Picture ScreenWhen(const std::function<bool(const Picture&)>& ok, bool& held) {
    return ::ScreenWhen(*server, ok, held, std::chrono::seconds(20));
  }

  std::unique_ptr<XServer> server;
  std::unique_ptr<ChildProcess> game;
  std::string folder, window;
};

TEST_F(GameWindow, AResizedWindowShowsTheWholePictureAndTakesClicksWhereItIsDrawn) {
  Prepare(1920, 1200, 1);
  StartGame();
  Tool({"windowmove", "--sync", window, "0", "0"});
  Tool({"windowsize", "--sync", window, "1600", "1200"});
  bool held = false;
  const Picture screen =
      ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 0, 0, 1600, 1200); }, held);
  EXPECT_TRUE(held) << "the 4:3 picture does not fill the 1600 x 1200 window";
  // The players button, drawn around (600, 720) of the virtual screen: there in the scaled window.
  Tool({"mousemove", std::to_string(600 * 1600 / 1024), std::to_string(720 * 1200 / 768)});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Tool({"click", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A window of another shape: the picture keeps 4:3, bars left and right.
  Tool({"windowsize", "--sync", window, "1600", "1000"});
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 133, 0, 1466, 1000); }, held);
  EXPECT_TRUE(held) << "the picture in a 1600 x 1000 window is not 1333 x 1000, centred";
  IniFile config;
  StopGame(config);
  EXPECT_EQ(config.ReadInteger("Options", "playercnt", -1), 1) << "the click missed the players button";
  EXPECT_EQ(config.ReadInteger("Graphics", "windowed", -1), 1);
}

// 1024 x 768 on a 1280 x 1024 screen that has no such mode: desktop full screen, the picture
// 1280 x 960 with bars of 32 above and below. The next start opens full screen, and Alt+Enter
// gives the window back where it was, centred.
TEST_F(GameWindow, AltEnterFillsTheScreenAtFourToThreeAndGivesTheWindowBack) {
  Prepare(1280, 1024, 1);
  StartGame();
  bool held = false;
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 128, 128, 1152, 896); }, held);
  EXPECT_TRUE(held) << "the window is not centred at 1024 x 768";
  Tool({"key", "alt+Return"});
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 0, 32, 1280, 992); }, held);
  EXPECT_TRUE(held) << "Alt+Enter: the picture does not fill the screen at 4:3";
  IniFile config;
  StopGame(config);
  EXPECT_EQ(config.ReadInteger("Graphics", "windowed", -1), 0);

  StartGame();
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 0, 32, 1280, 992); }, held);
  EXPECT_TRUE(held) << "the start with windowed=0 is not full screen";
  Tool({"key", "alt+Return"});
  ScreenWhen([](const Picture& p) { return PictureExactlyIn(p, 128, 128, 1152, 896); }, held);
  EXPECT_TRUE(held) << "Alt+Enter again: the window is not back";
  StopGame(config);
  EXPECT_EQ(config.ReadInteger("Graphics", "windowed", -1), 1);
}

}  // namespace
