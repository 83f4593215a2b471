// The main window's character event: one typed Windows-1252 byte per call, with the system's key
// repeat; Enter, Backspace and Escape arrive as 13, 8 and 27.
#pragma once
#include <cstdint>

void FormKeyPress(uint8_t ch);
