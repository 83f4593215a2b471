// Stand-in until the audio unit lands.
#include "audio/audio.h"

void PlaySample(int32_t, int32_t, int32_t) {}
