// A start-up that stops shows the player why in a message box on the desktop (Xvfb here), not
// only in the log and on stderr: no OpenGL 3.3, a picture of the data missing, a damaged score
// file. Enter closes the box, the game ends with status 1 and leaves the player's files as they
// were; a stop signal while the box is up ends the game at once, through its shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "support/desktop_suite.h"
#include "support/process.h"
#include "support/sim_runner.h"
#include "support/xserver.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct StopCase {
  const char* name;
  std::vector<std::string> env;                            // added to the x11 environment
  std::function<void(const std::string& folder)> breakIt;  // what the player's machine lacks
  const char* reason;                                      // on stderr
  std::vector<const char*> untouched;                      // the player's files as they were
};

const StopCase kCases[] = {
    {"no OpenGL 3.3",
     {"MESA_GL_VERSION_OVERRIDE=3.0"},
     nullptr,
     "Die Grafik konnte nicht initialisiert werden",
     {"config.ini", "scores.ini", "Game.sav"}},
    {"a picture of the data missing",
     {},
     [](const std::string& f) { fs::remove(f + "Data/menubg.jpg"); },
     "menubg.jpg",
     {"config.ini", "scores.ini", "Game.sav"}},
    {"a damaged score file",
     {},
     [](const std::string& f) {
       WriteFile(f + "scores.ini",
                 "\x07"
                 "abc");
     },
     "Lesefehler",
     {"scores.ini", "Game.sav"}},
};

class StopBox : public DesktopSuite {
 protected:
  void SetUp() override {
    DesktopSuite::SetUp();
    if (HasFatalFailure()) return;
    fs::copy_file(SKORVANE_GAME, folder + "skorvane");
  }

  // The box: the mapped window titled as the game that is none of the game's own (the splash and
  // the main window bear the same title, and the splash stands until the box comes); empty when
  // none came within the deadline.
  std::string WaitForBox(ChildProcess& game) {
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < deadline && game.Running()) {
      for (const XServer::TopWindow& w : server->MappedTopWindows()) {
        std::string title;
        if (w.instance != "skorvane" && server->Xdo({"getwindowname", w.id}, &title) == 0 &&
            title == "Skorvane:Kalvendrith\n")
          return w.id;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return "";
  }

  // The player's files before the game starts, to compare with after it ended.
  std::map<std::string, std::string> Snapshot(const std::vector<const char*>& names) {
    std::map<std::string, std::string> files;
    for (const char* n : names) files[n] = fs::exists(folder + n) ? ReadFile(folder + n) : "<absent>";
    return files;
  }
};

TEST_F(StopBox, EnterClosesTheBoxAndTheGameEndsWithStatusOneWritingNothing) {
  for (const StopCase& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(folder + "skorvane.log");
    CopyGameFolder(folder);
    if (c.breakIt) c.breakIt(folder);
    const auto before = Snapshot(c.untouched);
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    ChildProcess game;
    ASSERT_TRUE(game.Start({folder + "skorvane"}, server->Environment(env)));
    const std::string box = WaitForBox(game);
    ASSERT_FALSE(box.empty()) << "no box; the game " << (game.Running() ? "runs on" : "ended") << ": "
                              << game.StderrText();
    EXPECT_TRUE(game.Running()) << "the box waits for the player";
    server->Xdo({"windowfocus", "--sync", box});
    server->Xdo({"key", "Return"});
    ASSERT_TRUE(game.Wait(20)) << "Enter did not close the box";
    EXPECT_EQ(game.ExitCode(), 1) << game.StderrText();
    EXPECT_NE(game.StderrText().find(c.reason), std::string::npos) << game.StderrText();
    EXPECT_EQ(Snapshot(c.untouched), before);
  }
}

TEST_F(StopBox, AStopSignalWhileTheBoxIsUpEndsTheGameWithinTwoSeconds) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    fs::remove(folder + "skorvane.log");
    CopyGameFolder(folder);
    const auto before = Snapshot({"config.ini", "scores.ini", "Game.sav"});
    ChildProcess game;
    ASSERT_TRUE(game.Start({folder + "skorvane"},
                           server->Environment({"SDL_AUDIODRIVER=dummy", "MESA_GL_VERSION_OVERRIDE=3.0"})));
    ASSERT_FALSE(WaitForBox(game).empty()) << game.StderrText();
    const auto sent = Clock::now();
    kill(game.Pid(), sig);
    ASSERT_TRUE(game.Wait(10)) << "the game runs on with its box";
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(2));
    EXPECT_EQ(game.ExitCode(), 1) << game.StderrText();
    std::string out;
    for (const XServer::TopWindow& w : server->MappedTopWindows())
      EXPECT_FALSE(server->Xdo({"getwindowname", w.id}, &out) == 0 && out == "Skorvane:Kalvendrith\n")
          << "the box outlived the game";
    EXPECT_EQ(Snapshot({"config.ini", "scores.ini", "Game.sav"}), before);
    EXPECT_NE(ReadFile(folder + "skorvane.log").find("Skorvane wird beendet..."), std::string::npos);
  }
}

}  // namespace
