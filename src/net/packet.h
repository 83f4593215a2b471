// The packets of a network match and their reader. Packets come from the network: the reader
// trusts nothing, every length and count has a cap and every value a range, and a packet that
// breaks one is refused whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_file.h"

inline constexpr uint16_t kNetProtocolVersion = 1;
inline constexpr uint16_t kNetDefaultPort = 47219;
inline constexpr uint8_t kNetMagic[4] = {'S', 'K', 'V', 'N'};
// No packet of ours is longer; the handshake's request is padded to exactly this much, so a
// reply (never larger than its request) cannot be used to amplify a forged request.
inline constexpr size_t kNetMaxPacket = 512;
// The Welcome carries four texts: at this cap it still fits in the Hello's size.
inline constexpr size_t kNetMaxText = 100;
inline constexpr int kNetMaxInputs = 64;

enum class NetKind : uint8_t {
  Hello = 1,
  Welcome = 2,
  Refuse = 3,
  Ready = 4,
  Input = 5,
  Digest = 6,
  Quit = 7
};

// Why a handshake is refused (both sides show the text that goes with it).
enum class NetRefusal : uint8_t {
  Protocol = 1,
  GameVersion = 2,
  Arithmetic = 3,
  Data = 4,
  Busy = 5,
  Language = 6
};
// Why a match ended for the other side too.
enum class NetQuitReason : uint8_t { Escape = 1, Desync = 2, Timeout = 3, Nonsense = 4 };

// What a player brings from their own setup.
struct tnetplayer {
  int32_t shipindex = 0;
  uint32_t colour = 0;
  double diff = 1.0;
  uint8_t autoFire = 0;  // the player's own comfort setting: it decides what a held fire key does
};

struct tnetpacket {
  NetKind kind = NetKind::Quit;
  // Hello and Welcome: who is talking.
  uint16_t protocol = kNetProtocolVersion;
  std::string gameVersion, arithmetic;
  tnetplayer player;
  uint32_t time = 0, echo = 0;  // ms of the sender's network clock; the last one received
  // Welcome: the match.
  int32_t levelIndex = 0;
  std::string levelFile, language;
  uint64_t dataDigest = 0;
  uint32_t seed = 0;
  treplayoptions options;
  // Refuse.
  NetRefusal refusal = NetRefusal::Protocol;
  std::string text;
  // Input: the sender's inputs for frames start .. start + inputs.size() - 1, the last frame of
  // ours it holds (ack), and the frame it runs.
  uint32_t ack = 0, frame = 0, start = 0;
  uint16_t held = 0;  // ms between receiving `echo` and sending this
  std::vector<uint8_t> inputs;
  // Digest: the state of a confirmed frame; Digest and Quit also use `frame`.
  uint64_t digest = 0;
  NetQuitReason reason = NetQuitReason::Escape;
};

std::vector<uint8_t> EncodeNetPacket(const tnetpacket& p);
// False with why (one English phrase) when the bytes are no packet of ours.
bool DecodeNetPacket(const uint8_t* data, size_t size, tnetpacket& out, std::string& why);
