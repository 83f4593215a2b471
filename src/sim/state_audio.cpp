// State keys of the audio unit.
#include "audio/audio.h"
#include "sim/state.h"

void WriteAudioState(JsonWriter& w) {
  w.Key("audio").BeginObject();
  w.Field("musicCount", musicCount);
  w.Field("randomMusic", randomMusic);
  w.Field("playing", PlayingMusicIndex());
  w.EndObject();
}
