// Labels of pad buttons by the pad's kind, and the texts of bindings.
#include "input/padnames.h"

#include "base/language.h"
#include "input/input.h"

namespace {
using plat::PadType;

// By SDL's position: south, east, west, north, then the rest in SDL's order; the D-pad (null
// here) reads the same on every pad. NOTE: a Nintendo pad has its A east and its B south; the
// layout goes by position, so its south button fires and reads "B".
const char* const kXbox[plat::kPadButtonCount] = {"A",     "B",     "X",  "Y",  "Back",  "Guide", "Start",
                                                  "LS",    "RS",    "LB", "RB", nullptr, nullptr, nullptr,
                                                  nullptr, "Share", "P1", "P2", "P3",    "P4",    "Touchpad"};
// In the order of kXbox, with nulls in the D-pad's four places. The German words are only marked
// here; PadCodeLabel passes the chosen entry through Tr on each call.
const char* const kPlayStation[plat::kPadButtonCount] = {TrMark("Kreuz"),
                                                         TrMark("Kreis"),
                                                         TrMark("Quadrat"),
                                                         TrMark("Dreieck"),
                                                         "Share",
                                                         "PS",
                                                         "Options",
                                                         "L3",
                                                         "R3",
                                                         "L1",
                                                         "R1",
                                                         nullptr,
                                                         nullptr,
                                                         nullptr,
                                                         nullptr,
                                                         TrMark("Mikrofon"),
                                                         "P1",
                                                         "P2",
                                                         "P3",
                                                         "P4",
                                                         "Touchpad"};
const char* const kNintendo[plat::kPadButtonCount] = {
    "B",     "A",     "Y",     "X",     "Minus",   "Home", "Plus", "LS", "RS", "L",       "R",
    nullptr, nullptr, nullptr, nullptr, "Capture", "P1",   "P2",   "P3", "P4", "Touchpad"};
// Up, down, left, right: PadCodeLabel indexes this by the button's distance from plat::kPadUp, so
// the order has to follow the platform's D-pad buttons.
const char* const kDpad[4] = {TrMark("D-Pad hoch"), TrMark("D-Pad runter"), TrMark("D-Pad links"),
                              TrMark("D-Pad rechts")};
// Each stick axis to its negative side, then to its positive side (x: left, right; y: up, down).
const char* const kSticks[8] = {TrMark("LS links"),  TrMark("LS rechts"), TrMark("LS hoch"),
                                TrMark("LS runter"), TrMark("RS links"),  TrMark("RS rechts"),
                                TrMark("RS hoch"),   TrMark("RS runter")};

// Triggers pull one way only: their positive side.
const char* TriggerLabel(PadType type, bool right) {
  // Generic and None take the Xbox names through the default, as they do for the buttons in
  // PadCodeLabel.
  switch (type) {
    case PadType::PlayStation:
    case PadType::PlayStation5:
      return right ? "R2" : "L2";
    case PadType::Nintendo:
      return right ? "ZR" : "ZL";
    default:
      return right ? "RT" : "LT";
  }
}

// Translates first and puts the number in afterwards, so a translation may place its %d anywhere:
// "Pad %d" with 2 reads "Pad 2". Only the first %d is replaced, and a text without one comes back
// without the number.
std::string WithNumber(const char* german, int32_t n) {
  std::string text = Tr(german);
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
  return text;
}
}  // namespace

const char* PadTypeWord(PadType type) {
  // Without a default, a compiler with switch warnings on can point out a kind added later; until
  // it gets a case, it reads as generic.
  switch (type) {
    case PadType::None:
      return "";
    case PadType::Xbox:
      return "xbox";
    case PadType::PlayStation:
    case PadType::PlayStation5:
      return "playstation";
    case PadType::Nintendo:
      return "nintendo";
    case PadType::Generic:
      break;
  }
  return "generic";
}

// Codes fall into two ranges: one code per button from kPadButtonCode, and two codes per axis from
// kPadAxisCode up to kPadCodeEnd. Anything else gives an empty label, which BindingText takes as
// the sign to show bare numbers.
std::string PadCodeLabel(PadType type, int32_t code) {
  if (code >= kPadButtonCode && code < kPadButtonCode + plat::kPadButtonCount) {
    const int32_t b = code - kPadButtonCode;
    // Has to come before the table lookup, since the tables hold null for these four buttons.
    if (b >= plat::kPadUp && b <= plat::kPadRight) return Tr(kDpad[b - plat::kPadUp]);
    // The one button on which PlayStation5 departs from the shared table, which says "Share" here.
    if (type == PadType::PlayStation5 && b == plat::kPadBack) return "Create";
    const char* const* table = type == PadType::Nintendo                                       ? kNintendo
                               : type == PadType::PlayStation || type == PadType::PlayStation5 ? kPlayStation
                                                                                               : kXbox;
    return Tr(table[b]);
  }
  if (code >= kPadAxisCode && code < kPadCodeEnd) {
    // Even offsets are an axis's negative side, odd ones its positive side. Offset 5 is axis 2,
    // positive, and reads kSticks[5], "RS rechts".
    const int32_t a = (code - kPadAxisCode) / 2;
    const bool positive = (code - kPadAxisCode) % 2 != 0;
    // The negative side of a trigger has no label. Returning here also keeps the trigger codes
    // away from kSticks, which has entries for the four stick axes alone.
    if (a == plat::kPadLeftTrigger || a == plat::kPadRightTrigger)
      return positive ? TriggerLabel(type, a == plat::kPadRightTrigger) : "";
    return Tr(kSticks[code - kPadAxisCode]);
  }
  return "";
}

// Both forms show the device number as it is, but only the mapped pad's text goes through
// translation.
std::string PadPositionText(int32_t device) {
  return IsMappedPad(device) ? WithNumber(TrMark("Pad %d"), device) : "Joystick " + std::to_string(device);
}

// Tries a readable label for devices from 1 up and falls back to the numbers when there is none;
// device 0 and negative devices go straight to the numbers.
std::string BindingText(int32_t code, int32_t device) {
  if (device >= 1) {
    // The test for device >= 1 above makes the cast to size_t harmless, and the size check keeps a
    // binding to a device beyond the list from reading past its end.
    const PadType type = static_cast<size_t>(device) < inputDevices.size()
                             ? inputDevices[static_cast<size_t>(device)].controller
                             : PadType::Generic;
    const std::string label = PadCodeLabel(type == PadType::None ? PadType::Generic : type, code);
    // Codes outside the standard layout and the negative side of a trigger arrive here with an
    // empty label and fall through to the numbers.
    if (!label.empty()) return WithNumber(TrMark("Pad %d"), device) + ": " + label;
  }
  return std::to_string(code) + "-" + std::to_string(device);
}
