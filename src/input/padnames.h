// What a player reads for a binding and a pad: a mapped pad's buttons by what is printed on them
// (the labels of its kind), plain joysticks and keys by their codes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/input.h"

// "xbox", "playstation", "nintendo", "generic"; empty for a plain joystick.
const char* PadTypeWord(plat::PadType type);
// The label of code (kPadButtonCode.. kPadCodeEnd - 1) on a pad of that kind: "A", "Kreuz",
// "LS hoch"; empty for a code outside the standard layout.
std::string PadCodeLabel(plat::PadType type, int32_t code);
// A binding as the controls screen shows it: "Pad 1: Kreuz" for a mapped pad's standard input
// (by the kind the device has or had; an entry this run has not seen reads as a generic pad), the
// codes as ever for the rest: "3-1" is button 3 of pad 1, "200-0" the cursor-up key.
std::string BindingText(int32_t code, int32_t device);
// "Pad 1" (a mapped pad) or "Joystick 1".
std::string PadPositionText(int32_t device);
