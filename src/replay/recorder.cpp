// The replay recorder: takes the level's start in StartLevel, a frame record after every frame,
// and hands the encoded file to a writer thread when the level ends.
#include "replay/recorder.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "audio/audio.h"
#include "base/atomicfile.h"
#include "base/language.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/timer.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "replay/playback.h"
#include "replay/replay_file.h"
#include "replay/replay_state.h"
#include "world/frontend.h"
#include "world/scores.h"

namespace fs = std::filesystem;

namespace {

enum class Target { Nothing, UserFolder, NextLevelFile };

// A file to write, and what came of it.
struct twritejob {
  std::string bytes;
  std::string path;
  std::string pruneFolder;     // Replays/, pruned after the write; empty for the harness's file
  std::set<std::string> keep;  // the replays behind the highscores, never pruned
  std::string error;
};

struct trecorder {
  Target target = Target::Nothing;
  std::string path;
  std::string gameVersion;
  bool active = false;
  // Where the level being recorded goes: this file, or (empty) Replays/ in the user folder.
  std::string into;
  bool endSeen = false;
  LevelEnd how = LevelEnd::Shutdown;
  trandomstate loadRandom;
  treplay r;
  uint8_t pending[kReplayMaxEvents] = {};
  int pendingCount = 0;

  bool held = false;

  std::thread writer;
  std::atomic<bool> written{false};
  twritejob job;
  // The file name in Replays/ of the last level's replay, for the highscore its score may enter.
  std::string lastFile;
};
trecorder rec;

constexpr size_t kKeepNewest = 50;

int64_t ScoreNow() {
  int64_t sum = 0;
  for (int32_t k = 0; k <= lastPlayer && k < 2; ++k) sum += playerStates[k].score;
  return sum;
}

void Write(twritejob& job) {
  if (!WriteFileAtomic(job.path, job.bytes, job.error)) return;
  if (!job.pruneFolder.empty()) PruneReplays(job.pruneFolder, kKeepNewest, job.keep);
}

// The name is taken here, on the frame's thread, so the highscore entered after this level knows
// it before the file is written. The writer before has been joined: what exists is settled.
bool ChooseUserFile(const treplay& r, std::string& path, std::string& error) {
  const std::string folder = ReplayFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder + ": " + ec.message();
    return false;
  }
  for (int serial = 1; serial < 1000; ++serial) {
    path = folder + ReplayFileName(r.recordedAt, r.levelIndex, r.score, serial);
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
  }
  error = folder + ": no free name";
  return false;
}

// The file's name when it lies in Replays/ itself (the harness may record there too).
std::string NameInReplayFolder(const std::string& path) {
  const std::string folder = ReplayFolder();
  if (folder.empty()) return "";
  std::error_code ec;
  const fs::path p(path);
  const fs::path parent = fs::weakly_canonical(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec);
  if (ec || parent != fs::weakly_canonical(fs::path(folder).parent_path(), ec) || ec) return "";
  return p.filename().string();
}

// The last file's outcome: its failure is the one log line a failed write costs.
void JoinWriter() {
  if (!rec.writer.joinable()) return;
  rec.writer.join();
  rec.written = false;
  if (!rec.job.error.empty()) LogWrite("Wiederholung konnte nicht gespeichert werden: " + rec.job.error);
  rec.job = twritejob{};
}

void Finish() {
  if (!rec.active) return;
  rec.active = false;
  treplay& r = rec.r;
  if (!rec.endSeen) {
    r.finalDigest = StateDigest();
    r.score = static_cast<int32_t>(std::clamp<int64_t>(ScoreNow(), INT32_MIN, INT32_MAX));
  }
  r.outcome = static_cast<uint8_t>(rec.how);
  JoinWriter();
  rec.lastFile.clear();
  if (!rec.into.empty()) {
    rec.job.path = rec.into;
  } else {
    if (userFolder.empty()) return;
    std::string error;
    if (!ChooseUserFile(r, rec.job.path, error)) {
      LogWrite("Wiederholung konnte nicht gespeichert werden: " + error);
      rec.job = twritejob{};
      r = treplay{};
      return;
    }
    rec.job.pruneFolder = ReplayFolder();
    for (const thighscorereplay& h : highscoreReplays)
      if (!h.file.empty()) rec.job.keep.insert(h.file);
  }
  rec.lastFile = NameInReplayFolder(rec.job.path);
  rec.job.bytes = EncodeReplay(r);
  r = treplay{};
  try {
    rec.writer = std::thread([] {
      Write(rec.job);
      rec.written = true;
    });
  } catch (const std::system_error&) {
    // No thread to be had: write here, late but whole.
    Write(rec.job);
    if (!rec.job.error.empty()) LogWrite("Wiederholung konnte nicht gespeichert werden: " + rec.job.error);
    rec.job = twritejob{};
  }
}

void Note(uint8_t e) {
  if (rec.pendingCount < kReplayMaxEvents) {
    rec.pending[rec.pendingCount++] = e;
  } else if (e == kReplayEscape) {
    // Escape ends the level: it must not be the one dropped.
    rec.pending[kReplayMaxEvents - 1] = e;
  }
}

}  // namespace

void RecordLevelsIntoUserFolder(const std::string& gameVersion) {
  rec.target = Target::UserFolder;
  rec.gameVersion = gameVersion;
}

void RecordNextLevelInto(const std::string& path, const std::string& gameVersion) {
  rec.target = Target::NextLevelFile;
  rec.path = path;
  rec.gameVersion = gameVersion;
}

void RecordNothing() {
  rec.target = Target::Nothing;
}

void StopRecording() {
  Finish();
  JoinWriter();
}

bool RecordingLevel() {
  return rec.active;
}

void RecorderHold(bool held) {
  rec.held = held;
}

void RecorderLoading() {
  rec.loadRandom = GetRandomState();
}

void RecorderStarting() {
  // A replay being started is not a level the player plays.
  if (PlaybackStarting()) return;
  // A level not recorded has no replay for the highscore it may give.
  if (!rec.active) rec.lastFile.clear();
  if (rec.target == Target::Nothing || rec.active) return;
  JoinWriter();
  treplay& r = rec.r;
  r = treplay{};
  r.gameVersion = rec.gameVersion;
  r.levelIndex = levelIndex;
  if (levelIndex >= 0 && levelIndex < static_cast<int32_t>(levelFiles.size()))
    r.levelFile = levelFiles[static_cast<size_t>(levelIndex)];
  r.language = language.code;
  r.dataDigest = DataDigest(levelIndex);
  r.recordedAt = static_cast<int64_t>(std::time(nullptr));
  r.lastPlayer = lastPlayer;
  r.randomMusic = randomMusic;
  r.options = CurrentReplayOptions();
  r.gameSpeed = GameSpeed;
  r.slowTimer = slowTimer;
  r.tickAccumulator = tickAccumulator;
  r.loadRandom = rec.loadRandom;
  r.startRandom = GetRandomState();
  for (int k = 0; k < 2; ++k) {
    r.players[k] = playerStates[k];
    r.players[k].ship = nullptr;
  }
  rec.active = true;
  rec.into = rec.target == Target::NextLevelFile ? rec.path : std::string();
  rec.endSeen = false;
  rec.how = LevelEnd::Shutdown;
  rec.pendingCount = 0;
  // Only the next level: a second one would overwrite the file.
  if (rec.target == Target::NextLevelFile) rec.target = Target::Nothing;
}

void RecorderStarted() {
  if (rec.active) rec.r.startedRandom = GetRandomState();
}

void RecorderEnding(LevelEnd how) {
  if (!rec.active || rec.endSeen || rec.held) return;
  rec.endSeen = true;
  rec.how = how;
  rec.r.finalDigest = StateDigest();
  rec.r.score = static_cast<int32_t>(std::clamp<int64_t>(ScoreNow(), INT32_MIN, INT32_MAX));
}

void RecorderTypedKey(uint8_t ch) {
  // A typed character in the pad-lost range is no pad lost.
  if (!rec.active || rec.held || !IsReplayEvent(ch) || ch == kReplayPauseKey || IsPadLostEvent(ch)) return;
  Note(ch);
  if (ch == kReplayEscape && !menuActive) RecorderEnding(LevelEnd::Escape);
}

void RecorderPadLost(int32_t device) {
  if (rec.active && !rec.held) Note(static_cast<uint8_t>(kReplayPadLost + device));
}

void RecorderKeyUp(int virtualKey) {
  if (rec.active && !rec.held && virtualKey == kReplayPauseKey) Note(kReplayPauseKey);
}

void RecorderFrameDone() {
  if (rec.written) JoinWriter();
  if (!rec.active || rec.held) return;
  treplay& r = rec.r;
  treplayframe f;
  f.frameTime = rawFrameTime;
  // The actions as the ships read them: the bindings and the pads' standard layout together.
  for (int32_t k = 0; k <= lastPlayer && k < 2; ++k)
    for (int a = 0; a < kReplayActions; ++a)
      if (ActionDown(k, a)) f.input |= static_cast<uint16_t>(1u << (kReplayActions * k + a));
  f.eventCount = static_cast<uint8_t>(rec.pendingCount);
  std::copy(rec.pending, rec.pending + rec.pendingCount, f.events);
  rec.pendingCount = 0;
  r.frames.push_back(f);
  const bool levelOver = menuActive;
  if (!levelOver && r.frames.size() % kReplayDigestEvery == 0) r.digests.push_back(StateDigest());
  if (levelOver || r.frames.size() >= kReplayMaxFrames) Finish();
}

std::string ReplayFileName(int64_t recordedAt, int32_t levelIndex, int64_t score, int serial) {
  std::time_t t = static_cast<std::time_t>(recordedAt);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  char level[16];
  std::snprintf(level, sizeof level, "%02d", static_cast<int>(levelIndex) + 1);
  std::string name = std::string(stamp) + "_L" + level + "_S" + std::to_string(score);
  if (serial > 1) name += "_" + std::to_string(serial);
  return name + kReplayExtension;
}

std::string ReplayFolder() {
  return userFolder.empty() ? std::string() : userFolder + "Replays/";
}

std::string LastRecordedReplay() {
  return rec.lastFile;
}

void PruneReplays(const std::string& folder, size_t newest, const std::set<std::string>& keep) {
  static const std::regex ours(
      R"((\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)_L(\d{2,9})_S(-?\d{1,11})(_\d{1,3})?\.skvreplay)");
  struct entry {
    std::string name;
    int level;
    int64_t score;
  };
  std::vector<entry> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::string name = it->path().filename().string();
    std::smatch m;
    if (!std::regex_match(name, m, ours)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string head(sizeof kReplayMagic, '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size())) || !LooksLikeReplay(head)) continue;
    found.push_back({name, std::stoi(m[2].str()), std::stoll(m[3].str())});
  }
  // The names begin with the time: in name order, the newest last.
  std::sort(found.begin(), found.end(), [](const entry& a, const entry& b) { return a.name > b.name; });
  std::map<int, size_t> best;
  for (size_t i = 0; i < found.size(); ++i) {
    auto it = best.find(found[i].level);
    if (it == best.end() || found[i].score > found[it->second].score) best[found[i].level] = i;
  }
  for (size_t i = newest; i < found.size(); ++i) {
    if (best[found[i].level] == i || keep.count(found[i].name)) continue;
    fs::remove(folder + found[i].name, ec);
  }
}
