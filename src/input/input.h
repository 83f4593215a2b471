// Keyboard and joystick devices, the per-frame snapshot and (code, device) bindings.
#pragma once
#include <cstdint>

bool InitInput();
void PollInput();
bool InputDown(int32_t device, int32_t code);
void ReleaseInput();
