// Placeholders until the audio unit plays sound; remove when it lands.
#include "audio/audio.h"

int32_t musicCount = 0;
uint8_t randomMusic = 0;
void PlaySample(int32_t, int32_t, int32_t) {}
void PlayMusic(int32_t) {}
void StopMusic() {}
