// Samples and music.
#pragma once
#include <cstdint>

bool InitAudio();
void ReleaseAudio();

#include <cstdint>

// Number of level music entries; the menu music follows them, then the credits music.
extern int32_t musicCount;
// 1 when the player's own MP3 files replace the level music.
extern uint8_t randomMusic;
void PlaySample(int32_t index, int32_t pan, int32_t volume);
void PlayMusic(int32_t index);
void StopMusic();
// The entry is playing now.
bool MusicPlaying(int32_t index);
