// Keyboard and joystick devices, the per-frame snapshot and (code, device) bindings.
// Device 0 is the keyboard (codes are DirectInput key codes); device n >= 1 is joystick n, codes
// 0..127 its buttons, 128..133 the X, Y, Z axis directions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"

struct fidevice {
  // The device is there and open; one that could not be created, or has been unplugged, is
  // skipped by every later step and reads as nothing pressed.
  bool device = false;
  // The pad's id in the input source while it is plugged in, else -1 (and -1 for the keyboard).
  int32_t source = -1;
  // Last snapshot of a joystick: X, Y, Z in -255..255 and 128 buttons.
  plat::JoyState state;
  // What the pad called itself (Windows-1252, log-safe) and its GUID: a pad plugged back with
  // that GUID takes this entry again.
  std::string name;
  std::string guid;
};

// Entry 0 the keyboard, then the joysticks in enumeration order, then those plugged in later.
// An entry is never removed while the game runs: bindings name it by its place.
extern std::vector<fidevice> inputDevices;
// Device numbers unplugged by the last poll and not back by its end.
extern std::vector<int32_t> inputDevicesLost;
// More pads than this are turned away (with a log line).
constexpr int32_t kMaxJoysticks = 16;
// One byte per DirectInput key code; down when 128 or more.
extern uint8_t keyboardState[256];

// The mouse in virtual screen units, taken by the frame loop; button 1 only. mouseClicked holds
// from a press until the end of the next frame.
extern int32_t mouseX, mouseY;
extern bool mouseDown;
extern bool mouseClicked;

// Creates the devices and writes the log lines; never stops the start-up.
bool InitInput();
// Takes the pads plugged in or out since the last poll, then reads every device once; called at
// the top of each frame.
void PollInput();
bool InputDown(int32_t device, int32_t code);
// Pad device's hat points along any of the plat::kHat* bits. The menu reads it; no binding does.
bool PadHatDown(int32_t device, uint8_t bits);
void ReleaseInput();
