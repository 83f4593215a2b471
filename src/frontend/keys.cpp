// Typed keys.
#include "frontend/keys.h"

#include "shell/frameloop.h"

void FormKeyPress(uint8_t key) {
  if (key == 'f') showFrameRate = !showFrameRate;
}
