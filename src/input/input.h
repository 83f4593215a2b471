// Keyboard and joystick devices, the per-frame snapshot and (code, device) bindings.
// Device 0 is the keyboard (codes are DirectInput key codes); device n >= 1 is joystick n, codes
// 0..127 its buttons, 128..133 the X, Y, Z axis directions.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/input.h"

struct fidevice {
  // The device could be created; a device that could not is skipped by every later step.
  bool device = false;
  // Joystick index in the input source (-1 for the keyboard).
  int32_t source = -1;
  // Last snapshot of a joystick: X, Y, Z in -255..255 and 128 buttons.
  plat::JoyState state;
};

// Entry 0 the keyboard, then the joysticks in enumeration order.
extern std::vector<fidevice> inputDevices;
// One byte per DirectInput key code; down when 128 or more.
extern uint8_t keyboardState[256];

// The mouse in virtual screen units, taken by the frame loop; button 1 only. mouseClicked holds
// from a press until the end of the next frame.
extern int32_t mouseX, mouseY;
extern bool mouseDown;
extern bool mouseClicked;

// Creates the devices and writes the log lines; never stops the start-up.
bool InitInput();
// Reads every device once; called at the top of each frame.
void PollInput();
bool InputDown(int32_t device, int32_t code);
void ReleaseInput();
