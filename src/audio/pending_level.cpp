// Placeholder until the audio unit lands its own; delete this file then.
#include "audio/audio.h"

bool MusicPlaying(int32_t) {
  return false;
}
