// Scripted input: one event a line, delivered before the frame it names.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind {
    Key,
    Char,
    Mouse,
    Button,
    JoyButton,
    JoyAxis,
    JoyAttach,
    JoyDetach,
    PadButton,
    PadAxis,
    PadAttach,
    PadDetach,
    Focus,
    Pause,
    Close,
    Drop
  } kind;
  int32_t a = 0, b = 0, c = 0;  // key: code, down | char: byte | mouse: x, y | button: 1/3, down
                                // joy button: n, b, down | joy axis: n, axis 0..2, value
                                // joy attach, detach: n | focus: 1 gained, 0 lost
                                // pad button: n, plat::PadButton, down | pad axis: n, plat::PadAxis, value
                                // pad attach: n, plat::PadType | pad detach: n
  std::string guid;             // joy attach: 32 lower-case hex digits, or empty for the pad's own
  std::string path;             // drop: the rest of the line, as written (spaces included)
};

struct Script {
  std::map<int64_t, std::vector<ScriptEvent>> byFrame;
  int maxJoystick = 0;
  // Pads whose first plug event is an attach: not there at the start-up.
  std::set<int> pluggedInLater;
  // Pads the script names with `pad`: game controllers. One there at the start-up is a generic
  // one; an attach names the kind of the pad it plugs in.
  std::set<int> controllers;
};

// False with "line N: reason" on a malformed line.
bool ParseScript(const std::string& text, Script& out, std::string& error);
