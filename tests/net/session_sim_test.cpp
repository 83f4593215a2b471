// Network matches between two harness processes on this machine's loopback: a whole level under
// bad network conditions, refused handshakes and a peer that dies.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "net/packet.h"
#include "net/session.h"
#include "platform/net.h"
#include "replay/replay_file.h"
#include "shell/commandline.h"
#include "support/process.h"
#include "support/sim_runner.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;

namespace {

// Ports of this test binary's own; each test takes its own so a slow close cannot collide.
constexpr int kPortWholeLevel = 47390, kPortOtherData = 47391, kPortThird = 47392, kPortKilled = 47393,
              kPortStrangers = 47394;

// What a stranger hears back when it connects to a host on this machine and sends bytes.
struct tknock {
  bool connected = false;
  bool answered = false;  // a packet of ours came back
  tnetpacket answer;
  bool disconnected = false;
};

tknock Knock(int port, const std::vector<uint8_t>& bytes) {
  tknock k;
  std::unique_ptr<plat::NetTransport> t = plat::CreateEnetTransport();
  std::string error;
  if (!t->Connect("127.0.0.1", static_cast<uint16_t>(port), error)) return k;
  uint32_t peer = 0;
  const uint32_t until = plat::NetNowMs() + 8000;
  while (plat::NetNowMs() < until && !k.disconnected) {
    plat::NetEvent ev;
    while (t->Poll(ev)) {
      if (ev.type == plat::NetEvent::Connected) {
        k.connected = true;
        peer = ev.peer;
        t->Send(peer, plat::NetChannel::Reliable, bytes.data(), bytes.size());
        t->Flush();
      } else if (ev.type == plat::NetEvent::Received) {
        std::string why;
        k.answered = DecodeNetPacket(ev.data.data(), ev.data.size(), k.answer, why);
      } else if (ev.type == plat::NetEvent::Disconnected) {
        k.disconnected = true;
      }
    }
    plat::NetSleepMs(5);
  }
  return k;
}

// Waits until the child has said text on stderr (a host listens, a match began): a loaded machine
// starts the harness slower than any fixed pause.
bool WaitForLine(ChildProcess& p, const std::string& text, double seconds) {
  for (double t = 0; t < seconds; t += 0.1) {
    if (p.StderrText().find(text) != std::string::npos) return true;
    if (!p.Running()) return false;
    plat::NetSleepMs(100);
  }
  return false;
}

tnetpacket StrangersHello() {
  tnetpacket hello;
  hello.kind = NetKind::Hello;
  hello.gameVersion = GameVersion();
  hello.arithmetic = NetArithmetic();
  hello.time = 1;
  return hello;
}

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
  bool Start(ChildProcess& p, const std::vector<std::string>& args, const std::string& sim = SKORVANE_SIM) {
    std::vector<std::string> argv = {sim};
    argv.insert(argv.end(), args.begin(), args.end());
    return p.Start(argv, EnvironmentWith({}, {}));
  }
  std::string host, join;
};

// The pilot flies player 1 on the host and player 2 on the joining side through the whole first
// level, with delay, jitter, loss, duplicates and reordering both ways (the host's transport
// applies them to what it sends and what it receives). Both end with the same state, no frame
// waited, and both replays verify (on this sanitized build) and hold the same frames.
// The match runs in real time, so both sides are the Release build players run: the sanitized
// harness's rollbacks are slower than real time on a busy machine, and its frames would wait for
// its own slowness, not for the network.
TEST_F(NetSim, AWholeLevelUnderBadConditionsEndsTheSameOnBothSides) {
  const std::string sim = SKORVANE_RELEASE_SIM;
  ASSERT_TRUE(fs::exists(sim)) << sim << " is built with the tests";
  const std::string port = std::to_string(kPortWholeLevel);
  ChildProcess h, j;
  ASSERT_TRUE(Start(
      h, {"--program-folder", host, "--null-device", "--net-host", port, "--level", "0", "--pilot",
          "--frames", "0", "--record", host + "match.skvreplay", "--net-sim",
          "delay=50,jitter=10,loss=5,duplicate=1,reorder=2", "--state", "1000000:" + host + "end.json"},
      sim));
  ASSERT_TRUE(WaitForLine(h, "Warte auf einen Mitspieler", 60)) << h.StderrText();
  ASSERT_TRUE(Start(
      j, {"--program-folder", join, "--null-device", "--net-join", "127.0.0.1:" + port, "--pilot", "--frames",
          "0", "--record", join + "match.skvreplay", "--state", "1000000:" + join + "end.json"},
      sim));
  ASSERT_TRUE(h.Wait(600)) << "the host's match did not end";
  ASSERT_TRUE(j.Wait(30)) << "the joining side's match did not end";
  ASSERT_EQ(h.ExitCode(), 0) << h.StderrText();
  ASSERT_EQ(j.ExitCode(), 0) << j.StderrText();

  for (const std::string& dir : {host, join}) {
    const Json s = ReadState(dir + "end.json");
    const Json& n = s["net"];
    EXPECT_LE(n["maxRollback"].i(), 8) << dir;
    EXPECT_GT(n["rollbackFrames"].i(), 0) << dir << ": the conditions made it predict";
    EXPECT_EQ(n["desyncFrame"].i(), -1) << dir;
    EXPECT_GT(n["rtt"].i(), 50) << dir;
  }
  EXPECT_EQ(ReadState(host + "end.json")["net"]["role"].str, "host");
  EXPECT_EQ(ReadState(join + "end.json")["net"]["role"].str, "join");

  const treplay a = Decode(host + "match.skvreplay"), b = Decode(join + "match.skvreplay");
  for (const std::string& dir : {host, join})
    EXPECT_EQ(ReadState(dir + "end.json")["net"]["stallFrames"].i(), 0) << dir << ": a frame waited";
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
  ASSERT_TRUE(WaitForLine(h, "Warte auf einen Mitspieler", 60)) << h.StderrText();
  SimResult j = RunSim({"--program-folder", join, "--null-device", "--net-join", "127.0.0.1:" + port,
                        "--frames", "120", "--state", "120:" + join + "end.json"});
  EXPECT_EQ(j.exitCode, 0) << j.stderrText;
  EXPECT_NE(j.stderrText.find("Abgelehnt: andere Spieldaten (level1.lvl)"), std::string::npos)
      << j.stderrText;
  EXPECT_TRUE(ReadState(join + "end.json")["menuActive"].b);
  ASSERT_TRUE(h.Wait(30));
  EXPECT_EQ(h.ExitCode(), 0);
  EXPECT_NE(h.StderrText().find("Abgelehnt: andere Spieldaten"), std::string::npos) << h.StderrText();
}

// Strangers knock at a waiting host: another game version and another protocol are refused with
// their reason, garbage is dropped without an answer; each time the host says why and waits on,
// and a right player then joins and plays.
TEST_F(NetSim, RefusedHandshakesLeaveTheHostWaitingForTheRightPlayer) {
  const int port = kPortStrangers;
  ChildProcess h, j;
  ASSERT_TRUE(Start(h, {"--program-folder", host, "--null-device", "--net-host", std::to_string(port),
                        "--pilot", "--frames", "1500", "--state", "1500:" + host + "end.json"}));
  ASSERT_TRUE(WaitForLine(h, "Warte auf einen Mitspieler", 60)) << h.StderrText();

  tnetpacket otherVersion = StrangersHello();
  otherVersion.gameVersion = "0.0.9-other";
  const tknock a = Knock(port, EncodeNetPacket(otherVersion));
  ASSERT_TRUE(a.connected);
  ASSERT_TRUE(a.answered);
  EXPECT_EQ(a.answer.kind, NetKind::Refuse);
  EXPECT_EQ(a.answer.refusal, NetRefusal::GameVersion);
  EXPECT_NE(a.answer.text.find("0.0.9-other"), std::string::npos) << a.answer.text;
  EXPECT_TRUE(a.disconnected) << "the host hangs up after its refusal";

  std::vector<uint8_t> otherProtocol = EncodeNetPacket(StrangersHello());
  otherProtocol[5] = 99;  // the protocol version after magic and kind
  const tknock b = Knock(port, otherProtocol);
  ASSERT_TRUE(b.answered);
  EXPECT_EQ(b.answer.kind, NetKind::Refuse);
  EXPECT_EQ(b.answer.refusal, NetRefusal::Protocol);

  const std::string garbageText = "GET / HTTP/1.0\r\n\r\n";
  const tknock c = Knock(port, std::vector<uint8_t>(garbageText.begin(), garbageText.end()));
  ASSERT_TRUE(c.connected);
  EXPECT_FALSE(c.answered) << "garbage gets no answer";
  EXPECT_TRUE(c.disconnected) << "garbage gets its connection closed";

  ASSERT_TRUE(Start(j, {"--program-folder", join, "--null-device", "--net-join",
                        "127.0.0.1:" + std::to_string(port), "--pilot", "--frames", "0"}));
  ASSERT_TRUE(h.Wait(120));
  ASSERT_TRUE(j.Wait(30)) << "the host's end reaches the joining side";
  EXPECT_EQ(h.ExitCode(), 0) << h.StderrText();
  const std::string said = h.StderrText();
  EXPECT_NE(said.find(std::string("Abgelehnt: andere Spielversion (0.0.9-other / ") + GameVersion() + ")."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Abgelehnt: das andere Spiel spricht eine andere Protokollversion."), std::string::npos)
      << said;
  const std::string log = ReadFile(host + "skorvane.log");
  EXPECT_NE(log.find("Netzwerkspiel: unbrauchbares Paket verworfen (not a packet of ours)"),
            std::string::npos)
      << log;
  const Json s = ReadState(host + "end.json");
  EXPECT_TRUE(s["net"]["connected"].b) << "the right player joined";
  EXPECT_FALSE(s["menuActive"].b) << "and plays";
  EXPECT_GT(s["levelPos"].d(), 0);
  EXPECT_EQ(j.ExitCode(), 0) << j.StderrText();
  EXPECT_NE(j.StderrText().find("Der Mitspieler hat das Spiel beendet."), std::string::npos)
      << j.StderrText();
}

// A third machine while two play is refused; the match goes on.
TEST_F(NetSim, AThirdMachineIsRefused) {
  const std::string port = std::to_string(kPortThird);
  const std::string third = MakeTempFolder("net_third");
  CopyGameFolder(third);
  ChildProcess h, j;
  ASSERT_TRUE(Start(h, {"--program-folder", host, "--null-device", "--net-host", port, "--pilot", "--frames",
                        "600", "--state", "600:" + host + "end.json"}));
  ASSERT_TRUE(WaitForLine(h, "Warte auf einen Mitspieler", 60)) << h.StderrText();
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
  EXPECT_TRUE(s["net"]["connected"].b) << "the match still runs";
  EXPECT_FALSE(s["menuActive"].b);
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
  ASSERT_TRUE(WaitForLine(h, "Warte auf einen Mitspieler", 60)) << h.StderrText();
  ASSERT_TRUE(Start(j, {"--program-folder", join, "--null-device", "--net-join", "127.0.0.1:" + port,
                        "--pilot", "--frames", "0"}));
  ASSERT_TRUE(WaitForLine(h, "Mitspieler gefunden", 60)) << h.StderrText();
  // A few seconds into the level, after the briefing.
  EXPECT_FALSE(h.Wait(3 + kNetBriefingMs / 1000));
  kill(j.Pid(), SIGKILL);
  ASSERT_TRUE(h.Wait(14)) << "the host still waits";
  EXPECT_EQ(h.ExitCode(), 0) << h.StderrText();
  // Whichever comes first: ENet's own timeout of the peer, or ours of its packets.
  const std::string said = h.StderrText();
  EXPECT_TRUE(said.find("Die Verbindung ist abgerissen.") != std::string::npos ||
              said.find("Die Verbindung ist getrennt.") != std::string::npos)
      << said;
  const Json s = ReadState(host + "end.json");
  EXPECT_TRUE(s["menuActive"].b);
  EXPECT_FALSE(s["net"]["connected"].b);
  EXPECT_EQ(s["lastPlayer"].i(), 0) << "the machine's own one-player setup is back";
  // The match's own bindings (device -2) and player count never reach the player's file.
  const std::string configAfter = ReadFile(host + "config.ini");
  EXPECT_EQ(configAfter.find("D=-2"), std::string::npos) << configAfter;
  EXPECT_NE(configAfter.find("0upK=200"), std::string::npos) << configAfter;
  EXPECT_NE(configAfter.find("playercnt=0"), std::string::npos) << configAfter;
  EXPECT_NE(configBefore.find("playercnt=0"), std::string::npos);
}

}  // namespace
