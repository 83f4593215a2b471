// State keys of the audio unit.
#include "sim/state.h"

void WriteAudioState(JsonWriter&) {}
