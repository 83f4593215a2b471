// A network match: two machines run the same level frame for frame at a fixed 60 frames a
// second. Each reads only its own player's keys; the other's input comes over the network and is
// predicted (the last one repeated) until it arrives, when the frames since are run again from
// the last state both sides agree on. Player 1 is the host's player, player 2 the joining one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/packet.h"
#include "platform/net.h"

enum class NetRole { None, Host, Join };

// What the harness shows under `net`.
struct tnetstats {
  NetRole role = NetRole::None;
  bool connected = false;
  int32_t rtt = 0;  // ms
  int32_t inputDelay = 0;
  int64_t rollbackFrames = 0;  // frames run again in all
  int32_t maxRollback = 0;
  int64_t stallFrames = 0;  // frames due that waited for the other side
  int64_t desyncFrame = -1;
};
extern tnetstats netStats;

// Prediction reaches this many frames past the other side's last input; then the game waits.
inline constexpr int kNetMaxPrediction = 8;
inline constexpr int kNetMaxInputDelay = 4;
// Confirmed frames between two state digests sent for the desync check.
inline constexpr int kNetDigestEvery = 60;
inline constexpr uint32_t kNetInterruptedMs = 750;
inline constexpr uint32_t kNetTimeoutMs = 10000;
// Both sides show the level's briefing this long before its first frame.
inline constexpr uint32_t kNetBriefingMs = 4000;

// The game's version the handshake compares; the program sets it at its start.
extern std::string netGameVersion;

struct tnetoptions {
  std::string gameVersion;
  int32_t levelIndex = 0;   // the host's level
  uint32_t seed = 1;        // the host's seed
  int32_t inputDelay = -1;  // -1: from the round trip
  plat::NetConditions conditions;
};

// Makes the transport of the next match (tests give a loopback end).
extern std::function<std::unique_ptr<plat::NetTransport>()> netTransportMaker;

bool NetHost(uint16_t port, const tnetoptions& o, std::string& error);
bool NetJoin(const std::string& address, uint16_t port, const tnetoptions& o, std::string& error);
// "host:port", "host" (defaultPort), "[v6]:port"; false on a bad port.
bool ParseNetAddress(const std::string& text, std::string& host, uint16_t& port,
                     uint16_t defaultPort = kNetDefaultPort);
// A port as typed: digits only, 1..65535.
bool ParseNetPort(const std::string& text, uint16_t& port);

enum class NetPhase { Off, Waiting, Briefing, Playing, Ended };
NetPhase NetPhaseNow();
// Waiting, briefing or playing: a session the other side takes part in (or is awaited for).
bool NetSessionOpen();
// The host's level while it waits (the menu's choice); ignored once the other side has joined.
void NetSetLevel(int32_t levelK);
// The level's frames are the match's: the frame loop calls NetFrame instead of the game tick.
bool NetMatchRunning();
// Every frame while a session is open (waiting or playing).
void NetFrame();
// Escape, the waiting screen's cancel and the shutdown: ends the session (for both sides).
void NetCancel();
// The last packets of an ended session are still on their way (the harness waits for them).
bool NetLingering();
// Forgets an ended session's text (the menu has shown it).
void NetDismiss();
// What the waiting screen or the end of the match says (in the player's language).
std::string NetStatusText();
// An ended match that ended by itself (the level's end), not by a fault or a quit.
bool NetEndedNormally();

// This side's player (0 host, 1 join) and the keys it flies with (device, code per action in
// the replay's order): the machine's own player 1 setup.
int32_t NetLocalPlayer();
void NetLocalBinding(int action, int32_t& device, int32_t& code);
// The f key's line during a match: round trip, input delay, frames rolled back.
std::string NetFrameLine();
// The build's arithmetic as the handshake compares it.
std::string NetArithmetic();
