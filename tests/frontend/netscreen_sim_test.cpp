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
    dir = CopyGamePastFirstRun("netscreen");
    ASSERT_FALSE(dir.empty()) << "no run marker in the game's config.ini";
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
       "--level", "2", "--frames", "0"},
      EnvironmentWith({}, {})));
  // A loaded machine starts the host slower than any fixed pause: the joining side starts once it
  // listens.
  for (int k = 0; k < 600 && h.StderrText().find("Warte auf einen Mitspieler") == std::string::npos; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Click(20, kItemX, kItemY);
  // The address field takes the keys from the start; a port field would refuse the dots.
  Type(30, "127.0.0.1:" + std::to_string(kPortMenu));
  Type(60, "\r");
  // From the moment it joins, the harness runs at 60 frames a second: the briefing takes about 240
  // of them, so the later states are in the level.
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
  // The joining side's end (its last frame) ends the host's match too.
  ASSERT_TRUE(h.Wait(60));
  EXPECT_EQ(h.ExitCode(), 0) << h.StderrText();
  EXPECT_NE(h.StderrText().find("Der Mitspieler hat das Spiel beendet"), std::string::npos) << h.StderrText();
  std::filesystem::remove_all(host);
}

// Without a mouse: the cursor keys reach "Netzwerkspiel" and the address field, and the field
// takes what is typed. Enter in the field joins; Enter on "Beitreten" joins by its click, once (the
// waiting screen's "Abbrechen" stands where "Beitreten" stood). Escape cancels the waiting.
TEST_F(NetScreenSim, AJoinByKeyboardAloneIsCancelledWithEscape) {
  for (const bool onButton : {false, true}) {
    SCOPED_TRACE(onButton ? "Enter on Beitreten" : "Enter in the field");
    s.str("");
    s << "1 char 32\n";
    // The pointer rests on "Wiederholungen", untouched from here on.
    s << "3 mouse " << kItemX << " " << kItemY - 50 << "\n"
      << "5 key 208 down\n6 key 208 up\n"
      << "8 key 28 down\n8 char 13\n9 key 28 up\n"
      // Right to "Beitreten", up into the address field.
      << "11 key 205 down\n12 key 205 up\n"
      << "14 key 200 down\n15 key 200 up\n";
    Type(20, "127.0.0.1:" + std::to_string(kPortNobody));
    if (onButton) s << "36 key 208 down\n37 key 208 up\n";
    s << "40 key 28 down\n40 char 13\n41 key 28 up\n";
    // The field's run cancels with Escape; the button's run waits on (the harness's end stops it).
    if (!onButton) s << "120 char 27\n";
    SimResult r = RunSim(Args(180, {7, 13, 16, 39, 100, 180}));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(State(7)["mouseX"].i(), kItemX) << "the cursor on Netzwerkspiel";
    EXPECT_EQ(State(7)["mouseY"].i(), kItemY);
    // "Beitreten" is the network screen's: Enter opened it.
    EXPECT_EQ(State(13)["mouseX"].i(), 470 + 109) << "on Beitreten";
    EXPECT_EQ(State(13)["mouseY"].i(), 420 + 21);
    EXPECT_EQ(State(16)["mouseY"].i(), 360 + 17) << "in the address field";
    EXPECT_EQ(State(39)["net"]["role"].str, "none") << "typing joins nobody yet";
    EXPECT_EQ(State(39)["mouseY"].i(), onButton ? 420 + 21 : 360 + 17);
    EXPECT_EQ(State(100)["net"]["role"].str, "join") << "Enter joined";
    EXPECT_NE(r.stderrText.find("network game: Verbinde mit 127.0.0.1"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("network game: Verbinde", r.stderrText.find("network game: Verbinde") + 1),
              std::string::npos)
        << "joined once: " << r.stderrText;
    EXPECT_EQ(r.stderrText.find("Das Warten wurde abgebrochen") != std::string::npos, !onButton)
        << "only Escape cancelled: " << r.stderrText;
    EXPECT_TRUE(State(100)["menuActive"].b) << "waiting in the menu";
    const Json end = State(180);
    EXPECT_FALSE(end["net"]["connected"].b);
    EXPECT_TRUE(end["menuActive"].b);
    if (!onButton) {
      EXPECT_EQ(end["lastPlayer"].i(), 0) << "the machine's own setup is back";
    }
  }
}

}  // namespace
