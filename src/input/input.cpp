// Input devices.
#include "input/input.h"

bool InitInput() { return true; }
void PollInput() {}
bool InputDown(int32_t, int32_t) { return false; }
void ReleaseInput() {}
