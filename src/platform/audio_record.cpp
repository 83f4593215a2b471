// The virtual audio device (silent, optionally recording) and the helpers both devices share.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio.h"

namespace plat {

// The first slot that isn't busy wins. With all of them busy, the smallest stamp, which is the
// longest-running playback, gives way: stamps {5, 3, 9} yield slot 1. The answer is -1 just for an
// empty list, and busy must be at least as long as startedAt.
int PickPlaybackSlot(const std::vector<uint64_t>& startedAt, const std::vector<bool>& busy) {
  if (startedAt.empty()) return -1;
  for (size_t k = 0; k < startedAt.size(); k++)
    if (!busy[k]) return (int)k;
  return (int)(std::min_element(startedAt.begin(), startedAt.end()) - startedAt.begin());
}

int MixerVolume(int volume) {
  // Maps 0..100 onto 0..128 with rounding: 50 gives 64, 33 gives 42 (42.24 before rounding).
  return (int)std::lround(std::clamp(volume, 0, 100) * 128 / 100.0);
}

void MixerPanning(int pan, uint8_t& left, uint8_t& right) {
  pan = std::clamp(pan, -100, 100);
  // The side panned towards keeps its full 255 and the opposite one fades linearly. A pan of -40
  // gives left 255 and right 153; 0 leaves both at 255.
  left = pan <= 0 ? 255 : (uint8_t)std::lround(255 * (100 - pan) / 100.0);
  right = pan >= 0 ? 255 : (uint8_t)std::lround(255 * (100 + pan) / 100.0);
}

namespace {

AudioCall Call(AudioCall::Kind kind, AudioHandle handle = 0, int volume = 0) {
  AudioCall c;
  c.kind = kind;
  c.handle = handle;
  c.volume = volume;
  return c;
}

bool Readable(const std::string& path) {
  std::error_code ec;
  // The error_code overloads keep a missing file from throwing. ec has to be tested last: a
  // failing file_size returns the largest value of its type, which would pass the > 0 test.
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

}  // namespace

bool RecordingAudioDevice::Init(int frequency) {
  // The frequency travels in the volume field of the recorded call.
  Record(Call(AudioCall::Init, 0, frequency));
  return !failInit;
}

void RecordingAudioDevice::SetMasterVolume(int volume) {
  Record(Call(AudioCall::MasterVolume, 0, volume));
}

void RecordingAudioDevice::Free() {
  Record(Call(AudioCall::Free));
  // Emptying the lists invalidates the handles given out before, and numbering starts again from
  // the first one.
  samples_.clear();
  music_.clear();
}

AudioHandle RecordingAudioDevice::LoadSample(const std::string& path, int maxPlaybacks) {
  AudioHandle h = 0;
  if (Readable(path) && maxPlaybacks > 0) {
    // One stamp per allowed playback; 0 marks an idle slot.
    samples_.push_back({std::vector<uint64_t>(maxPlaybacks, 0)});
    // A handle is the index plus one, which leaves 0 free to mean failure. A failed load is still
    // recorded below, with handle 0.
    h = (AudioHandle)samples_.size();
  }
  AudioCall c = Call(AudioCall::LoadSample, h, maxPlaybacks);
  c.path = path;
  Record(c);
  return h;
}

void RecordingAudioDevice::PlaySample(AudioHandle sample, int volume, int pan) {
  if (sample == 0 || sample > samples_.size()) return;
  std::vector<uint64_t>& slots = samples_[sample - 1].startedAt;
  std::vector<bool> busy(slots.size());
  for (size_t k = 0; k < slots.size(); k++) busy[k] = slots[k] != 0;
  // Can't be -1 here, since LoadSample refuses a sample without slots.
  int slot = PickPlaybackSlot(slots, busy);
  // Read before the new stamp goes in. With two slots, three plays in a row take slots 0, 1 and 0
  // again, the third with replaced set.
  bool replaced = busy[slot];
  slots[slot] = ++stamp_;
  AudioCall c = Call(AudioCall::PlaySample, sample, volume);
  c.pan = pan;
  c.slot = slot;
  c.replaced = replaced;
  Record(c);
}

int RecordingAudioDevice::ActivePlaybacks(AudioHandle sample) {
  if (sample == 0 || sample > samples_.size()) return 0;
  const std::vector<uint64_t>& s = samples_[sample - 1].startedAt;
  return (int)std::count_if(s.begin(), s.end(), [](uint64_t v) { return v != 0; });
}

std::vector<uint64_t> RecordingAudioDevice::SlotStamps(AudioHandle sample) const {
  if (sample == 0 || sample > samples_.size()) return {};
  return samples_[sample - 1].startedAt;
}

AudioHandle RecordingAudioDevice::LoadMusic(AudioCall::Kind kind, const std::string& path) {
  AudioHandle h = 0;
  if (Readable(path)) {
    // Appended first, so that the size below is a one-based number: the first music handle is
    // 0x10001, and the methods below subtract 0x10001 to get the index back.
    music_.push_back({});
    // Music handles follow the sample handles' numbering apart: tag them so a mix-up shows.
    h = 0x10000u + (AudioHandle)music_.size();
  }
  AudioCall c = Call(kind, h);
  c.path = path;
  Record(c);
  return h;
}

AudioHandle RecordingAudioDevice::LoadStream(const std::string& path) {
  return LoadMusic(AudioCall::LoadStream, path);
}
AudioHandle RecordingAudioDevice::LoadModule(const std::string& path) {
  return LoadMusic(AudioCall::LoadModule, path);
}

void RecordingAudioDevice::SetMusicVolume(AudioHandle music, int volume) {
  Record(Call(AudioCall::MusicVolume, music, volume));
  // The call above is recorded even for an unknown handle, but state changes just for a loaded
  // one. The first comparison also keeps the unsigned subtraction from wrapping round.
  if (music > 0x10000u && music - 0x10000u <= music_.size()) music_[music - 0x10001u].volume = volume;
}

void RecordingAudioDevice::PlayMusic(AudioHandle music) {
  Record(Call(AudioCall::PlayMusic, music));
  if (music > 0x10000u && music - 0x10000u <= music_.size()) music_[music - 0x10001u].playing = true;
}

void RecordingAudioDevice::StopMusic(AudioHandle music) {
  Record(Call(AudioCall::StopMusic, music));
  if (music > 0x10000u && music - 0x10000u <= music_.size()) music_[music - 0x10001u].playing = false;
}

bool RecordingAudioDevice::IsMusicPlaying(AudioHandle music) {
  return music > 0x10000u && music - 0x10000u <= music_.size() && music_[music - 0x10001u].playing;
}

std::unique_ptr<AudioDevice> CreateSilentAudioDevice() {
  return std::make_unique<RecordingAudioDevice>(false);
}

}  // namespace plat
