// State keys of the audio unit.
#include "audio/audio.h"
#include "sim/state.h"

void WriteAudioState(json& s) {
  s["audio"] = {{"musicCount", musicCount}, {"randomMusic", randomMusic}, {"playing", PlayingMusicIndex()}};
}
