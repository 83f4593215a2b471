// Samples and music: the sample and music tables, playback for the game, and the start-up and
// shutdown of the audio output. Failures stay silent for the game: a file that can't be loaded
// keeps handle 0 and plays as nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct tmusicentry {
  int32_t isModule = 0;  // 1 = tracker module, 0 = stream
  uint32_t stream = 0;   // handle of a stream entry
  uint32_t module = 0;   // handle of a module entry
};

// Sample handles by sample number; number 0 holds no sample.
extern std::vector<uint32_t> sampleTable;
// Level music 0 .. musicCount - 1, then the menu music (musicCount) and the credits music.
extern std::vector<tmusicentry> musicTable;
extern int32_t musicCount;
// 1 when the player's own MP3 files replaced the level music: levels play a random one.
extern uint8_t randomMusic;
// A frame re-run for a rollback or the sync test plays nothing: every sample of a frame sounds
// once, when the frame first runs.
extern bool soundHeld;

// Opens the output (a silent device when there is none), then loads the player's MP3 files or
// the level music list, the menu and credits modules and the seven samples. Always true.
bool InitAudio();
// Stops and frees everything.
void ReleaseAudio();
// The device InitAudio uses next (tests); without one InitAudio opens SDL_mixer.
void UseAudioDevice(std::unique_ptr<plat::AudioDevice> device);

void LoadSample(const std::string& fileName, int32_t index);
// With the option "sound" = 1: plays the sample once; volume 0..100, pan -100..100.
void PlaySample(int32_t index, int32_t pan, int32_t volume);
// A file whose lower-cased extension contains "mp" is a stream, anything else a module.
void LoadMusic(const std::string& fileName, int32_t index, int32_t volume);
// Nothing when the entry already plays; otherwise, with the option "music" = 1, stops all music
// and starts the entry from its beginning, looping.
void PlayMusic(int32_t index);
// Stops every entry.
void StopMusic();
bool MusicPlaying(int32_t index);

// For the harness: the music entry that plays (-1 none), and a hook that receives every
// PlaySample / PlayMusic / StopMusic call, also those the options silence.
struct taudiocall {
  std::string call;    // "PlaySample", "PlayMusic" or "StopMusic"
  int32_t index = 0;   // PlaySample, PlayMusic
  int32_t pan = 0;     // PlaySample
  int32_t volume = 0;  // PlaySample
  bool silenced = false;
  bool operator==(const taudiocall&) const = default;
};
int32_t PlayingMusicIndex();
void SetAudioCallLog(std::function<void(const taudiocall& call)> log);
