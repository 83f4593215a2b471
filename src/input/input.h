// Keyboard and joystick devices, the per-frame snapshot and (code, device) bindings.
// Device 0 is the keyboard (codes are DirectInput key codes); device n >= 1 is joystick n, codes
// 0..127 its buttons, 128..133 the X, Y, Z axis directions. A mapped pad (a game controller) reads
// by those raw codes as well, and by its standard layout: 256 + b its button b (plat::PadButton),
// 288 + 2a its axis a pushed to the negative side, 289 + 2a to the positive side.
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
  // A mapped pad's kind (None: a plain joystick); it stays with the entry while it is unplugged,
  // so its bindings keep their names.
  plat::PadType controller = plat::PadType::None;
  // The player a mapped pad flies without any binding: 1 or 2, 0 for none.
  int32_t player = 0;
  // The last rumble strength asked of it, 0..1.
  double rumble = 0;
};

constexpr int32_t kPadButtonCode = 256, kPadAxisCode = 288, kPadCodeEnd = 300;
// The codes a binding capture scans on a device: a mapped pad by its standard layout only (its
// raw codes are the same presses), every other device 0..255.
constexpr int32_t FirstCaptureCode(bool mapped) {
  return mapped ? kPadButtonCode : 0;
}
constexpr int32_t CaptureCodeEnd(bool mapped) {
  return mapped ? kPadCodeEnd : 256;
}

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

// Creates the devices and writes the log lines; never stops the start-up. A gamecontrollerdb.txt in
// the player's folder adds its Linux mappings first.
bool InitInput();
// Takes the pads plugged in or out since the last poll, then reads every device once; called at
// the top of each frame.
void PollInput();
bool InputDown(int32_t device, int32_t code);
// Pad device's hat points along any of the plat::kHat* bits. The menu reads it; no binding does.
bool PadHatDown(int32_t device, uint8_t bits);
void ReleaseInput();

// Device d is a mapped pad (plugged in or not).
bool IsMappedPad(int32_t device);
// A standard button of mapped pad d is held; false for anything else.
bool PadButtonDown(int32_t device, plat::PadButton button);
// The button that clicks in the menu and passes the screens waiting for any key: a mapped pad's
// south button, a plain pad's button 0.
bool PadClickDown(int32_t device);
// A direction (plat::kHat* bit) on the stick or the D-pad of a mapped pad. The stick counts outside a
// round dead zone, by its angle in eight sectors, so a diagonal gives two.
bool PadPointsTo(int32_t device, uint8_t direction);

// The actions of a ship, in binding order.
enum padaction : int32_t {
  kActUp,
  kActDown,
  kActLeft,
  kActRight,
  kActFire,
  kActRocket,
  kActChange,
  kActCount
};
// The mapped pad, plugged in, that flies player (1 or 2) without binding; 0 for none.
int32_t PadOfPlayer(int32_t player);
// Action a in the standard layout of device d (a mapped pad): D-pad and left stick move, south
// fires, east fires a rocket, west or north changes weapon. An input for which taken(d, code) is
// true does not count (a player bound it to something).
bool PadLayoutDown(int32_t device, int32_t action, bool (*taken)(int32_t device, int32_t code));
// Asks a rumble of device d: strength 0..1 on both motors (light: the high one only) for ms.
void RumbleDevice(int32_t device, double strength, uint32_t ms, bool light);
