// Network matches between two harness processes on this machine's loopback: a whole level under
// bad network conditions, refused handshakes and a peer that dies.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "replay/replay_file.h"
#include "support/process.h"
#include "support/sim_runner.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;

namespace {

// Ports of this test binary's own; each test takes its own so a slow close cannot collide.
constexpr int kPortWholeLevel = 47390, kPortOtherData = 47391, kPortThird = 47392, kPortKilled = 47393;

treplay Decode(const std::string& path) {
  treplay r;
  std::string why;
  EXPECT_EQ(DecodeReplay(ReadFile(path), r, why), ReplayFault::None) << path << ": " << why;
  return r;
}

class NetSim : public testing::Test {
 protected:
  void SetUp() override {
    host = MakeTempFolder("net_host");
    join = MakeTempFolder("net_join");
    CopyGameFolder(host);
    CopyGameFolder(join);
  }
  void TearDown() override {
    fs::remove_all(host);
    fs::remove_all(join);
  }
  bool Start(ChildProcess& p, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {SKORVANE_SIM};
    argv.insert(argv.end(), args.begin(), args.end());
    return p.Start(argv, EnvironmentWith({}, {}));
  }
  std::string host, join;
};

// The done-when run: the pilot flies player 1 on the host and player 2 on the joining side
// through the whole first level, with delay, jitter, loss, duplicates and reordering both ways
// (the host's transport applies them to what it sends and what it receives). Both end with the
// same state, no frame waited, and both replays verify and hold the same frames.
TEST_F(NetSim, AWholeLevelUnderBadConditionsEndsTheSameOnBothSides) {
  const std::string port = std::to_string(kPortWholeLevel);
  ChildProcess h, j;
  ASSERT_TRUE(Start(
      h, {"--program-folder", host, "--null-device", "--net-host", port, "--level", "0", "--pilot",
          "--frames", "0", "--record", host + "match.skvreplay", "--net-sim",
          "delay=50,jitter=10,loss=5,duplicate=1,reorder=2", "--state", "1000000:" + host + "end.json"}));
  ASSERT_TRUE(Start(
      j, {"--program-folder", join, "--null-device", "--net-join", "127.0.0.1:" + port, "--pilot", "--frames",
          "0", "--record", join + "match.skvreplay", "--state", "1000000:" + join + "end.json"}));
  ASSERT_TRUE(h.Wait(600)) << "the host's match did not end";
  ASSERT_TRUE(j.Wait(30)) << "the joining side's match did not end";
  ASSERT_EQ(h.ExitCode(), 0) << h.StderrText();
  ASSERT_EQ(j.ExitCode(), 0) << j.StderrText();

  for (const std::string& dir : {host, join}) {
    const Json s = ReadState(dir + "end.json");
    const Json& n = s["net"];
    EXPECT_EQ(n["stallFrames"].get<int64_t>(), 0) << dir;
    EXPECT_LE(n["maxRollback"].get<int>(), 8) << dir;
    EXPECT_GT(n["rollbackFrames"].get<int64_t>(), 0) << dir << ": the conditions made it predict";
    EXPECT_EQ(n["desyncFrame"].get<int64_t>(), -1) << dir;
    EXPECT_GT(n["rtt"].get<int>(), 50) << dir;
  }
  EXPECT_EQ(ReadState(host + "end.json")["net"]["role"], "host");
  EXPECT_EQ(ReadState(join + "end.json")["net"]["role"], "join");

  const treplay a = Decode(host + "match.skvreplay"), b = Decode(join + "match.skvreplay");
  EXPECT_EQ(a.outcome, 1) << "the level was won";
  EXPECT_EQ(a.lastPlayer, 1);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (size_t f = 0; f < a.frames.size(); ++f) {
    ASSERT_EQ(a.frames[f].input, b.frames[f].input) << "frame " << f + 1;
    ASSERT_EQ(a.frames[f].frameTime, b.frames[f].frameTime) << "frame " << f + 1;
  }
  EXPECT_EQ(a.digests, b.digests);
  EXPECT_EQ(a.finalDigest, b.finalDigest) << "the same state at the level's end";
  bool bothFlew[2] = {false, false};
  for (const treplayframe& f : a.frames) {
    bothFlew[0] = bothFlew[0] || (f.input & 0x7F) != 0;
    bothFlew[1] = bothFlew[1] || (f.input >> 7) != 0;
  }
  EXPECT_TRUE(bothFlew[0] && bothFlew[1]);
  for (const std::string& dir : {host, join}) {
    SimResult v =
        RunSim({"--program-folder", dir, "--null-device", "--replay", dir + "match.skvreplay", "--verify"});
    EXPECT_EQ(v.exitCode, 0) << dir << ": " << v.stderrText;
  }
}

// Other data on the joining side: both say so, and both games run on.
TEST_F(NetSim, OtherDataIsRefusedOnBothSides) {
  std::ofstream(join + "Level/level1.lvl", std::ios::app) << "\n[Extra]\nX=1\n";
  const std::string port = std::to_string(kPortOtherData);
  ChildProcess h;
  ASSERT_TRUE(Start(h, {"--program-folder", host, "--null-device", "--net-host", port, "--frames", "240"}));
  SimResult j = RunSim({"--program-folder", join, "--null-device", "--net-join", "127.0.0.1:" + port,
                        "--frames", "120", "--state", "120:" + join + "end.json"});
  EXPECT_EQ(j.exitCode, 0) << j.stderrText;
  EXPECT_NE(j.stderrText.find("Abgelehnt: andere Spieldaten (level1.lvl)"), std::string::npos)
      << j.stderrText;
  EXPECT_TRUE(ReadState(join + "end.json")["menuActive"].get<bool>());
  ASSERT_TRUE(h.Wait(30));
  EXPECT_EQ(h.ExitCode(), 0);
  EXPECT_NE(h.StderrText().find("Abgelehnt: andere Spieldaten"), std::string::npos) << h.StderrText();
}

// A third machine while two play is refused; the match goes on.
TEST_F(NetSim, AThirdMachineIsRefused) {
  const std::string port = std::to_string(kPortThird);
  const std::string third = MakeTempFolder("net_third");
  CopyGameFolder(third);
  ChildProcess h, j;
  ASSERT_TRUE(Start(h, {"--program-folder", host, "--null-device", "--net-host", port, "--pilot", "--frames",
                        "600", "--state", "600:" + host + "end.json"}));
  ASSERT_TRUE(Start(j, {"--program-folder", join, "--null-device", "--net-join", "127.0.0.1:" + port,
                        "--pilot", "--frames", "600"}));
  // The two have met and play.
  EXPECT_FALSE(h.Wait(3));
  SimResult t = RunSim(
      {"--program-folder", third, "--null-device", "--net-join", "127.0.0.1:" + port, "--frames", "120"});
  EXPECT_NE(t.stderrText.find("Abgelehnt: dort laeuft schon ein Netzwerkspiel."), std::string::npos)
      << t.stderrText;
  ASSERT_TRUE(h.Wait(60));
  ASSERT_TRUE(j.Wait(30));
  const Json s = ReadState(host + "end.json");
  EXPECT_TRUE(s["net"]["connected"].get<bool>()) << "the match still runs";
  EXPECT_FALSE(s["menuActive"].get<bool>());
  fs::remove_all(third);
}

// The joining side dies mid-level: the host ends the match within 10 s, back in the menu, and
// its config.ini holds its own keys, not the match's.
TEST_F(NetSim, APeerKilledMidLevelEndsTheMatchOnTheOtherSide) {
  const std::string port = std::to_string(kPortKilled);
  const std::string configBefore = ReadFile(host + "config.ini");
  ChildProcess h, j;
  ASSERT_TRUE(Start(h, {"--program-folder", host, "--null-device", "--net-host", port, "--pilot", "--frames",
                        "0", "--state", "1000000:" + host + "end.json"}));
  ASSERT_TRUE(Start(j, {"--program-folder", join, "--null-device", "--net-join", "127.0.0.1:" + port,
                        "--pilot", "--frames", "0"}));
  // A few seconds into the level.
  EXPECT_FALSE(h.Wait(4));
  kill(j.Pid(), SIGKILL);
  ASSERT_TRUE(h.Wait(14)) << "the host still waits";
  EXPECT_EQ(h.ExitCode(), 0) << h.StderrText();
  EXPECT_NE(h.StderrText().find("Die Verbindung ist abgerissen."), std::string::npos) << h.StderrText();
  const Json s = ReadState(host + "end.json");
  EXPECT_TRUE(s["menuActive"].get<bool>());
  EXPECT_FALSE(s["net"]["connected"].get<bool>());
  EXPECT_EQ(s["lastPlayer"].get<int>(), 0) << "the machine's own one-player setup is back";
  // The match's own bindings (device -2) and player count never reach the player's file.
  const std::string configAfter = ReadFile(host + "config.ini");
  EXPECT_EQ(configAfter.find("D=-2"), std::string::npos) << configAfter;
  EXPECT_NE(configAfter.find("0upK=200"), std::string::npos) << configAfter;
  EXPECT_NE(configAfter.find("playercnt=0"), std::string::npos) << configAfter;
  EXPECT_NE(configBefore.find("playercnt=0"), std::string::npos);
}

}  // namespace
