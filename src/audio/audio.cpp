// Sound and music.
#include "audio/audio.h"

bool InitAudio() { return true; }
void ReleaseAudio() {}
