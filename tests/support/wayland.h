// A Wayland compositor of the test's own (sway on wlroots' headless backend: no GPU, no input
// devices), for tests of the game on SDL's native wayland driver; stopped when the object goes.
// Screens are captured with grim, keys typed with wtype (a virtual keyboard, which also gives the
// seat the keyboard that hands out the focus), windows arranged with swaymsg.
#pragma once
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/process.h"

class SwayServer {
 public:
  // False with the reason when sway is missing or does not come up. The game's window floats
  // (sway would tile it to the whole output) without border or title bar, centred at its own size.
  bool Start(int width, int height, std::string& why);
  // The environment for a child on this compositor through SDL's wayland driver, without X11.
  // `add` ("NAME=value") replaces what it names.
  std::vector<std::string> Environment(const std::vector<std::string>& add = {}) const;
  bool CaptureScreen(Picture& out, std::string& why) const;
  // A command to sway (swaymsg); its exit status, its output into `out`.
  int Command(const std::string& command, std::string* out = nullptr) const;
  // wtype with these arguments (e.g. {"-M", "alt", "-k", "Return"}); its exit status.
  int Type(const std::vector<std::string>& args, std::string* err = nullptr) const;
  // A keyboard that stays, as a desktop's does, until Unplug: each wtype brings a keyboard of its
  // own and takes it away when done. NOTE: SDL 2.26's wayland driver crashes (in
  // xkb_keymap_key_get_syms_by_level) when the seat's only keyboard goes and another comes while
  // the game runs; with one that stays, the others come and go beside it.
  bool PlugKeyboard(std::string& why);
  void UnplugKeyboard();

 private:
  int Tool(const std::vector<std::string>& argv, std::string* out, std::string* err) const;
  ChildProcess server_;
  ChildProcess keyboard_;
  std::string runtime_;
  std::string display_;
};
