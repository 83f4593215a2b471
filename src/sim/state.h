// The harness's state dump: one JSON object; each unit writes its own keys.
#pragma once
#include <string>

#include "sim/json.h"

// Frame loop and configuration.
void WriteFrameState(JsonWriter& w);
// Texture table and input devices.
void WriteGraphicsState(JsonWriter& w);
void WriteInputState(JsonWriter& w);
// Level, enemy types, enemies.
void WriteLevelState(JsonWriter& w);
// Players, shots, effects, shock waves, debris, bonuses.
void WritePlayerState(JsonWriter& w);
void WriteEffectState(JsonWriter& w);
// Stars, lights, messages, outcome.
void WriteHudState(JsonWriter& w);
// Front end; the briefing's typing clock and the credits' sweeps.
void WriteFrontendState(JsonWriter& w);
void WriteStoryState(JsonWriter& w);
void WriteScreensState(JsonWriter& w);
// Audio.
void WriteAudioState(JsonWriter& w);

std::string StateJson();

// Draw-log name of a texture entry: its file name, "" for an empty or unknown entry.
std::string HarnessTextureName(int index);
