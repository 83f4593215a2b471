// The harness's scripted input source.
#include <cmath>
#include <cstdio>

#include "platform/input.h"

namespace plat {

// Plays keyboard and joysticks from state a script sets directly in keys, joysticks and pads.
// Attaching or detaching a pad flips its presence and queues a change in changes_ for
// TakeJoystickChanges, while ReadJoystick reads the arrays as they stand at that moment. With
// alsoReal set, reads and changes from that source are merged in, its ids shifted up by kRealBase
// so that an id alone tells which side owns the pad. CurrentInput hands out the source given to
// SetInput, or SDL's when there is none.
const char* const kPadButtonNames[kPadButtonCount] = {"a",
                                                      "b",
                                                      "x",
                                                      "y",
                                                      "back",
                                                      "guide",
                                                      "start",
                                                      "leftstick",
                                                      "rightstick",
                                                      "leftshoulder",
                                                      "rightshoulder",
                                                      "dpup",
                                                      "dpdown",
                                                      "dpleft",
                                                      "dpright",
                                                      "misc1",
                                                      "paddle1",
                                                      "paddle2",
                                                      "paddle3",
                                                      "paddle4",
                                                      "touchpad"};
// Indexed by PadAxis, as the button names are by PadButton, so the order must follow the enum.
const char* const kPadAxisNames[kPadAxisCount] = {"leftx",  "lefty",       "rightx",
                                                  "righty", "lefttrigger", "righttrigger"};

namespace {
InputSource* currentInput = nullptr;
// Real pads behind the scripted ones (a visible window) keep ids of their own above this.
constexpr int kRealBase = 1 << 20;
}  // namespace

std::string ScriptedInput::DefaultGuid(int k) {
  char buf[33];
  // The 24 fixed digits and 8 from k + 1 fill buf exactly with the terminator; pad 0 ends in
  // 00000001.
  std::snprintf(buf, sizeof buf, "03000000736b6f72766a6f79%08x", static_cast<unsigned>(k + 1));
  return buf;
}

// Grows both arrays to hold k, so a reference from an earlier call dangles once a higher k is
// asked for. k must not be negative: the cast would turn it into a huge size.
ScriptedInput::Pad& ScriptedInput::PadOf(int k) {
  if (static_cast<size_t>(k) >= pads.size()) pads.resize(static_cast<size_t>(k) + 1);
  if (static_cast<size_t>(k) >= joysticks.size()) joysticks.resize(static_cast<size_t>(k) + 1);
  return pads[static_cast<size_t>(k)];
}

JoyInfo ScriptedInput::InfoOf(int k) {
  const Pad& p = PadOf(k);
  JoyInfo info;
  info.id = p.openable ? k : -1;
  info.opened = p.openable;
  // Indexed by PadType, so the order must match; both PlayStation kinds share a name. An unnamed
  // Xbox pad 0 becomes "Scripted xbox pad 1".
  static const char* const kinds[] = {"", "generic", "xbox", "playstation", "playstation", "nintendo"};
  const std::string kind = p.controller == PadType::None
                               ? "joystick"
                               : std::string(kinds[static_cast<int>(p.controller)]) + " pad";
  info.name = p.name.empty() ? "Scripted " + kind + " " + std::to_string(k + 1) : p.name;
  info.guid = p.guid.empty() ? DefaultGuid(k) : p.guid;
  info.axes = p.axes;
  info.buttons = p.buttons;
  info.controller = p.controller;
  return info;
}

void ScriptedInput::Attach(int k, const std::string& guid) {
  if (k < 0) return;
  Pad& p = PadOf(k);
  if (!guid.empty()) p.guid = guid;
  // A pad already in keeps the new guid but queues no second plug-in.
  if (p.present) return;
  p.present = true;
  changes_.push_back(JoyChange{true, InfoOf(k)});
}

void ScriptedInput::AttachController(int k, PadType type) {
  if (k < 0) return;
  Pad& p = PadOf(k);
  // A pad already in gets its new kind with its next plug-in, as a real one would.
  if (!p.present) p.controller = type;
  // The kind must be set first, because Attach copies InfoOf into the queued change.
  Attach(k);
}

void ScriptedInput::Detach(int k) {
  if (k < 0) return;
  PadOf(k).present = false;
  JoyChange c;
  c.info.id = k;
  changes_.push_back(c);
}

// Queues no change, unlike Detach, so it belongs before OpenJoysticks takes its list.
void ScriptedInput::AbsentAtStart(int k) {
  if (k >= 0) PadOf(k).present = false;
}

void ScriptedInput::ReadKeyboard(uint8_t state[256]) {
  if (alsoReal)
    alsoReal->ReadKeyboard(state);
  else
    for (int i = 0; i < 256; ++i) state[i] = 0;
  // OR-ing keeps a key down when either source holds it.
  for (int i = 0; i < 256; ++i) state[i] |= keys[i];
}

std::vector<JoyInfo> ScriptedInput::OpenJoysticks() {
  // Earlier changes already show in the present flags; leaving them queued would report them
  // twice.
  changes_.clear();
  // A script may fill joysticks alone; the entries added here default to present.
  if (pads.size() < joysticks.size()) pads.resize(joysticks.size());
  std::vector<JoyInfo> found;
  for (size_t k = 0; k < pads.size(); ++k)
    if (pads[k].present) found.push_back(InfoOf(static_cast<int>(k)));
  if (alsoReal) {
    for (JoyInfo info : alsoReal->OpenJoysticks()) {
      // A failed pad keeps its -1; real id 2 becomes 1048578.
      if (info.id >= 0) info.id += kRealBase;
      found.push_back(info);
    }
  }
  return found;
}

std::vector<JoyChange> ScriptedInput::TakeJoystickChanges() {
  std::vector<JoyChange> out;
  // The swap empties the queue, so each scripted change is delivered once, ahead of the real ones.
  out.swap(changes_);
  if (alsoReal) {
    for (JoyChange c : alsoReal->TakeJoystickChanges()) {
      if (c.info.id >= 0) c.info.id += kRealBase;
      out.push_back(c);
    }
  }
  return out;
}

bool ScriptedInput::ReadJoystick(int id, JoyState& out) {
  if (id < 0) return false;
  if (id >= kRealBase) return alsoReal ? alsoReal->ReadJoystick(id - kRealBase, out) : false;
  const size_t k = static_cast<size_t>(id);
  if (k >= pads.size() || k >= joysticks.size() || !pads[k].present || !pads[k].openable) return false;
  out = joysticks[k];
  if (pads[k].controller != PadType::None) {
    // What SDL's mapping of a virtual controller reads: button i is the standard button i, the
    // first axes are the left stick and the right stick's x.
    for (int b = 0; b < kPadButtonCount; ++b) out.buttons[b] = out.buttons[b] || out.padButtons[b];
    // Maps -32768 to -255, 0 to 0 and 32767 to 255, the same formula as for SDL's raw axes.
    auto scale = [](int16_t v) {
      return static_cast<int32_t>(std::lround(-255.0 + (static_cast<double>(v) + 32768.0) * 510.0 / 65535.0));
    };
    // A raw axis the script has moved wins; only a centred one follows the stick.
    if (out.x == 0) out.x = scale(out.padAxes[kPadLeftX]);
    if (out.y == 0) out.y = scale(out.padAxes[kPadLeftY]);
    if (out.z == 0) out.z = scale(out.padAxes[kPadRightX]);
  }
  return true;
}

bool ScriptedInput::Rumble(int id, double low, double high, uint32_t ms) {
  if (id >= kRealBase) return alsoReal ? alsoReal->Rumble(id - kRealBase, low, high, ms) : false;
  const size_t k = static_cast<size_t>(id);
  // Plain joysticks refuse rumble; for a mapped pad the request is just recorded for the script to
  // inspect.
  if (id < 0 || k >= pads.size() || !pads[k].present || pads[k].controller == PadType::None) return false;
  pads[k].rumbleLow = low;
  pads[k].rumbleHigh = high;
  pads[k].rumbleMs = ms;
  return true;
}

void ScriptedInput::SetPlayerLights(int id, int index) {
  if (id >= kRealBase) {
    if (alsoReal) alsoReal->SetPlayerLights(id - kRealBase, index);
    return;
  }
  // Recorded even for an absent or plain pad, with no check as in Rumble.
  if (id >= 0 && static_cast<size_t>(id) < pads.size()) pads[static_cast<size_t>(id)].lights = index;
}

int ScriptedInput::AddPadMappings(const std::string& path) {
  // Mappings are SDL's alone: the scripted pads name their kind themselves.
  return SdlInput().AddPadMappings(path);
}

// A scripted pad has no handle to release, so it stays readable afterwards.
void ScriptedInput::CloseJoystick(int id) {
  if (id >= kRealBase && alsoReal) alsoReal->CloseJoystick(id - kRealBase);
}

void ScriptedInput::CloseJoysticks() {
  changes_.clear();
  if (alsoReal) alsoReal->CloseJoysticks();
}

InputSource& CurrentInput() {
  return currentInput ? *currentInput : SdlInput();
}
void SetInput(InputSource* source) {
  // Only the pointer is kept, so the source must outlive its use here or be replaced first.
  currentInput = source;
}

}  // namespace plat
