// The rollback session: handshake, input exchange, prediction, rollback, clock sync, the desync
// check and the match's end.
#include "net/session.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <vector>

#include "audio/audio.h"
#include "base/config.h"
#include "base/language.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/savestate.h"
#include "base/timer.h"
#include "effects/calm.h"
#include "gameplay/game.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "gameplay/rumble.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "net/packet.h"
#include "replay/recorder.h"
#include "replay/replay_state.h"
#include "replay/rerun.h"
#include "world/frontend.h"
#include "world/scores.h"

tnetstats netStats;
std::string netGameVersion;
std::function<std::unique_ptr<plat::NetTransport>()> netTransportMaker = [] {
  return plat::CreateEnetTransport();
};

namespace {

// Saved states: the one after each of the last frames (a rollback goes back at most to the
// last confirmed frame, at most kNetMaxPrediction behind).
constexpr int kRing = kNetMaxPrediction + 4;
// Packets handled per frame: a flood waits in the socket instead of stalling the frame.
constexpr int kMaxEventsPerFrame = 64;
// Synthetic bindings of the shared player records: device -2 is no device of any machine, so
// only the match's input bits press them.
constexpr int32_t kNetDevice = -2;
constexpr int32_t kNetCodeBase = 0x70;
constexpr double kFrameMs = 1000.0 / 60;

// What this machine had before the match; put back when it ends.
struct tlocalsetup {
  tplayer players[2];
  int32_t lastPlayer = 0;
  std::string language;
  treplayoptions options;
  int32_t levelReached = 0;
  int32_t levelIndex = 0;
  uint8_t randomMusic = 0;
};

// A frame's own record: the local input and the remote one (known or predicted).
struct tnetframe {
  uint8_t local = 0;
  uint8_t remote = 0;
  bool remoteKnown = false;
};

// Wiped with every session.
struct tsession {
  NetPhase phase = NetPhase::Off;
  NetRole role = NetRole::None;
  tnetoptions options;
  std::unique_ptr<plat::NetTransport> transport;
  uint32_t peer = 0;  // 0: none yet
  bool handshakeDone = false;
  uint32_t lastReceiveMs = 0;
  std::string status;  // what the waiting screen or the end says
  bool endedNormally = false;

  // The match.
  int32_t local = 0;
  int32_t delay = 0;
  uint32_t startMs = 0;
  double shiftMs = 0;     // the clock sync's slow-down so far
  int64_t frame = 0;      // frames run
  int64_t confirmed = 0;  // frames run with both inputs known, from a confirmed state
  int64_t remoteKnown = 0;
  int64_t localCaptured = 0;
  int64_t peerHas = 0;  // the last of our inputs the peer acknowledged
  int64_t peerFrame = 0;
  int64_t lastSyncWait = 0;
  uint32_t peerTime = 0, peerTimeAt = 0;
  std::vector<tnetframe> frames;  // by frame number
  std::map<int64_t, uint64_t> ownDigests, peerDigests;
  int32_t localBinding[kReplayActions][2] = {};
  bool interrupted = false;
  tlocalsetup saved;
  bool setupSaved = false;
  tnetplayer joiner;       // the host's: the joining player's setup, from the Hello
  bool levelOver = false;  // the level ended in a confirmed frame
  bool peerGone = false;
  // The briefing: when it ends, and the game as the level was loaded (the menu's frames under
  // the briefing draw from the generator as many times as this machine shows them).
  uint32_t briefingEndMs = 0;
  uint32_t lastKeepAliveMs = 0;
  tgamestate loaded;
};
// The transport of an ended session, still serviced a moment so its last packets (the quit, the
// last inputs) leave before the socket closes.
struct tlinger {
  std::unique_ptr<plat::NetTransport> transport;
  uint32_t until = 0;
};
tlinger linger;
tsession s;
tgamestate ring[kRing];

uint32_t Now() {
  return plat::NetNowMs();
}

void Send(const tnetpacket& p, plat::NetChannel channel) {
  if (!s.transport || !s.peer) return;
  const std::vector<uint8_t> bytes = EncodeNetPacket(p);
  s.transport->Send(s.peer, channel, bytes.data(), bytes.size());
}

tnetframe& Frame(int64_t f) {
  if (static_cast<int64_t>(s.frames.size()) <= f) s.frames.resize(static_cast<size_t>(f) + 64);
  return s.frames[static_cast<size_t>(f)];
}

std::string RefusalText(NetRefusal r, const std::string& detail) {
  switch (r) {
    case NetRefusal::Protocol:
      return Tr("Abgelehnt: das andere Spiel spricht eine andere Protokollversion.");
    case NetRefusal::GameVersion:
      return Tr("Abgelehnt: andere Spielversion") + " (" + detail + ").";
    case NetRefusal::Arithmetic:
      return Tr("Abgelehnt: das andere Spiel rechnet anders") + " (" + detail + ").";
    case NetRefusal::Data:
      return Tr("Abgelehnt: andere Spieldaten") + " (" + detail + ").";
    case NetRefusal::Busy:
      return Tr("Abgelehnt: dort laeuft schon ein Netzwerkspiel.");
    case NetRefusal::Language:
      return Tr("Abgelehnt: die Sprache des Gastgebers fehlt hier") + " (" + detail + ").";
  }
  return "";
}

void Refuse(uint32_t peer, NetRefusal r, const std::string& detail) {
  tnetpacket p;
  p.kind = NetKind::Refuse;
  p.refusal = r;
  p.text = detail;
  const std::vector<uint8_t> bytes = EncodeNetPacket(p);
  s.transport->Send(peer, plat::NetChannel::Reliable, bytes.data(), bytes.size());
  s.transport->Flush();
  s.transport->Disconnect(peer);
}

tnetplayer OwnPlayer() {
  // The machine's own player 1 setup.
  const tplayer& p = s.setupSaved ? s.saved.players[0] : playerStates[0];
  const uint8_t autoFire = s.setupSaved ? s.saved.options.autoFire[0] : gameConfig.autoFire[0];
  return {p.shipindex, p.colour, p.diff, autoFire};
}

// The host's options that change play, with each player's own auto-fire.
treplayoptions MatchOptions() {
  treplayoptions o = s.saved.options;
  o.autoFire[0] = OwnPlayer().autoFire;
  o.autoFire[1] = s.joiner.autoFire;
  return o;
}

void SaveLocalSetup() {
  if (s.setupSaved) return;
  for (int k = 0; k < 2; ++k) s.saved.players[k] = playerStates[k];
  s.saved.lastPlayer = lastPlayer;
  s.saved.language = language.code;
  s.saved.options = CurrentReplayOptions();
  s.saved.levelReached = levelReached;
  s.saved.levelIndex = levelIndex;
  s.saved.randomMusic = randomMusic;
  s.setupSaved = true;
}

void RestoreLocalSetup() {
  if (!s.setupSaved) return;
  for (int k = 0; k < 2; ++k) {
    playerStates[k] = s.saved.players[k];
    ShipOf(k);
  }
  lastPlayer = s.saved.lastPlayer;
  if (language.code != s.saved.language) UseLanguage(s.saved.language);
  ApplyReplayOptions(s.saved.options);
  // NOTE: a net match reaches no level of this machine's own game: the host picks any.
  levelReached = s.saved.levelReached;
  levelIndex = s.saved.levelIndex;
  randomMusic = s.saved.randomMusic;
  s.setupSaved = false;
}

// Back to the main menu, the level left as it stood.
void ToMenu() {
  ReleaseInputBits();
  StopMusic();
  RestoreLocalSetup();
  menuActive = true;
  briefingActive = introActive = creditsActive = endTextActive = nameEntryActive = false;
  setupScreen = levelScreen = controlsScreen = scoresScreen = false;
  GameSpeed = 30.0;
  slowTimer = 0;
}

void CloseTransport() {
  if (s.transport) {
    s.transport->Flush();
    if (s.peer) s.transport->Disconnect(s.peer);
    s.transport->Flush();
    linger.transport = std::move(s.transport);
    linger.until = Now() + 1500;
  }
  s.transport.reset();
  s.peer = 0;
  netStats.connected = false;
}

// The match ends here; the replay keeps the confirmed frames.
void EndMatch(const std::string& text, bool normal, LevelEnd how) {
  if (s.phase == NetPhase::Playing) {
    if (!normal) {
      // Back to the last state both sides agreed on: the replay ends there.
      if (s.confirmed < s.frame && s.frame - s.confirmed < kRing) ring[s.confirmed % kRing].Load();
      RecorderHold(false);
      if (RecordingLevel() && !menuActive) RecorderEnding(how);
    }
    RecorderHold(false);
    StopRecording();
    SetRumbleSeat(-1, {});
    KeepSceneDraws(false);
    ForgetHeldScene();
    ToMenu();
  } else if (s.phase == NetPhase::Briefing) {
    ToMenu();
  } else {
    RestoreLocalSetup();
  }
  if (!text.empty()) LogWrite("Netzwerkspiel: " + text);
  s.status = text;
  s.endedNormally = normal;
  s.phase = NetPhase::Ended;
  CloseTransport();
}

void Quit(NetQuitReason reason, const std::string& text, LevelEnd how) {
  tnetpacket p;
  p.kind = NetKind::Quit;
  p.reason = reason;
  p.frame = static_cast<uint32_t>(s.confirmed);
  Send(p, plat::NetChannel::Reliable);
  EndMatch(text, false, how);
}

int32_t DelayFromRoundTrip(uint32_t rttMs) {
  // A frame of delay per two frames of one-way latency beyond the first: the rest is predicted.
  const int oneWay = static_cast<int>(std::ceil(rttMs / 2.0 / kFrameMs));
  return std::clamp((oneWay - 1) / 2, 0, kNetMaxInputDelay);
}

void NoteRoundTrip(uint32_t echo, uint32_t held) {
  if (echo == 0) return;
  const uint32_t now = Now();
  const int64_t rtt = static_cast<int64_t>(now - echo) - held;
  if (rtt < 0 || rtt > 60000) return;
  // Smoothed: one late packet does not move the shown value much.
  netStats.rtt =
      netStats.rtt == 0 ? static_cast<int32_t>(rtt) : static_cast<int32_t>((netStats.rtt * 7 + rtt) / 8);
}

// Both players' records for the match: each side's own ship, colour and difficulty, and the
// synthetic bindings that only the match's input bits press.
void SharedPlayers(const tnetplayer& host, const tnetplayer& join) {
  const tnetplayer* from[2] = {&host, &join};
  for (int k = 0; k < 2; ++k) {
    tplayer& p = playerStates[k];
    p.shipindex = from[k]->shipindex;
    p.colour = from[k]->colour;
    p.diff = from[k]->diff;
    int32_t* keys[kReplayActions] = {&p.upK,     &p.downK,   &p.leftK,  &p.rightK,
                                     &p.shoot1K, &p.shoot2K, &p.changeK};
    int32_t* devices[kReplayActions] = {&p.upD,     &p.downD,   &p.leftD,  &p.rightD,
                                        &p.shoot1D, &p.shoot2D, &p.changeD};
    for (int a = 0; a < kReplayActions; ++a) {
      *keys[a] = kNetCodeBase + kReplayActions * k + a;
      *devices[a] = kNetDevice;
    }
    ShipOf(k);
  }
  lastPlayer = 1;
}

void StartMatch(const tnetplayer& host, const tnetplayer& join, int32_t levelK, uint32_t seed,
                const treplayoptions& options) {
  const tplayer own = s.saved.players[0];
  const int32_t b[kReplayActions][2] = {{own.upD, own.upK},         {own.downD, own.downK},
                                        {own.leftD, own.leftK},     {own.rightD, own.rightK},
                                        {own.shoot1D, own.shoot1K}, {own.shoot2D, own.shoot2K},
                                        {own.changeD, own.changeK}};
  for (int a = 0; a < kReplayActions; ++a) s.localBinding[a][0] = b[a][0], s.localBinding[a][1] = b[a][1];

  ApplyReplayOptions(options);
  SharedPlayers(host, join);
  introActive = creditsActive = endTextActive = nameEntryActive = false;
  setupScreen = levelScreen = controlsScreen = scoresScreen = optionsScreen = comfortScreen = replaysScreen =
      false;
  GameSpeed = 30.0;
  slowTimer = 0;
  tickAccumulator = 0;
  levelIndex = levelK;
  SeedRandom(seed);
  s.options.seed = seed;
  ResetScores();
  LoadLevel();
  // Both see the briefing (the keys wait), then the level starts from the game as loaded.
  menuActive = true;
  briefingActive = true;
  s.loaded.Save();
  s.phase = NetPhase::Briefing;
  // The joining side hears the Welcome half a round trip after it left the host, which starts
  // its briefing a whole round trip after sending it: both first frames come at about the same
  // moment, and neither side starts out predicting the other's late inputs.
  s.briefingEndMs = Now() + kNetBriefingMs + (s.local == 1 ? static_cast<uint32_t>(netStats.rtt) / 2 : 0);
}

void PlayLevel() {
  s.loaded.Load();
  StartLevel();
  // The music's draw depends on this machine's own music files: both go on from the same draws.
  SeedRandom(s.options.seed ^ 0x9E3779B9u);
  if (levelWatch.started) levelWatch.started();

  s.phase = NetPhase::Playing;
  ForgetHeldScene();
  KeepSceneDraws(true);
  s.frame = s.confirmed = s.remoteKnown = s.localCaptured = s.peerHas = s.peerFrame = 0;
  s.frames.assign(256, tnetframe{});
  s.frames[0].remoteKnown = true;
  s.delay = s.options.inputDelay >= 0 ? std::min(s.options.inputDelay, kNetMaxInputDelay)
                                      : DelayFromRoundTrip(static_cast<uint32_t>(netStats.rtt));
  netStats.inputDelay = s.delay;
  // The first frames' own input is none: it could not have been pressed yet.
  for (int64_t f = 1; f <= s.delay; ++f) Frame(f).local = 0;
  s.localCaptured = s.delay;
  s.startMs = Now();
  s.shiftMs = 0;
  s.lastSyncWait = 0;
  s.ownDigests.clear();
  s.peerDigests.clear();
  HoldInputBits(0);
  RecorderHold(true);
  ring[0].Save();
  // This machine's ship rumbles on the pads its own player 1 flies with.
  std::vector<int32_t> pads;
  if (const int32_t d = PadOfPlayer(1)) pads.push_back(d);
  for (int a = 0; a < kReplayActions; ++a) {
    const int32_t d = s.localBinding[a][0];
    if (d >= 1 && std::find(pads.begin(), pads.end(), d) == pads.end()) pads.push_back(d);
  }
  SetRumbleSeat(s.local, std::move(pads));
}

uint16_t BitsOf(int64_t f) {
  const tnetframe& n = Frame(f);
  const uint16_t host = s.local == 0 ? n.local : n.remote;
  const uint16_t join = s.local == 0 ? n.remote : n.local;
  return static_cast<uint16_t>(host | (join << kReplayActions));
}

uint8_t CaptureLocal() {
  uint8_t bits = 0;
  // As at home: an action bound to a key also takes the standard layout of this machine's first
  // player's pad (the match's own bindings take no pad control).
  for (int a = 0; a < kReplayActions; ++a)
    if (InputDown(s.localBinding[a][0], s.localBinding[a][1]) ||
        (s.localBinding[a][0] == 0 && padLayoutInput && padLayoutInput(0, a)))
      bits |= static_cast<uint8_t>(1u << a);
  return bits;
}

void CompareDigests() {
  for (auto it = s.peerDigests.begin(); it != s.peerDigests.end();) {
    auto own = s.ownDigests.find(it->first);
    if (own == s.ownDigests.end()) {
      ++it;
      continue;
    }
    if (own->second != it->second) {
      netStats.desyncFrame = it->first;
      Quit(NetQuitReason::Desync,
           Tr("Die Spiele laufen auseinander bei Bild") + " " + std::to_string(it->first) + ".",
           LevelEnd::Shutdown);
      return;
    }
    s.ownDigests.erase(own);
    it = s.peerDigests.erase(it);
  }
}

enum class Run { Drawn, Unseen, Again };

// Runs frame f (the one after the state now): drawn and heard, heard only (a second frame in one
// display frame), or again for a rollback (neither: its sounds were played when it first ran).
void RunFrame(int64_t f, Run how) {
  tnetframe& n = Frame(f);
  if (!n.remoteKnown) {
    // The other side's last known input, repeated.
    n.remote = Frame(s.remoteKnown).remote;
  }
  const bool confirm = f == s.confirmed + 1 && n.remoteKnown;
  RecorderHold(!confirm);
  HoldInputBits(BitsOf(f));
  // The host's comfort speed slows the level on both sides alike.
  const double step = GameSpeed / 60.0 * (menuActive ? 1.0 : GameSpeedFactor());
  if (how == Run::Again) {
    RerunFrame(step, BitsOf(f));
  } else {
    sceneHidden = how == Run::Unseen;
    FrameTime = step;
    StepFrameTimer();
    CalmFrameBegins();
    GameTick();
    sceneHidden = false;
  }
  if (confirm) {
    s.confirmed = f;
    RecorderFrameDone();
    if (menuActive) s.levelOver = true;
    if (f % kNetDigestEvery == 0) {
      const uint64_t d = StateDigest();
      s.ownDigests[f] = d;
      tnetpacket p;
      p.kind = NetKind::Digest;
      p.frame = static_cast<uint32_t>(f);
      p.digest = d;
      Send(p, plat::NetChannel::Reliable);
    }
  }
  RecorderHold(true);
  ring[f % kRing].Save();
}

void Rollback() {
  // Everything since the last confirmed frame runs again with what is known now.
  const int64_t from = s.confirmed;
  if (from >= s.frame || s.remoteKnown <= s.confirmed) return;
  ring[from % kRing].Load();
  const int64_t count = s.frame - from;
  for (int64_t f = from + 1; f <= s.frame; ++f) RunFrame(f, Run::Again);
  netStats.rollbackFrames += count;
  netStats.maxRollback = std::max(netStats.maxRollback, static_cast<int32_t>(count));
}

// No frame due: the picture of the last frame run, drawn again. Running a frame of no time
// instead would touch whatever a tick changes regardless of time, and the frames run would no
// longer be the other side's.
void DrawStill() {
  RedrawHeldScene();
}

void HandleInput(const tnetpacket& p) {
  s.peerFrame = std::max<int64_t>(s.peerFrame, p.frame);
  s.peerHas = std::max<int64_t>(s.peerHas, std::min<int64_t>(p.ack, s.localCaptured));
  if (p.time != 0 && static_cast<int32_t>(p.time - s.peerTime) > 0) {
    s.peerTime = p.time;
    s.peerTimeAt = Now();
  }
  NoteRoundTrip(p.echo, p.held);
  // Only what continues the known inputs counts, and never more than the window ahead of us.
  const int64_t limit = s.frame + kNetMaxPrediction + kNetMaxInputDelay + kNetMaxInputs;
  for (size_t i = 0; i < p.inputs.size(); ++i) {
    const int64_t f = static_cast<int64_t>(p.start) + static_cast<int64_t>(i);
    if (f != s.remoteKnown + 1 || f > limit) continue;
    tnetframe& n = Frame(f);
    n.remote = p.inputs[i];
    n.remoteKnown = true;
    s.remoteKnown = f;
  }
}

// Every input of ours the other side has not acknowledged, unsequenced (one lost packet costs
// nothing: the next carries the same), or reliably for the match's last ones.
void SendInputs(plat::NetChannel channel = plat::NetChannel::Unsequenced) {
  tnetpacket p;
  p.kind = NetKind::Input;
  p.ack = static_cast<uint32_t>(s.remoteKnown);
  p.frame = static_cast<uint32_t>(s.frame);
  p.start = static_cast<uint32_t>(s.peerHas + 1);
  for (int64_t f = s.peerHas + 1; f <= s.localCaptured && p.inputs.size() < kNetMaxInputs; ++f)
    p.inputs.push_back(Frame(f).local);
  p.time = Now();
  p.echo = s.peerTime;
  p.held = static_cast<uint16_t>(std::min<uint32_t>(Now() - s.peerTimeAt, 65535));
  Send(p, channel);
}

void SendHello() {
  tnetpacket p;
  p.kind = NetKind::Hello;
  p.gameVersion = s.options.gameVersion;
  p.arithmetic = NetArithmetic();
  p.player = OwnPlayer();
  p.time = Now();
  Send(p, plat::NetChannel::Reliable);
}

// The host's answer to a Hello: a refusal or the match.
void HostHello(uint32_t peer, const tnetpacket& p) {
  if (p.protocol != kNetProtocolVersion) {
    s.status = RefusalText(NetRefusal::Protocol, "");
    return Refuse(peer, NetRefusal::Protocol, std::to_string(kNetProtocolVersion));
  }
  if (p.gameVersion != s.options.gameVersion) {
    s.status = RefusalText(NetRefusal::GameVersion, p.gameVersion + " / " + s.options.gameVersion);
    return Refuse(peer, NetRefusal::GameVersion, s.options.gameVersion + " / " + p.gameVersion);
  }
  if (p.arithmetic != NetArithmetic()) {
    s.status = RefusalText(NetRefusal::Arithmetic, p.arithmetic + " / " + NetArithmetic());
    return Refuse(peer, NetRefusal::Arithmetic, NetArithmetic() + " / " + p.arithmetic);
  }
  s.peer = peer;
  netStats.connected = true;
  // The joining player, kept until the Ready.
  s.joiner = p.player;
  tnetpacket w;
  w.kind = NetKind::Welcome;
  w.gameVersion = s.options.gameVersion;
  w.arithmetic = NetArithmetic();
  w.player = OwnPlayer();
  w.time = Now();
  w.echo = p.time;
  w.levelIndex = s.options.levelIndex;
  w.levelFile = levelFiles[static_cast<size_t>(s.options.levelIndex)];
  w.language = language.code;
  w.dataDigest = DataDigest(s.options.levelIndex);
  w.seed = s.options.seed;
  w.options = MatchOptions();
  Send(w, plat::NetChannel::Reliable);
  s.status = Tr("Mitspieler gefunden, das Spiel beginnt...");
}

void JoinWelcome(const tnetpacket& w) {
  std::string detail;
  NetRefusal r{};
  bool refused = true;
  if (w.protocol != kNetProtocolVersion) {
    r = NetRefusal::Protocol;
  } else if (w.gameVersion != s.options.gameVersion) {
    r = NetRefusal::GameVersion, detail = s.options.gameVersion + " / " + w.gameVersion;
  } else if (w.arithmetic != NetArithmetic()) {
    r = NetRefusal::Arithmetic, detail = NetArithmetic() + " / " + w.arithmetic;
  } else if (w.levelIndex >= static_cast<int32_t>(levelFiles.size()) ||
             levelFiles[static_cast<size_t>(w.levelIndex)] != w.levelFile) {
    r = NetRefusal::Data, detail = w.levelFile;
  } else if (w.language != language.code && !UseLanguage(w.language)) {
    r = NetRefusal::Language, detail = w.language.empty() ? "de" : w.language;
  } else if (DataDigest(w.levelIndex) != w.dataDigest) {
    r = NetRefusal::Data, detail = w.levelFile;
  } else {
    refused = false;
  }
  if (refused) {
    const std::string text = RefusalText(r, detail);
    Refuse(s.peer, r, detail);
    s.peer = 0;
    EndMatch(text, false, LevelEnd::Shutdown);
    return;
  }
  NoteRoundTrip(w.echo, 0);
  tnetpacket ready;
  ready.kind = NetKind::Ready;
  ready.time = Now();
  ready.echo = w.time;
  Send(ready, plat::NetChannel::Reliable);
  s.local = 1;
  StartMatch(w.player, OwnPlayer(), w.levelIndex, w.seed, w.options);
}

void HandlePacket(const plat::NetEvent& ev) {
  tnetpacket p;
  std::string why;
  const bool fromPeer = s.peer != 0 && ev.peer == s.peer;
  if (!DecodeNetPacket(ev.data.data(), ev.data.size(), p, why)) {
    LogWrite("Netzwerkspiel: unbrauchbares Paket verworfen (" + why + ")");
    if (fromPeer && s.phase == NetPhase::Playing) {
      Quit(NetQuitReason::Nonsense, Tr("Die Verbindung sendet Unsinn; das Spiel ist beendet."),
           LevelEnd::Shutdown);
    } else if (!fromPeer && s.transport) {
      s.transport->Disconnect(ev.peer);
    }
    return;
  }
  if (s.role == NetRole::Host && !fromPeer) {
    // Only a Hello is heard from a newcomer, and only while nobody plays.
    if (p.kind != NetKind::Hello) return;
    if (s.peer != 0) return Refuse(ev.peer, NetRefusal::Busy, "");
    return HostHello(ev.peer, p);
  }
  if (!fromPeer) return;
  s.lastReceiveMs = Now();
  switch (p.kind) {
    case NetKind::Welcome:
      if (s.role == NetRole::Join && s.phase == NetPhase::Waiting) JoinWelcome(p);
      break;
    case NetKind::Ready:
      if (s.role == NetRole::Host && s.phase == NetPhase::Waiting) {
        NoteRoundTrip(p.echo, 0);
        s.local = 0;
        StartMatch(OwnPlayer(), s.joiner, s.options.levelIndex, s.options.seed, MatchOptions());
      }
      break;
    case NetKind::Refuse:
      EndMatch(RefusalText(p.refusal, p.text), false, LevelEnd::Shutdown);
      break;
    case NetKind::Input:
      if (s.phase == NetPhase::Playing) HandleInput(p);
      break;
    case NetKind::Digest:
      if (s.phase == NetPhase::Playing && s.peerDigests.size() < 64) s.peerDigests[p.frame] = p.digest;
      break;
    case NetKind::Quit: {
      std::string text = Tr("Der Mitspieler hat das Spiel beendet.");
      if (p.reason == NetQuitReason::Desync) {
        netStats.desyncFrame = p.frame;
        text = Tr("Die Spiele laufen auseinander bei Bild") + " " + std::to_string(p.frame) + ".";
      } else if (p.reason == NetQuitReason::Nonsense) {
        text = Tr("Die Verbindung sendet Unsinn; das Spiel ist beendet.");
      }
      EndMatch(text, false, LevelEnd::Escape);
      break;
    }
    case NetKind::Hello:
      break;
  }
}

void PollTransport() {
  plat::NetEvent ev;
  for (int i = 0; i < kMaxEventsPerFrame && s.transport && s.transport->Poll(ev); ++i) {
    switch (ev.type) {
      case plat::NetEvent::Connected:
        if (s.role == NetRole::Join && s.peer == 0) {
          s.peer = ev.peer;
          s.lastReceiveMs = Now();
          netStats.connected = true;
          s.status = Tr("Verbunden, warte auf den Gastgeber...");
          SendHello();
        }
        break;
      case plat::NetEvent::Received:
        HandlePacket(ev);
        break;
      case plat::NetEvent::Disconnected:
        if (ev.peer == s.peer) {
          if (s.role == NetRole::Host && s.phase == NetPhase::Waiting) {
            s.peer = 0;
            netStats.connected = false;
          } else if (s.phase == NetPhase::Playing) {
            // Its last inputs may still confirm the level's end: the frame decides.
            s.peerGone = true;
          } else if (s.phase != NetPhase::Ended) {
            EndMatch(Tr("Die Verbindung ist getrennt."), false, LevelEnd::Shutdown);
          }
        } else if (s.role == NetRole::Join && s.peer == 0 && s.phase == NetPhase::Waiting) {
          EndMatch(Tr("Keine Verbindung zum Gastgeber."), false, LevelEnd::Shutdown);
        }
        break;
      default:
        break;
    }
  }
}

void PlayFrames() {
  const uint32_t now = Now();
  const uint32_t quiet = now - s.lastReceiveMs;
  s.interrupted = quiet >= kNetInterruptedMs;
  if (quiet >= kNetTimeoutMs) {
    EndMatch(Tr("Die Verbindung ist abgerissen."), false, LevelEnd::Shutdown);
    return;
  }
  Rollback();

  // The frames due by the clock (at most two at once: a long stall is not caught up).
  const double elapsed = static_cast<double>(now - s.startMs) - s.shiftMs;
  int64_t due = static_cast<int64_t>(elapsed / kFrameMs) + 1 - s.frame;
  // Clock sync: the side ahead of the other waits a frame now and then.
  const int64_t rttFrames = static_cast<int64_t>(netStats.rtt / kFrameMs);
  const int64_t advantage = s.frame - (s.peerFrame + rttFrames / 2);
  if (due > 0 && advantage >= 2 && s.frame - s.lastSyncWait >= 20) {
    s.lastSyncWait = s.frame;
    s.shiftMs += kFrameMs;
    --due;
  }
  due = std::clamp<int64_t>(due, 0, 2);
  bool drawn = false;
  for (int64_t k = 0; k < due; ++k) {
    const int64_t next = s.frame + 1;
    if (next - s.remoteKnown > kNetMaxPrediction) {
      netStats.stallFrames += due - k;
      // The clock waits with the game: the frames not run are not run later in a rush.
      s.shiftMs += static_cast<double>(due - k) * kFrameMs;
      break;
    }
    if (s.localCaptured < next + s.delay) {
      Frame(next + s.delay).local = CaptureLocal();
      s.localCaptured = next + s.delay;
    }
    const bool last = k + 1 == due;
    RunFrame(next, last ? Run::Drawn : Run::Unseen);
    s.frame = next;
    drawn = drawn || last;
    if (s.levelOver) break;
  }
  if (drawn)
    HoldKeptScene();
  else
    DrawStill();
  if (s.interrupted)
    DrawFontText(Tr("Verbindung unterbrochen"), 312, 300, ColorRGB(255, 80, 80), -1, 0,
                 FixedTexture(fixedtex::font), 30);
  SendInputs();
  CompareDigests();
  if (s.phase != NetPhase::Playing) return;
  // The level's end counts once its frame is confirmed: a predicted end may yet be undone. The
  // frames after it change nothing, so the state now is the end's.
  if (s.levelOver) {
    // The last inputs go reliably: the other side may still need them to confirm the end.
    SendInputs(plat::NetChannel::Reliable);
    EndMatch(Tr("Das Netzwerkspiel ist zu Ende."), true, LevelEnd::Won);
  } else if (s.peerGone) {
    EndMatch(Tr("Die Verbindung ist getrennt."), false, LevelEnd::Shutdown);
  }
}

}  // namespace

bool ParseNetAddress(const std::string& text, std::string& host, uint16_t& port, uint16_t defaultPort) {
  port = defaultPort;
  std::string portText;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':') return false;
      portText = text.substr(close + 2);
      if (portText.empty()) return false;
    }
  } else {
    const size_t colon = text.rfind(':');
    host = text.substr(0, colon);
    if (colon != std::string::npos) {
      portText = text.substr(colon + 1);
      if (portText.empty()) return false;
    }
  }
  if (host.empty()) return false;
  return portText.empty() || ParseNetPort(portText, port);
}

bool ParseNetPort(const std::string& text, uint16_t& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long v = std::stol(text);
  if (v < 1 || v > 65535) return false;
  port = static_cast<uint16_t>(v);
  return true;
}

namespace {
bool Open(NetRole role, const tnetoptions& o, std::string& error) {
  if (NetSessionOpen()) {
    error = "a network game is already open";
    return false;
  }
  s = tsession{};
  netStats = tnetstats{};
  s.role = role;
  netStats.role = role;
  s.options = o;
  s.transport = netTransportMaker();
  if (o.conditions.Any())
    s.transport = plat::WithConditions(std::move(s.transport), o.conditions, o.seed ^ 0xA5A5u);
  SaveLocalSetup();
  return true;
}
}  // namespace

bool NetHost(uint16_t port, const tnetoptions& o, std::string& error) {
  if (o.levelIndex < 0 || o.levelIndex >= static_cast<int32_t>(levelFiles.size())) {
    error = "level " + std::to_string(o.levelIndex) + " is not in the catalogue";
    return false;
  }
  if (!Open(NetRole::Host, o, error)) return false;
  if (!s.transport->Listen(port, error)) {
    RestoreLocalSetup();
    s = tsession{};
    netStats = tnetstats{};
    return false;
  }
  s.phase = NetPhase::Waiting;
  s.status = Tr("Warte auf einen Mitspieler an Port") + " " + std::to_string(port) + "...";
  return true;
}

bool NetJoin(const std::string& address, uint16_t port, const tnetoptions& o, std::string& error) {
  if (!Open(NetRole::Join, o, error)) return false;
  if (!s.transport->Connect(address, port, error)) {
    RestoreLocalSetup();
    s = tsession{};
    netStats = tnetstats{};
    return false;
  }
  s.phase = NetPhase::Waiting;
  s.lastReceiveMs = Now();
  s.status = Tr("Verbinde mit") + " " + address + ":" + std::to_string(port) + "...";
  return true;
}

NetPhase NetPhaseNow() {
  return s.phase;
}

bool NetMatchRunning() {
  return s.phase == NetPhase::Playing;
}

void NetFrame() {
  if (linger.transport) {
    plat::NetEvent ev;
    for (int i = 0; i < kMaxEventsPerFrame && linger.transport->Poll(ev); ++i) {
    }
    if (static_cast<int32_t>(Now() - linger.until) >= 0) linger.transport.reset();
  }
  if (!NetSessionOpen()) return;
  PollTransport();
  if (s.phase == NetPhase::Waiting && s.role == NetRole::Join && s.peer == 0 &&
      Now() - s.lastReceiveMs >= kNetTimeoutMs) {
    EndMatch(Tr("Keine Verbindung zum Gastgeber."), false, LevelEnd::Shutdown);
    return;
  }
  if (s.phase == NetPhase::Briefing) {
    const uint32_t now = Now();
    if (now - s.lastReceiveMs >= kNetTimeoutMs) {
      EndMatch(Tr("Die Verbindung ist abgerissen."), false, LevelEnd::Shutdown);
      return;
    }
    // The other side hears that this one is still there (and measures the round trip).
    if (now - s.lastKeepAliveMs >= 100) {
      s.lastKeepAliveMs = now;
      SendInputs();
    }
    if (static_cast<int32_t>(now - s.briefingEndMs) >= 0) PlayLevel();
  }
  if (s.phase == NetPhase::Playing) PlayFrames();
}

bool NetSessionOpen() {
  return s.phase == NetPhase::Waiting || s.phase == NetPhase::Briefing || s.phase == NetPhase::Playing;
}

void NetSetLevel(int32_t levelK) {
  if (s.role == NetRole::Host && s.phase == NetPhase::Waiting && s.peer == 0 && levelK >= 0 &&
      levelK < static_cast<int32_t>(levelFiles.size()))
    s.options.levelIndex = levelK;
}

void NetCancel() {
  if (s.phase == NetPhase::Playing || s.phase == NetPhase::Briefing) {
    Quit(NetQuitReason::Escape, Tr("Das Netzwerkspiel wurde beendet."), LevelEnd::Escape);
  } else if (s.phase == NetPhase::Waiting) {
    EndMatch(Tr("Das Warten wurde abgebrochen."), false, LevelEnd::Shutdown);
  }
}

void NetDismiss() {
  if (s.phase == NetPhase::Ended) {
    s.phase = NetPhase::Off;
    s.status.clear();
  }
}

std::string NetStatusText() {
  return s.status;
}

bool NetEndedNormally() {
  return s.phase == NetPhase::Ended && s.endedNormally;
}

int32_t NetLocalPlayer() {
  return s.local;
}

void NetLocalBinding(int action, int32_t& device, int32_t& code) {
  device = s.localBinding[action][0];
  code = s.localBinding[action][1];
}

std::string NetFrameLine() {
  // The frames rolled back: all so far, and the most at once.
  std::string line = "RTT " + std::to_string(netStats.rtt) + " ms  " + Tr("Verzoegerung") + " " +
                     std::to_string(netStats.inputDelay) + "  Rollback " +
                     std::to_string(netStats.rollbackFrames) + " (max " +
                     std::to_string(netStats.maxRollback) + ")";
  if (s.interrupted) line += "  " + Tr("Verbindung unterbrochen");
  return line;
}

std::string NetArithmetic() {
  // The simulation's sines and roots are our own, with contraction and fast-math off in every
  // unit: processors and C libraries agree. What is left to differ is a build that keeps
  // intermediate results in wider registers (x87) or one made with fast-math after all.
  std::string a = "eval" + std::to_string(FLT_EVAL_METHOD);
#if defined(__FAST_MATH__)
  a += " fast-math";
#endif
  return a;
}

bool NetLingering() {
  return linger.transport != nullptr;
}
