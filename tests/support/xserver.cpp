/*
 * Runs a private Xvfb for tests, captures its screen, sends it input and lists its windows, and
 * waits for a game to finish starting. Start must succeed first, because it learns the display
 * number that the other XServer methods use. Captures and xdotool run as short-lived child
 * processes with Environment, while ResetInput and MappedTopWindows open an Xlib connection of
 * their own for each call. WaitForStartUp needs no server: it follows the game's log and process.
 */
#include "support/xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/sim_runner.h"

// Last: its macros (None, Status, True) would leak into the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool XServer::Start(int width, int height, std::string& why) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    why = "Xvfb is not installed (scripts/deps.sh installs it)";
    return false;
  }
  // -displayfd: the server takes the first free display and writes its number once it listens.
  int fds[2];
  // Both ends are created close-on-exec, then the flag is cleared on the write end alone: Xvfb
  // inherits just the descriptor whose number it is given.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why = "pipe failed";
    return false;
  }
  fcntl(fds[1], F_SETFD, 0);
  // With -noreset the server keeps its state when its last client disconnects; otherwise the short
  // connections made below could each end in a reset.
  const bool started = server_.Start(
      {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
       std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
      EnvironmentWith({}, {}));
  // With the parent's copy closed, the read below sees end of file if Xvfb dies, instead of
  // waiting on a pipe this process holds open itself.
  close(fds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (started && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    // The short timeout lets the loop notice a server that ended without writing anything.
    if (poll(&p, 1, 200) <= 0) {
      if (!server_.Running()) break;
      continue;
    }
    char c;
    if (read(fds[0], &c, 1) != 1) break;
    // The number ends with a newline: "99\n" makes the display ":99".
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not come up: " + server_.StderrText();
    server_.Stop();
    return false;
  }
  display_ = ":" + number;
  return true;
}

std::vector<std::string> XServer::Environment(const std::vector<std::string>& add) const {
  std::vector<std::string> vars = {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11"};
  for (const std::string& a : add) {
    // The '=' stays part of the name, so "DISPLAY=" matches that variable alone; each entry of add
    // needs one.
    const std::string name = a.substr(0, a.find('=') + 1);
    std::erase_if(vars, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
    vars.push_back(a);
  }
  return EnvironmentWith({"WAYLAND_DISPLAY", "XAUTHORITY"}, vars);
}

bool XServer::CaptureScreen(Picture& out, std::string& why) const {
  const std::string import = FindProgram("import");
  if (import.empty()) {
    why = "ImageMagick's import is not installed (scripts/deps.sh installs it)";
    return false;
  }
  const std::string path = MakeTempFolder("capture") + "screen.png";
  ChildProcess capture;
  // The steps run in order and stop at the first failure, so the exit code is looked at only after
  // the program has ended in time. The "png:" prefix fixes the format whatever the file is called.
  if (!capture.Start({import, "-display", display_, "-window", "root", "png:" + path}, Environment()) ||
      !capture.Wait(60) || capture.ExitCode() != 0) {
    why = "import failed: " + capture.StderrText();
    return false;
  }
  if (!LoadPng(path, out)) {
    why = "cannot read the capture " + path;
    return false;
  }
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  return true;
}

int XServer::Xdo(const std::vector<std::string>& args, std::string* out, std::string* err) const {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildProcess tool;
  if (!tool.Start(argv, Environment())) {
    if (err) *err = "xdotool did not start (scripts/deps.sh installs it)";
    return -1;
  }
  // xdotool gets 30 seconds; after that it is stopped and its exit code tells how it ended.
  if (!tool.Wait(30)) tool.Stop();
  if (out) *out = tool.StdoutText();
  if (err) *err = tool.StderrText();
  return tool.ExitCode();
}

// The Xlib type is written ::Display because the method Display() hides it inside the class.
bool XServer::ResetInput(std::string& why) const {
  ::Display* d = XOpenDisplay(display_.c_str());
  if (!d) {
    why = "no display " + display_;
    return false;
  }
  const Window root = DefaultRootWindow(d);
  // With no source window the move is unconditional, and with the root as destination the
  // coordinates are absolute: 1280x720 gives (640, 360).
  XWarpPointer(d, None, root, 0, 0, 0, 0, DisplayWidth(d, DefaultScreen(d)) / 2,
               DisplayHeight(d, DefaultScreen(d)) / 2);
  XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
  // Waits until the server has carried out both requests, so a game started right afterwards finds
  // the new state.
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

std::vector<XServer::TopWindow> XServer::MappedTopWindows() const {
  std::vector<TopWindow> ids;
  ::Display* x = XOpenDisplay(display_.c_str());
  if (!x) return ids;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // XQueryTree lists the children from the bottom of the stack to the top, and the result keeps
  // that order.
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes a;
      // IsViewable leaves out windows that exist but are not mapped.
      if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
      // The id is written in decimal; the instance stays empty for a window without a class hint.
      TopWindow w{std::to_string(children[i]), ""};
      XClassHint hint{};
      if (XGetClassHint(x, children[i], &hint)) {
        if (hint.res_name) w.instance = hint.res_name;
        XFree(hint.res_name);
        XFree(hint.res_class);
      }
      ids.push_back(w);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(x);
  return ids;
}

bool WaitForStartUp(ChildProcess& game, const std::string& folder, std::string& why) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // A log that does not exist yet reads as empty, so the loop simply waits for it. The text is
  // looked for before the process is checked: a game that logged it and then ended still counts as
  // started.
  while (ReadFile(folder + "skorvane.log").find("wurde gestartet") == std::string::npos) {
    if (!game.Running()) {
      why = "the game ended: " + game.StderrText();
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      why = "no start-up within two minutes";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}
