// Tracker module files: Impulse Tracker (IT, sample mode, uncompressed 16-bit samples, packed
// patterns) and FastTracker 2 (XM 1.04, one sample per instrument, delta-coded samples).
#pragma once
#include <cstdint>
#include <vector>

#include "audio/song.h"

std::vector<uint8_t> WriteIt(const tsong& song);
std::vector<uint8_t> WriteXm(const tsong& song);
