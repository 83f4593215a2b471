// Scripted input: one event a line, delivered before the frame it names.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { Key, Char, Mouse, Button, JoyButton, JoyAxis, Focus, Pause, Close } kind;
  int32_t a = 0, b = 0, c = 0;  // key: code, down | char: byte | mouse: x, y | button: 1/3, down
                                // joy button: n, b, down | joy axis: n, axis 0..2, value
                                // focus: 1 gained, 0 lost
};

struct Script {
  std::map<int64_t, std::vector<ScriptEvent>> byFrame;
  int maxJoystick = 0;
};

// False with "line N: reason" on a malformed line.
bool ParseScript(const std::string& text, Script& out, std::string& error);
