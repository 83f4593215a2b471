// An X server of the test's own (Xvfb) on a display number the server picks free, for tests of
// the game on SDL's x11 driver; stopped when the object goes. Screens are captured with
// ImageMagick's import.
#pragma once
#include <string>

#include "support/picture.h"
#include "support/process.h"

class XServer {
 public:
  // False with the reason when Xvfb is missing or does not come up.
  bool Start(int width, int height, std::string& why);
  // ":N"
  const std::string& Display() const { return display_; }
  // The environment for a child on this display through SDL's x11 driver.
  // `add` ("NAME=value") replaces what it names.
  std::vector<std::string> Environment(const std::vector<std::string>& add = {}) const;
  bool CaptureScreen(Picture& out, std::string& why) const;
  // xdotool on this display; its exit status (-1: not started), its output into `out`.
  int Xdo(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) const;
  // The mapped windows on the root, top of the stack last: the id as xdotool writes it and the
  // instance name of the window's class (SDL's windows: the program's name; its message box has
  // none). NOTE: xdotool's search cannot list them all: it matches no window whose name is of type
  // UTF8_STRING, which is how SDL names its message box.
  struct TopWindow {
    std::string id, instance;
  };
  std::vector<TopWindow> MappedTopWindows() const;
  // The pointer back in the screen's middle and the keyboard's focus on the window under it, as
  // on a fresh server: a test that clicked a button leaves the pointer over it, and the next
  // game's menu would take a key for that button.
  bool ResetInput(std::string& why) const;

 private:
  ChildProcess server_;
  std::string display_;
};

// Waits until the game started in `folder` has logged the end of its start-up (two minutes at
// most); false with the reason when it ended or took longer.
bool WaitForStartUp(ChildProcess& game, const std::string& folder, std::string& why);
