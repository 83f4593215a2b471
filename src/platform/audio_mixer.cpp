// SDL2_mixer device. Each sample owns a block of mixer channels, one per simultaneous playback;
// SDL_mixer plays one music at a time, which is all the game asks for.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio.h"

namespace plat {
namespace {

// Plays samples and music through SDL2_mixer. Handles are 1-based indexes into samples_ and
// music_, and entries are only appended until Free clears both, so a handle stays valid until then
// and 0 can mean failure. A sample's playbacks run on its own channels, so busy effects never cut
// off another sample. Music shares one output, and current_ says whose it is. Until Init succeeds,
// the other calls do nothing or return 0 or false.
class MixerAudioDevice : public AudioDevice {
 public:
  ~MixerAudioDevice() override { Free(); }

  bool Init(int frequency) override {
    // A repeated Init keeps the device as first opened, even if the frequency differs.
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MOD | MIX_INIT_MP3);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // Drops the mixer's default channels so that numbering starts at 0, in step with channels_.
    Mix_AllocateChannels(0);
    open_ = true;
    return true;
  }

  void SetMasterVolume(int volume) override {
    if (open_) Mix_MasterVolume(MixerVolume(volume));
  }

  void Free() override {
    if (!open_) return;
    // Playback must end before the chunks and music it reads from are freed, and both are freed
    // while the mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (tsample& s : samples_) Mix_FreeChunk(s.chunk);
    for (tmusic& m : music_) Mix_FreeMusic(m.music);
    samples_.clear();
    music_.clear();
    current_ = 0;
    channels_ = 0;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
  }

  AudioHandle LoadSample(const std::string& path, int maxPlaybacks) override {
    if (!open_ || maxPlaybacks <= 0) return 0;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return 0;
    tsample s;
    s.chunk = chunk;
    // The block starts where the last one ended: after a first sample with 2 playbacks (channels 0
    // and 1), one with 3 gets channels 2 to 4 and channels_ becomes 5.
    s.firstChannel = channels_;
    s.startedAt.assign(maxPlaybacks, 0);
    channels_ += maxPlaybacks;
    Mix_AllocateChannels(channels_);
    samples_.push_back(s);
    return (AudioHandle)samples_.size();
  }

  void PlaySample(AudioHandle sample, int volume, int pan) override {
    if (!open_ || sample == 0 || sample > samples_.size()) return;
    tsample& s = samples_[sample - 1];
    std::vector<bool> busy(s.startedAt.size());
    for (size_t k = 0; k < busy.size(); k++) busy[k] = Mix_Playing(s.firstChannel + (int)k) != 0;
    int slot = PickPlaybackSlot(s.startedAt, busy);
    int channel = s.firstChannel + slot;
    // Halting has to come before the panning is set, because SDL_mixer drops a channel's effects,
    // panning included, when its playback ends.
    if (busy[slot]) Mix_HaltChannel(channel);
    uint8_t left, right;
    MixerPanning(pan, left, right);
    Mix_Volume(channel, MixerVolume(volume));
    Mix_SetPanning(channel, left, right);
    // The stamp rises only when playback starts, so a failed start does not change the slot's age.
    if (Mix_PlayChannel(channel, s.chunk, 0) >= 0) s.startedAt[slot] = ++stamp_;
  }

  int ActivePlaybacks(AudioHandle sample) override {
    if (!open_ || sample == 0 || sample > samples_.size()) return 0;
    const tsample& s = samples_[sample - 1];
    int n = 0;
    for (size_t k = 0; k < s.startedAt.size(); k++) n += Mix_Playing(s.firstChannel + (int)k) != 0;
    return n;
  }

  AudioHandle LoadStream(const std::string& path) override { return LoadMusic(path, MUS_MP3); }
  AudioHandle LoadModule(const std::string& path) override { return LoadMusic(path, MUS_MOD); }

  void SetMusicVolume(AudioHandle music, int volume) override {
    if (!open_ || music == 0 || music > music_.size()) return;
    music_[music - 1].volume = volume;
    // The mixer has one music volume, so a change for music that isn't current is only stored, and
    // PlayMusic applies it.
    if (current_ == music) Mix_VolumeMusic(MixerVolume(volume));
  }

  void PlayMusic(AudioHandle music) override {
    if (!open_ || music == 0 || music > music_.size()) return;
    Mix_HaltMusic();
    Mix_VolumeMusic(MixerVolume(music_[music - 1].volume));
    // -1: loop forever; a new start also resets a module to its initial speed and volumes.
    current_ = Mix_PlayMusic(music_[music - 1].music, -1) == 0 ? music : 0;
  }

  void StopMusic(AudioHandle music) override {
    // Stopping music that has already been replaced leaves the current one playing.
    if (!open_ || music == 0 || music != current_) return;
    Mix_HaltMusic();
    current_ = 0;
  }

  bool IsMusicPlaying(AudioHandle music) override {
    return open_ && music != 0 && music == current_ && Mix_PlayingMusic() != 0;
  }

 private:
  struct tsample {
    Mix_Chunk* chunk = nullptr;
    int firstChannel = 0;
    std::vector<uint64_t> startedAt;
  };
  struct tmusic {
    Mix_Music* music = nullptr;
    int volume = 100;
  };

  AudioHandle LoadMusic(const std::string& path, Mix_MusicType type) {
    if (!open_) return 0;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return 0;
    // The kind is forced: a module named .mp3, or an MP3 named .it, fails like any undecodable file.
    Mix_Music* m = Mix_LoadMUSType_RW(rw, type, 1);
    // The final 1 in the load call gave rw to SDL_mixer, which closes it even on failure, so
    // nothing needs releasing here.
    if (!m) return 0;
    music_.push_back({m, 100});
    return (AudioHandle)music_.size();
  }

  bool open_ = false;
  int channels_ = 0;
  uint64_t stamp_ = 0;
  // Handle of the music last started, 0 after a stop or a failed start.
  AudioHandle current_ = 0;
  std::vector<tsample> samples_;
  std::vector<tmusic> music_;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateMixerAudioDevice() {
  return std::make_unique<MixerAudioDevice>();
}

}  // namespace plat
