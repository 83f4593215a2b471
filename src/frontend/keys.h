// Character events of the main window: briefing keys, Escape, name entry, the frame-rate key.
#pragma once
#include <cstdint>

void FormKeyPress(uint8_t key);
