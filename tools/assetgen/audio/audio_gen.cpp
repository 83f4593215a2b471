// Sound and music generation.
#include "audio/audio_gen.h"

bool GenerateAudio(const std::string&) { return true; }
