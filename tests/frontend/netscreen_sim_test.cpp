// The network game from the menu in the harness: a player clicks "Netzwerkspiel", types the
// host's address as a name is typed and presses Enter; the match starts with the host's level
// after the briefing. A bad address is refused on the screen, and Escape cancels the waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/process.h"
#include "support/sim_runner.h"

namespace {

constexpr int kPortMenu = 47395, kPortNobody = 47396;
// "Netzwerkspiel": the menu's thirteenth item, below "Wiederholungen".
constexpr int kItemX = 129, kItemY = 451;

class NetScreenSim : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/levels.txt"))
      GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
    dir = MakeTempFolder("netscreen");
    CopyGameFolder(dir);
    // The run marker lets a key skip the intro.
    std::string cfg = ReadFile(dir + "config.ini");
    const size_t at = cfg.find("Run=0");
    ASSERT_NE(at, std::string::npos);
    cfg.replace(at, 5, "Run=1");
    WriteFile(dir + "config.ini", cfg);
    s << "1 char 32\n";
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  void Click(int frame, int x, int y) {
    s << frame << " mouse " << x << " " << y << "\n"
      << frame << " button left down\n"
      << frame + 1 << " button left up\n";
  }
  void Type(int frame, const std::string& text) {
    for (unsigned char c : text) s << frame++ << " char " << static_cast<int>(c) << "\n";
  }
  std::vector<std::string> Args(int frames, const std::vector<int>& at) {
    WriteFile(dir + "run.script", s.str());
    std::vector<std::string> args = {
        "--program-folder",     dir,        "--null-device",   "--realtime", "--frames",
        std::to_string(frames), "--script", dir + "run.script"};
    for (int f : at) {
      args.push_back("--state");
      args.push_back(std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json");
    }
    return args;
  }
  Json State(int f) { return ReadState(dir + "s" + std::to_string(f) + ".json"); }

  std::string dir;
  std::stringstream s;
};

TEST_F(NetScreenSim, JoiningFromTheMenuPlaysTheHostsLevel) {
  const std::string host = MakeTempFolder("netscreen_host");
  CopyGameFolder(host);
  ChildProcess h;
  ASSERT_TRUE(h.Start(
      {SKORVANE_SIM, "--program-folder", host, "--null-device", "--net-host", std::to_string(kPortMenu),
       "--level", "2", "--frames", "1500", "--state", "1500:" + host + "end.json"},
      EnvironmentWith({}, {})));
  // A loaded machine starts the host slower than any fixed pause: the joining side starts once it
  // listens.
  for (int k = 0; k < 600 && h.StderrText().find("Warte auf einen Mitspieler") == std::string::npos; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Click(20, kItemX, kItemY);
  // The address field takes the keys from the start; a port field would refuse the dots.
  Type(30, "127.0.0.1:" + std::to_string(kPortMenu));
  Type(60, "\r");
  // The harness's real-time frames come faster than 60 a second: one of these is in the level.
  const std::vector<int> at = {25, 62, 600, 900, 1200, 1500, 1800};
  SimResult r = RunSim(Args(1800, at));
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(State(25)["net"]["role"].str, "none");
  EXPECT_EQ(State(62)["net"]["role"].str, "join") << "Enter started joining";
  bool played = false;
  for (int f : at) {
    const Json st = State(f);
    if (st["menuActive"].b || !st["net"]["connected"].b) continue;
    played = true;
    EXPECT_EQ(st["levelIndex"].i(), 2) << "the host's level";
    EXPECT_EQ(st["lastPlayer"].i(), 1);
  }
  EXPECT_TRUE(played) << "the level ran after the briefing";
  ASSERT_TRUE(h.Wait(60));
  EXPECT_EQ(h.ExitCode(), 0) << h.StderrText();
  std::filesystem::remove_all(host);
}

TEST_F(NetScreenSim, AWaitingJoinIsCancelledWithEscape) {
  Click(20, kItemX, kItemY);
  Type(30, "127.0.0.1:" + std::to_string(kPortNobody) + "\r");
  s << "120 char 27\n";
  SimResult r = RunSim(Args(180, {100, 180}));
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(State(100)["net"]["role"].str, "join");
  EXPECT_TRUE(State(100)["menuActive"].b) << "waiting in the menu";
  const Json end = State(180);
  EXPECT_FALSE(end["net"]["connected"].b);
  EXPECT_TRUE(end["menuActive"].b);
  EXPECT_EQ(end["lastPlayer"].i(), 0) << "the machine's own setup is back";
}

}  // namespace
