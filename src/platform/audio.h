// Audio devices: SDL2_mixer for the game, and a virtual device (silent, optionally recording
// every call) for tests and machines without sound output. The audio unit holds one of them
// behind this small interface, chosen at run time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

using AudioHandle = uint32_t;  // 0 = nothing loaded; every call on 0 does nothing

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Opens output at frequency Hz and starts it. False when there is no output to open.
  virtual bool Init(int frequency) = 0;
  // Overall volume 0..100.
  virtual void SetMasterVolume(int volume) = 0;
  // Stops and releases everything; handles are invalid afterwards.
  virtual void Free() = 0;
  // A sample that sounds up to maxPlaybacks times at once; with all of them busy a new playback
  // replaces the one that has played longest.
  virtual AudioHandle LoadSample(const std::string& path, int maxPlaybacks) = 0;
  // Once from the start at the sample's own rate; volume 0..100, pan -100 (left) .. 100 (right).
  virtual void PlaySample(AudioHandle sample, int volume, int pan) = 0;
  // Playbacks of the sample still sounding.
  virtual int ActivePlaybacks(AudioHandle sample) = 0;
  // Music: a decoded stream (MP3) or a tracker module (IT, XM, MOD, S3M); both loop.
  virtual AudioHandle LoadStream(const std::string& path) = 0;
  virtual AudioHandle LoadModule(const std::string& path) = 0;
  virtual void SetMusicVolume(AudioHandle music, int volume) = 0;  // 0..100
  virtual void PlayMusic(AudioHandle music) = 0;                   // from its beginning, looping
  virtual void StopMusic(AudioHandle music) = 0;
  virtual bool IsMusicPlaying(AudioHandle music) = 0;
};

// SDL2_mixer output (modules through ModPlug, MP3 through mpg123). One music plays at a time.
std::unique_ptr<AudioDevice> CreateMixerAudioDevice();
// Keeps the whole logical state (handles for readable files, playbacks, what music plays) and
// sounds nothing.
std::unique_ptr<AudioDevice> CreateSilentAudioDevice();

// The playback slot a new playback takes: the first free one, else the one started first.
// startedAt: a rising stamp per slot (0 = never used); busy: still sounding.
int PickPlaybackSlot(const std::vector<uint64_t>& startedAt, const std::vector<bool>& busy);
// Volume 0..100 as SDL_mixer's 0..128, and pan -100..100 as left/right gains 0..255 (the far
// side fades out linearly, the near side stays full).
int MixerVolume(int volume);
void MixerPanning(int pan, uint8_t& left, uint8_t& right);

// What the virtual device was asked to do.
struct AudioCall {
  enum Kind {
    Init,
    MasterVolume,
    Free,
    LoadSample,
    PlaySample,
    LoadStream,
    LoadModule,
    MusicVolume,
    PlayMusic,
    StopMusic
  };
  Kind kind = Init;
  std::string path;        // loads
  AudioHandle handle = 0;  // result of a load, or the handle acted on
  int volume = 0;
  int pan = 0;
  int slot = -1;          // PlaySample: the slot taken
  bool replaced = false;  // PlaySample: that slot's earlier playback was cut off
};

// Silent, and records every call. Playbacks never end by themselves (nothing is mixed), so
// slots free up only when the sample is replaced. A load succeeds for a non-empty file.
class RecordingAudioDevice : public AudioDevice {
 public:
  explicit RecordingAudioDevice(bool record = true) : record_(record) {}
  bool Init(int frequency) override;
  void SetMasterVolume(int volume) override;
  void Free() override;
  AudioHandle LoadSample(const std::string& path, int maxPlaybacks) override;
  void PlaySample(AudioHandle sample, int volume, int pan) override;
  int ActivePlaybacks(AudioHandle sample) override;
  AudioHandle LoadStream(const std::string& path) override;
  AudioHandle LoadModule(const std::string& path) override;
  void SetMusicVolume(AudioHandle music, int volume) override;
  void PlayMusic(AudioHandle music) override;
  void StopMusic(AudioHandle music) override;
  bool IsMusicPlaying(AudioHandle music) override;

  std::vector<AudioCall> calls;
  bool failInit = false;  // Init reports no output
  // Per slot of a sample: the stamp of its playback (0 = free).
  std::vector<uint64_t> SlotStamps(AudioHandle sample) const;

 private:
  struct tsample {
    std::vector<uint64_t> startedAt;
  };
  struct tmusic {
    int volume = 100;
    bool playing = false;
  };
  AudioHandle LoadMusic(AudioCall::Kind kind, const std::string& path);
  void Record(const AudioCall& c) {
    if (record_) calls.push_back(c);
  }
  bool record_;
  uint64_t stamp_ = 0;
  std::vector<tsample> samples_;
  std::vector<tmusic> music_;
};

}  // namespace plat
