// The harness's state dump: one JSON object; each unit sets its own keys, in the documented order.
#pragma once
#include <string>

#include "sim/json.h"

// Frame loop and configuration.
void WriteFrameState(json& s);
// Texture table and input devices.
void WriteGraphicsState(json& s);
void WriteInputState(json& s);
// Level, enemy types, enemies.
void WriteLevelState(json& s);
// Players, shots, effects, shock waves, debris, bonuses.
void WritePlayerState(json& s);
void WriteEffectState(json& s);
// Stars, lights, messages, outcome.
void WriteHudState(json& s);
// Front end; the briefing's typing clock and the credits' sweeps.
void WriteFrontendState(json& s);
void WriteStoryState(json& s);
void WriteScreensState(json& s);
// Audio.
void WriteAudioState(json& s);
// The comfort settings.
void WriteComfortState(json& s);
// The replay screen's entries and the replay being watched.
void WriteReplayState(json& s);
// The network match.
void WriteNetState(json& s);

std::string StateJson();

// Draw-log name of a texture entry: its file name, "" for an empty or unknown entry.
std::string HarnessTextureName(int index);
