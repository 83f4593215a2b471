// Replay playback: the level's start from the file, then the recorded frames and the digest check.
#include "replay/playback.h"

#include <cstdio>
#include <filesystem>

#include "audio/audio.h"
#include "base/language.h"
#include "base/paths.h"
#include "base/text.h"
#include "base/timer.h"
#include "gameplay/game.h"
#include "gameplay/levelfiles.h"
#include "gameplay/padloss.h"
#include "gameplay/players.h"
#include "replay/replay_state.h"
#include "world/frontend.h"

namespace {

// The state of the one replay being played. Assigning a fresh tplayback resets it in place, so the
// address of lostPads handed to padLossWatch stays the same.
struct tplayback {
  bool active = false;
  bool starting = false;
  treplay r;
  size_t next = 0;  // frames run so far
  // The first differing frame, counted from one; -1 while all digests agreed.
  int64_t mismatch = -1;
  bool endSeen = false;
  uint64_t endDigest = 0;
  tinputquery savedInput = nullptr;
  tpadlayoutquery savedPadLayout = nullptr;
  std::vector<int32_t> lostPads;  // the pads the frame being played lost
};
tplayback play;

// The ships ask for a binding: pressed when any action bound to it was pressed in the frame.
bool RecordedInput(int32_t device, int32_t code) {
  if (!play.active || play.next >= play.r.frames.size()) return false;
  const uint16_t input = play.r.frames[play.next].input;
  for (int32_t k = 0; k <= lastPlayer && k < 2; ++k) {
    const tplayer& p = playerStates[k];
    // The row order is the bit order of the recorded input and must match the action numbers the
    // recorder passes to ActionDown. Player k's action a is bit kReplayActions * k + a: were there
    // seven actions, the second player's shoot1 (row 4) would be bit 11.
    const int32_t bindings[kReplayActions][2] = {
        {p.upD, p.upK},         {p.downD, p.downK},     {p.leftD, p.leftK},    {p.rightD, p.rightK},
        {p.shoot1D, p.shoot1K}, {p.shoot2D, p.shoot2K}, {p.changeD, p.changeK}};
    for (int a = 0; a < kReplayActions; ++a)
      if (bindings[a][0] == device && bindings[a][1] == code && (input >> (kReplayActions * k + a)) & 1u)
        return true;
  }
  return false;
}

void Compare(uint64_t expected, uint64_t actual) {
  // Runs before next is advanced, hence the + 1. Later mismatches are dropped, since one
  // divergence usually drags the following digests along.
  if (play.mismatch < 0 && expected != actual) play.mismatch = static_cast<int64_t>(play.next) + 1;
}

}  // namespace

ReplayProblem LoadReplayFile(const std::string& path, treplay& out, std::string& why) {
  // A pipe or a device under a replay's name would block or never end: only files are read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = "cannot read " + path + (ec ? "" : ": not a file");
    return ReplayProblem::Unreadable;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = "cannot read " + path;
    return ReplayProblem::Unreadable;
  }
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.append(buf, n);
    // One byte past the cap is enough to refuse it.
    if (bytes.size() > kReplayMaxBytes) break;
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    why = "cannot read " + path;
    return ReplayProblem::Unreadable;
  }
  std::string detail;
  switch (DecodeReplay(bytes, out, detail)) {
    case ReplayFault::None:
      return ReplayProblem::None;
    case ReplayFault::NotReplay:
      why = path + " is not a replay";
      return ReplayProblem::NotReplay;
    case ReplayFault::Version:
      why = path + " is a replay of another " + detail;
      return ReplayProblem::Version;
    case ReplayFault::Cut:
      why = path + " is cut: " + detail;
      return ReplayProblem::Cut;
    case ReplayFault::Damaged:
      why = path + " is damaged: " + detail;
      return ReplayProblem::Damaged;
  }
  return ReplayProblem::Damaged;
}

std::string ReplayProblemText(ReplayProblem p) {
  switch (p) {
    case ReplayProblem::None:
      return "";
    case ReplayProblem::Unreadable:
      return Tr("Die Wiederholung kann nicht gelesen werden.");
    case ReplayProblem::NotReplay:
      return Tr("Die Datei ist keine Wiederholung.");
    case ReplayProblem::Version:
      return Tr("Die Wiederholung hat ein anderes Format.");
    case ReplayProblem::Cut:
      return Tr("Die Wiederholung ist abgeschnitten.");
    case ReplayProblem::Damaged:
      return Tr("Die Wiederholung ist defekt.");
    case ReplayProblem::OtherData:
      return Tr("Die Wiederholung passt nicht zu den Spieldaten.");
  }
  return "";
}

ReplayProblem BeginPlayback(treplay&& r, std::string& why) {
  const int32_t k = r.levelIndex;
  // The index alone proves little, so the file name at that index must match too. The message
  // counts levels from one: index 2 is reported as level 3.
  if (k >= static_cast<int32_t>(levelFiles.size()) || levelFiles[static_cast<size_t>(k)] != r.levelFile) {
    why = "recorded against other data: level " + std::to_string(k + 1) + " is not " + r.levelFile + " here";
    return ReplayProblem::OtherData;
  }
  if (r.language != language.code && !UseLanguage(r.language)) {
    why = "recorded in the language \"" + r.language + "\", which this game has no catalogue for";
    return ReplayProblem::OtherData;
  }
  if (DataDigest(k) != r.dataDigest) {
    why = "recorded against other data: " + r.levelFile + ", its enemies or the ships differ";
    return ReplayProblem::OtherData;
  }
  // The checks above read r; from here its contents have moved into play and only p may be used.
  play = tplayback{};
  play.r = std::move(r);
  const treplay& p = play.r;

  ApplyReplayOptions(p.options);
  lastPlayer = p.lastPlayer;
  randomMusic = p.randomMusic;
  introActive = creditsActive = endTextActive = nameEntryActive = false;
  setupScreen = levelScreen = controlsScreen = scoresScreen = replaysScreen = false;
  levelIndex = k;
  // Makes RecorderStarting return early, so the replayed level is not recorded again.
  play.starting = true;
  // The generator is set at the three points where the recorder took it: before loading, before
  // starting and after starting.
  SetRandomState(p.loadRandom);
  LoadLevel();
  // Copied after LoadLevel, so the recorded values replace whatever loading left in the records.
  // The recorder stored them with a null ship pointer.
  for (int j = 0; j < 2; ++j) {
    playerStates[j] = p.players[j];
    ShipOf(j);
  }
  GameSpeed = p.gameSpeed;
  slowTimer = p.slowTimer;
  tickAccumulator = p.tickAccumulator;
  SetRandomState(p.startRandom);
  StartLevel();
  // Whatever StartLevel drew, the first frame begins with the recorded generator.
  SetRandomState(p.startedRandom);
  play.starting = false;

  // The live hooks are kept for EndPlayback to put back.
  play.savedInput = playerInput;
  play.savedPadLayout = padLayoutInput;
  playerInput = RecordedInput;
  // The recorded input already holds what the pads' standard layout pressed.
  padLayoutInput = nullptr;
  padLossWatch.replayed = &play.lostPads;
  play.active = true;
  return ReplayProblem::None;
}

bool PlaybackActive() {
  return play.active;
}
bool PlaybackStarting() {
  return play.starting;
}
int64_t PlaybackFramesRun() {
  return static_cast<int64_t>(play.next);
}
int64_t PlaybackFrameCount() {
  return static_cast<int64_t>(play.r.frames.size());
}

const treplayframe* PlaybackNextFrame() {
  return PlaybackFrameAhead(0);
}

const treplayframe* PlaybackFrameAhead(size_t k) {
  // With 10 frames and next at 8, k = 1 gives the last frame and k = 2 gives null.
  if (!play.active || play.next + k >= play.r.frames.size()) return nullptr;
  return &play.r.frames[play.next + k];
}

bool PlaybackFinished() {
  // False when no replay plays, even after a finished one was closed by EndPlayback.
  return play.active && play.next >= play.r.frames.size();
}
int64_t PlaybackMismatchFrame() {
  // EndPlayback resets this to -1, so it has to be read before that call.
  return play.mismatch;
}

void EndPlayback() {
  if (!play.active) return;
  // The hooks are restored before play is reset, as the reset wipes the saved pointers.
  playerInput = play.savedInput;
  padLayoutInput = play.savedPadLayout;
  padLossWatch.replayed = nullptr;
  play = tplayback{};
}

void PlaybackEnding(LevelEnd) {
  // The first ending counts. Its digest is taken at once, as RecorderEnding does, because the rest
  // of the frame may still change the state.
  if (!play.active || play.endSeen || play.next >= play.r.frames.size()) return;
  play.endSeen = true;
  play.endDigest = StateDigest();
}

void PlaybackTypedKey(uint8_t ch) {
  // The same menu test as in RecorderTypedKey, so both sides take the digest at the same key.
  if (play.active && ch == kReplayEscape && !menuActive) PlaybackEnding(LevelEnd::Escape);
}

void PlaybackFrameBegins() {
  if (!play.active || play.next >= play.r.frames.size()) return;
  const treplayframe& f = play.r.frames[play.next];
  FrameTime = f.frameTime;
  play.lostPads.clear();
  // The reverse of RecorderPadLost: the event less kReplayPadLost is the device number.
  for (int e = 0; e < f.eventCount; ++e)
    if (IsPadLostEvent(f.events[e])) play.lostPads.push_back(f.events[e] - kReplayPadLost);
}

void PlaybackFrameDone() {
  // Cleared even when no replay plays: a loss lasts for one frame.
  play.lostPads.clear();
  if (!play.active || play.next >= play.r.frames.size()) return;
  const size_t number = play.next + 1;
  const treplay& r = play.r;
  if (number == r.frames.size()) {
    // The last frame is checked against finalDigest only, even when its number is a multiple of
    // kReplayDigestEvery. If an ending was seen, its earlier digest stands in for the current
    // state.
    Compare(r.finalDigest, play.endSeen ? play.endDigest : StateDigest());
  } else if (number % kReplayDigestEvery == 0) {
    // Digests are stored from index 0: frame kReplayDigestEvery uses entry 0, twice that number
    // entry 1. An absent entry is skipped, not counted as a mismatch.
    const size_t d = number / kReplayDigestEvery - 1;
    if (d < r.digests.size()) Compare(r.digests[d], StateDigest());
  }
  // Advanced last, since RecordedInput and Compare take next as the frame still being played.
  ++play.next;
}
