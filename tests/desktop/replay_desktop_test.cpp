// Replays on a real X server (Xvfb) with the real game: a level a player starts from the menu and
// leaves with Escape is recorded into Replays/, verifies in the harness, and the game shows it in
// its window; a file that is no replay ends the viewer with status 2 and a line in the desktop's
// language.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "replay/replay_file.h"
#include "support/desktop_suite.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/sim_runner.h"
#include "support/xdnd.h"
#include "support/xserver.h"

namespace fs = std::filesystem;

namespace {

// The 1024 x 768 window lies centred on the screen.
constexpr int kX0 = (DesktopSuite::kScreenW - 1024) / 2, kY0 = (DesktopSuite::kScreenH - 768) / 2;

class ReplayDesktop : public DesktopSuite {
 protected:
  void SetUp() override {
    DesktopSuite::SetUp();
    if (HasFatalFailure()) return;
    fs::copy_file(SKORVANE_GAME, folder + "skorvane");
    // The game has run its configuration before: a key skips the intro.
    std::string config = ReadFile(folder + "config.ini");
    const size_t run = config.find("Run=0");
    ASSERT_NE(run, std::string::npos);
    config.replace(run, 5, "Run=1");
    WriteFile(folder + "config.ini", config);
  }
  int Xdo(const std::vector<std::string>& args) { return server->Xdo(args); }
  void Key(const std::string& key) {
    Xdo({"search", "--sync", "--name", "Skorvane:Kalvendrith", "windowfocus", "--sync"});
    Xdo({"key", key});
  }
  static void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
};

TEST_F(ReplayDesktop, PlayedLevelIsRecordedVerifiesAndShows) {
  const std::vector<std::string> env = server->Environment({"SDL_AUDIODRIVER=dummy"});
  {
    ChildProcess game;
    ASSERT_TRUE(game.Start({folder + "skorvane"}, env));
    std::string why;
    ASSERT_TRUE(WaitForStartUp(game, folder, why)) << why;
    Sleep(1);
    Key("space");  // past the intro
    Sleep(1);
    // "Neues Spiel", the menu's first button: the first level's briefing.
    Xdo({"mousemove", std::to_string(kX0 + 90), std::to_string(kY0 + 45), "click", "1"});
    Sleep(2);
    Key("space");  // the level starts
    Sleep(1);
    Xdo({"keydown", "Up"});
    Sleep(1);
    Xdo({"keyup", "Up"});
    Sleep(1);
    Key("Escape");
    Sleep(1);
    ASSERT_TRUE(game.Running()) << game.StderrText();
    game.Stop();
    EXPECT_EQ(game.ExitCode(), 0) << game.StderrText();
  }

  std::vector<std::string> replays;
  if (fs::is_directory(folder + "Replays"))
    for (const auto& e : fs::directory_iterator(folder + "Replays")) replays.push_back(e.path().string());
  ASSERT_EQ(replays.size(), 1u) << "one level was started";
  const std::string file = replays[0];
  EXPECT_NE(fs::path(file).filename().string().find("_L01_S"), std::string::npos) << file;
  treplay r;
  std::string why;
  ASSERT_EQ(DecodeReplay(ReadFile(file), r, why), ReplayFault::None) << why;
  EXPECT_EQ(r.outcome, 3) << "left with Escape";
  // Seconds of play; a sanitised build on a busy machine runs only a few frames a second.
  EXPECT_GT(r.frames.size(), 5u);
  bool upHeld = false;
  for (const treplayframe& f : r.frames) upHeld = upHeld || (f.input & 1u);
  EXPECT_TRUE(upHeld) << "the up key held in the level is in the replay";

  SimResult verify = RunSim({"--program-folder", folder, "--null-device", "--replay", file, "--verify"});
  EXPECT_EQ(verify.exitCode, 0) << verify.stderrText;

  // The game shows it: the level's picture in the window; Escape ends it, and the player's files
  // stay as they were.
  const std::string config = ReadFile(folder + "config.ini"), scores = ReadFile(folder + "scores.ini");
  {
    ChildProcess viewer;
    ASSERT_TRUE(viewer.Start({folder + "skorvane", "--replay", file}, env));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ReadFile(folder + "skorvane.log").find("wurde gestartet") == std::string::npos) {
      ASSERT_TRUE(viewer.Running()) << viewer.StderrText();
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      Sleep(0.1);
    }
    // The start-up's last frames may still show the splash: look again while the replay runs.
    size_t lit = 0;
    Picture screen;
    for (int attempt = 0; attempt < 40 && lit < 1024u * 768u / 4 && viewer.Running(); ++attempt) {
      Sleep(0.25);
      ASSERT_TRUE(server->CaptureScreen(screen, why)) << why;
      lit = CountLit(screen, kX0, kY0, kX0 + 1024, kY0 + 768);
    }
    EXPECT_GT(lit, 1024u * 768u / 4) << "the level fills the window";
    // Space pauses a replay (it stays); Escape leaves it.
    if (viewer.Running()) Key("space");
    Sleep(1);
    EXPECT_TRUE(viewer.Running()) << viewer.StderrText();
    if (viewer.Running()) Key("Escape");
    EXPECT_TRUE(viewer.Wait(30)) << "Escape ends the replay";
    EXPECT_EQ(viewer.ExitCode(), 0) << viewer.StderrText();
  }
  EXPECT_EQ(ReadFile(folder + "config.ini"), config);
  EXPECT_EQ(ReadFile(folder + "scores.ini"), scores);

  ChildProcess bad;
  ASSERT_TRUE(bad.Start({folder + "skorvane", folder + "config.ini"}, env));
  EXPECT_TRUE(bad.Wait(120));
  EXPECT_EQ(bad.ExitCode(), 2);
  EXPECT_NE(bad.StderrText().find("keine Wiederholung"), std::string::npos) << bad.StderrText();
  EXPECT_EQ(ReadFile(folder + "config.ini"), config);

  // On an English desktop the line is English.
  ChildProcess badEnglish;
  ASSERT_TRUE(badEnglish.Start({folder + "skorvane", folder + "config.ini"},
                               server->Environment({"SDL_AUDIODRIVER=dummy", "LANG=en_US.UTF-8",
                                                    "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="})));
  EXPECT_TRUE(badEnglish.Wait(120));
  EXPECT_EQ(badEnglish.ExitCode(), 2);
  EXPECT_NE(badEnglish.StderrText().find("The file is not a replay."), std::string::npos)
      << badEnglish.StderrText();
  EXPECT_EQ(ReadFile(folder + "config.ini"), config);
}

// The viewer's line ("Wiederholung x1 ...") in white glyphs, 16 pixels high at y 682 of the window:
// its near-white pixels. Neither the menu nor its screens draw white there.
size_t ViewerLinePixels(const Picture& p) {
  size_t white = 0;
  for (int y = kY0 + 676; y < kY0 + 706; ++y)
    for (int x = kX0; x < kX0 + 480; ++x) {
      const uint32_t c = p.At(x, y);
      if ((c >> 16 & 0xFF) > 230 && (c >> 8 & 0xFF) > 230 && (c & 0xFF) > 230) ++white;
    }
  return white;
}

// A replay dropped from a file manager onto the game's window in the menu plays there (the real
// XDND protocol through SDL's x11 driver); Escape goes back to the menu's replay screen.
TEST_F(ReplayDesktop, AReplayDroppedOntoTheWindowPlays) {
  const std::string file = folder + "a dropped run.skvreplay";
  SimResult rec = RunSim({"--program-folder", folder, "--null-device", "--level", "0", "--pilot", "--frames",
                          "900", "--record", file});
  ASSERT_EQ(rec.exitCode, 0) << rec.stderrText;
  // The recording's log says "wurde gestartet" too: without this the game would be taken for
  // started while its splash still shows, and the drop would go to the splash's window.
  fs::remove(folder + "skorvane.log");
  const std::vector<std::string> env = server->Environment({"SDL_AUDIODRIVER=dummy"});
  ChildProcess game;
  ASSERT_TRUE(game.Start({folder + "skorvane"}, env));
  std::string why;
  ASSERT_TRUE(WaitForStartUp(game, folder, why)) << why;
  Sleep(1);
  Key("space");  // past the intro: the menu, fading in
  Picture screen;
  size_t lit = 0;
  for (int attempt = 0; attempt < 40 && lit < 1024u * 768u / 4 && game.Running(); ++attempt) {
    Sleep(0.25);
    ASSERT_TRUE(server->CaptureScreen(screen, why)) << why;
    lit = CountLit(screen, kX0, kY0, kX0 + 1024, kY0 + 768);
  }
  ASSERT_GT(lit, 1024u * 768u / 4) << "the menu shows";
  EXPECT_EQ(ViewerLinePixels(screen), 0u) << "no replay shows yet";
  std::string ids;
  ASSERT_EQ(server->Xdo({"search", "--name", "Skorvane:Kalvendrith"}, &ids), 0);
  ASSERT_EQ(ids.find('\n'), ids.rfind('\n')) << "the splash's window is gone: " << ids;
  ASSERT_TRUE(DropFileOnto(server->Display(), std::stoul(ids), kX0 + 500, kY0 + 400, file, why)) << why;
  // The level's picture differs little in brightness from the menu's nebula: the line tells.
  size_t line = 0;
  for (int attempt = 0; attempt < 40 && line < 200 && game.Running(); ++attempt) {
    Sleep(0.25);
    ASSERT_TRUE(server->CaptureScreen(screen, why)) << why;
    line = ViewerLinePixels(screen);
  }
  EXPECT_GT(line, 200u) << "the dropped replay plays with its line";
  EXPECT_GT(CountLit(screen, kX0, kY0, kX0 + 1024, kY0 + 768), 1024u * 768u / 4) << "the level shows";
  ASSERT_TRUE(game.Running()) << game.StderrText();
  Key("Escape");
  Sleep(2);
  ASSERT_TRUE(server->CaptureScreen(screen, why)) << why;
  EXPECT_EQ(ViewerLinePixels(screen), 0u) << "Escape leaves the replay";
  EXPECT_TRUE(game.Running()) << "and the game with it stays: " << game.StderrText();
  game.Stop();
}

}  // namespace
