// The replay file: everything a level's run needs to be played again frame for frame, and its
// writer and reader. Replays are shared between players, so the reader trusts nothing: every
// size and count has a cap and every value a range.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "world/players.h"

inline constexpr char kReplayMagic[8] = {'S', 'K', 'V', 'R', 'E', 'P', 'L', 'Y'};
// 2: the simulation's sines and arc sines became our own routines (the same bits on every machine);
// a version-1 replay would drift on this build, so it is refused.
// 3: the comfort settings that change play (game speed, auto-fire); a version-2 file reads
// with today's defaults for them, as it was played.
inline constexpr uint16_t kReplayFormatVersion = 3;
// The oldest version this build plays as it was recorded.
inline constexpr uint16_t kReplayOldestPlayableVersion = 2;
inline constexpr const char* kReplayExtension = ".skvreplay";

// Caps. 8 Mi frames is over two hours at a thousand frames a second.
inline constexpr size_t kReplayMaxBytes = size_t{128} << 20;
inline constexpr uint32_t kReplayMaxFrames = uint32_t{1} << 23;
inline constexpr int kReplayMaxEvents = 8;
inline constexpr size_t kReplayMaxText = 255;
// A state digest follows every frame whose number is a multiple of this (but the last).
inline constexpr uint32_t kReplayDigestEvery = 300;
// The longest frame a replay may carry: an hour's stall.
inline constexpr double kReplayMaxFrameTime = 30.0 * 3600;

// What a frame's events may be: the Pause key released, Escape and f typed (the running level
// reacts to no other typed key), and a pad lost.
inline constexpr uint8_t kReplayPauseKey = 19, kReplayEscape = 27, kReplayFrameRateKey = 'f';
// A bound pad lost in the frame paused the level: kReplayPadLost + the pad's device number.
inline constexpr uint8_t kReplayPadLost = 0x80;
bool IsPadLostEvent(uint8_t e);
bool IsReplayEvent(uint8_t e);

// The seven bound actions of a ship, in the order of their input bits: bit 7 * k + a is action a
// of player k.
inline constexpr int kReplayActions = 7;

struct treplayframe {
  double frameTime = 0;  // as measured, before slow motion
  uint16_t input = 0;
  uint8_t eventCount = 0;
  uint8_t events[kReplayMaxEvents] = {};  // delivered before the frame, in order
};

// The options that change play or the random draws.
struct treplayoptions {
  uint8_t noanim = 0, alphastars = 0, lflares = 0, sflares = 0, sparks = 0, swaves = 0, glows = 0;
  int32_t PartDens = 2;
  // The frame times carry the speed already; it is kept for the viewer's pace and the score's mark.
  int32_t gameSpeed = 100;
  uint8_t autoFire[2] = {0, 0};
};

struct treplay {
  std::string gameVersion;
  uint64_t dataDigest = 0;
  int32_t levelIndex = 0;
  std::string levelFile;
  std::string language;    // catalogue code the level ran in, empty for German: texts time the HUD
  int64_t recordedAt = 0;  // seconds since 1970-01-01 UTC
  uint8_t outcome = 0;     // LevelEnd
  int32_t score = 0;       // the players' scores added up, as the level ended
  int32_t lastPlayer = 0;
  uint8_t randomMusic = 0;
  treplayoptions options;
  double gameSpeed = 30.0, slowTimer = 0, tickAccumulator = 0;
  // The generator as LoadLevel began (the enemies' draws), as StartLevel began (the star field)
  // and as it ended (the music's draw depends on the player's own music files).
  trandomstate loadRandom, startRandom, startedRandom;
  tplayer players[2];  // as the level starts; ship stays null
  std::vector<treplayframe> frames;
  std::vector<uint64_t> digests;  // after frames 300, 600, ... but the last
  uint64_t finalDigest = 0;       // the state as the level ended
};

enum class ReplayFault { None, NotReplay, Version, Cut, Damaged };

std::string EncodeReplay(const treplay& r);
// Reads a whole file's bytes. On a fault, why says what in one short English phrase.
ReplayFault DecodeReplay(const std::string& bytes, treplay& out, std::string& why);
// Reads only the start: the file is one of ours (magic) whatever its version.
bool LooksLikeReplay(const std::string& firstBytes);

// 64-bit FNV-1a, the digest of data, state and file alike.
struct tdigest {
  uint64_t value = 0xCBF29CE484222325ull;
  void Bytes(const void* data, size_t n);
  void U32(uint32_t v);
  void U64(uint64_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F64(double v);
  void Text(const std::string& s);
};

// Every field of a player record but the ship type reference, in one order for the file and the
// digest alike.
template <class Player, class Visitor>
void VisitPlayer(Player& p, Visitor&& v) {
  v(p.posX), v(p.posY), v(p.rockets), v(p.weapon), v(p.maxWeapon), v(p.colour), v(p.lightPhase);
  v(p.lightDelay), v(p.lightSet), v(p.health), v(p.scoreShown), v(p.score), v(p.diff);
  v(p.leftK), v(p.leftD), v(p.rightK), v(p.rightD), v(p.upK), v(p.upD), v(p.downK), v(p.downD);
  v(p.shoot1K), v(p.shoot1D), v(p.shoot2K), v(p.shoot2D), v(p.changeK), v(p.changeD);
  v(p.bank), v(p.fireCooldown), v(p.rocketCooldown), v(p.altSide), v(p.rocketSide), v(p.deathTimer);
  v(p.changeCooldown), v(p.shipindex);
}
