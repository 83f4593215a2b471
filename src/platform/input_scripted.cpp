// The harness's scripted input source.
#include <cstdio>

#include "platform/input.h"

namespace plat {

namespace {
InputSource* currentInput = nullptr;
// Real pads behind the scripted ones (a visible window) keep ids of their own above this.
constexpr int kRealBase = 1 << 20;
}  // namespace

std::string ScriptedInput::DefaultGuid(int k) {
  char buf[33];
  std::snprintf(buf, sizeof buf, "03000000736b6f72766a6f79%08x", static_cast<unsigned>(k + 1));
  return buf;
}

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
  info.name = p.name.empty() ? "Scripted joystick " + std::to_string(k + 1) : p.name;
  info.guid = p.guid.empty() ? DefaultGuid(k) : p.guid;
  info.axes = p.axes;
  info.buttons = p.buttons;
  return info;
}

void ScriptedInput::Attach(int k, const std::string& guid) {
  if (k < 0) return;
  Pad& p = PadOf(k);
  if (!guid.empty()) p.guid = guid;
  if (p.present) return;
  p.present = true;
  changes_.push_back(JoyChange{true, InfoOf(k)});
}

void ScriptedInput::Detach(int k) {
  if (k < 0) return;
  PadOf(k).present = false;
  JoyChange c;
  c.info.id = k;
  changes_.push_back(c);
}

void ScriptedInput::AbsentAtStart(int k) {
  if (k >= 0) PadOf(k).present = false;
}

void ScriptedInput::ReadKeyboard(uint8_t state[256]) {
  if (alsoReal)
    alsoReal->ReadKeyboard(state);
  else
    for (int i = 0; i < 256; ++i) state[i] = 0;
  for (int i = 0; i < 256; ++i) state[i] |= keys[i];
}

std::vector<JoyInfo> ScriptedInput::OpenJoysticks() {
  changes_.clear();
  if (pads.size() < joysticks.size()) pads.resize(joysticks.size());
  std::vector<JoyInfo> found;
  for (size_t k = 0; k < pads.size(); ++k)
    if (pads[k].present) found.push_back(InfoOf(static_cast<int>(k)));
  if (alsoReal) {
    for (JoyInfo info : alsoReal->OpenJoysticks()) {
      if (info.id >= 0) info.id += kRealBase;
      found.push_back(info);
    }
  }
  return found;
}

std::vector<JoyChange> ScriptedInput::TakeJoystickChanges() {
  std::vector<JoyChange> out;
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
  return true;
}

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
  currentInput = source;
}

}  // namespace plat
