/*
 * Brings up a private sway compositor in a temporary runtime folder and drives it through small
 * command-line tools. Start must succeed first: it fills runtime_ and display_, from which
 * Environment builds the variables for the game and for the tools. Commands, typed keys and
 * captures all go through Tool, which runs one program to its end and collects its output. The
 * compositor and the lasting keyboard are long-lived children held as members, while the other
 * tools live for a single call.
 */
#include "support/wayland.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_folders.h"

namespace {
// sway refuses to run as root; as root it runs as nobody, and root reaches its socket anyway.
constexpr uid_t kUnprivileged = 65534;
}  // namespace

bool SwayServer::Start(int width, int height, std::string& why) {
  const std::string sway = FindProgram("sway");
  if (sway.empty()) {
    why = "sway is not installed (scripts/deps.sh installs it)";
    return false;
  }
  runtime_ = MakeTempFolder("sway");
  const bool root = getuid() == 0;
  // The compositor's runtime folder is its own (wayland insists on 0700), and so is its config.
  {
    // The inner scope closes the file, so the whole config is on disk before its owner changes and
    // sway reads it.
    std::ofstream config(runtime_ + "config");
    config << "output HEADLESS-1 resolution " << width << "x" << height << " position 0 0\n"
           << "output * background #000000 solid_color\n"
           << "default_border none\n"
           << "default_floating_border none\n"
           << "for_window [title=\".*\"] floating enable, border none, move position center\n";
  }
  // Run as nobody, sway must own the folder to create its sockets there, above all once the mode
  // below shuts out everyone but the owner.
  if (root && (chown(runtime_.c_str(), kUnprivileged, kUnprivileged) != 0 ||
               chown((runtime_ + "config").c_str(), kUnprivileged, kUnprivileged) != 0)) {
    why = "cannot hand the runtime folder to nobody";
    return false;
  }
  chmod(runtime_.c_str(), 0700);
  // setpriv changes the ids and then executes sway in the same process, so server_ watches and
  // signals sway itself and not a wrapper.
  std::vector<std::string> argv;
  if (root)
    argv = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kUnprivileged),
            "--regid=" + std::to_string(kUnprivileged), "--clear-groups"};
  argv.insert(argv.end(), {sway, "--config", runtime_ + "config"});
  // This is the complete environment: a display, session or sway setting of the test's own desktop
  // cannot reach the compositor. Headless backend and pixman renderer make it work without a
  // screen or GPU.
  const std::vector<std::string> env = {
      "PATH=/usr/bin:/bin",    "HOME=" + runtime_,    "XDG_RUNTIME_DIR=" + runtime_, "TMPDIR=" + runtime_,
      "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",   "WLR_XWAYLAND="};
  if (!server_.Start(argv, env)) {
    why = "sway did not start";
    return false;
  }
  // The socket appears once sway listens; its IPC socket once it took its config.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline && server_.Running()) {
    bool ipc = false;
    for (const auto& e : std::filesystem::directory_iterator(runtime_)) {
      const std::string name = e.path().filename().string();
      // Beside a socket such as wayland-1 lies wayland-1.lock, which is no display name.
      if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) display_ = name;
      if (name.rfind("sway-ipc.", 0) == 0) ipc = true;
    }
    // Files alone do not prove that sway answers, so a command without effect must succeed too. It
    // is tried last because Command needs display_ for its environment.
    if (!display_.empty() && ipc && Command("nop") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The message takes sway's stderr as written up to here, before the server is stopped.
  why = "sway did not come up: " + server_.StderrText();
  server_.Stop();
  return false;
}

std::vector<std::string> SwayServer::Environment(const std::vector<std::string>& add) const {
  std::vector<std::string> vars = {"WAYLAND_DISPLAY=" + display_, "XDG_RUNTIME_DIR=" + runtime_,
                                   "SDL_VIDEODRIVER=wayland"};
  for (const std::string& a : add) {
    // The name keeps its '=', so "SDL_VIDEODRIVER=x11" replaces that variable and no other that
    // merely begins alike. Each entry therefore needs a '='. When add names a variable twice, the
    // later entry wins.
    const std::string name = a.substr(0, a.find('=') + 1);
    std::erase_if(vars, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
    vars.push_back(a);
  }
  // Without DISPLAY a child cannot fall back to the desktop's X server; SWAYSOCK goes because Tool
  // adds the one of this compositor.
  return EnvironmentWith({"DISPLAY", "XAUTHORITY", "SWAYSOCK"}, vars);
}

int SwayServer::Tool(const std::vector<std::string>& argv, std::string* out, std::string* err) const {
  ChildProcess tool;
  std::vector<std::string> env = Environment();
  // The socket's full name is chosen by sway, so it is looked up by its prefix on each call.
  for (const auto& e : std::filesystem::directory_iterator(runtime_)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("sway-ipc.", 0) == 0) env.push_back("SWAYSOCK=" + e.path().string());
  }
  if (!tool.Start(argv, env)) {
    if (err) *err = argv[0] + " did not start (scripts/deps.sh installs it)";
    return -1;
  }
  // A tool that hangs is stopped after 30 seconds, so that its output and exit code can still be
  // read.
  if (!tool.Wait(30)) tool.Stop();
  if (out) *out = tool.StdoutText();
  if (err) *err = tool.StderrText();
  return tool.ExitCode();
}

int SwayServer::Command(const std::string& command, std::string* out) const {
  return Tool({"/usr/bin/swaymsg", command}, out, nullptr);
}

int SwayServer::Type(const std::vector<std::string>& args, std::string* err) const {
  std::vector<std::string> argv = {"/usr/bin/wtype"};
  argv.insert(argv.end(), args.begin(), args.end());
  return Tool(argv, nullptr, err);
}

bool SwayServer::PlugKeyboard(std::string& why) {
  // wtype keeps its keyboard while it sleeps: an hour outlasts any test.
  if (!keyboard_.Start({"/usr/bin/wtype", "-s", "3600000"}, Environment())) {
    why = "wtype did not start (scripts/deps.sh installs it)";
    return false;
  }
  // The seat shows the keyboard once wtype made it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string seats;
  while (std::chrono::steady_clock::now() < deadline && keyboard_.Running()) {
    // A seat with capabilities 0 has no input device yet. One such seat anywhere in the list keeps
    // the loop waiting; the last list read goes into the failure message.
    if (Tool({"/usr/bin/swaymsg", "-t", "get_seats"}, &seats, nullptr) == 0 &&
        seats.find("\"capabilities\": 0") == std::string::npos)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  why = "the seat got no keyboard: " + seats + keyboard_.StderrText();
  keyboard_.Stop();
  return false;
}

void SwayServer::UnplugKeyboard() {
  keyboard_.Stop();
}

bool SwayServer::CaptureScreen(Picture& out, std::string& why) const {
  const std::string path = MakeTempFolder("capture") + "screen.png";
  std::string err;
  if (Tool({"/usr/bin/grim", path}, nullptr, &err) != 0) {
    why = "grim failed: " + err;
    return false;
  }
  if (!LoadPng(path, out)) {
    why = "cannot read the capture " + path;
    return false;
  }
  // Only a capture that was read is removed here; after a failure the file stays until the test's
  // folder is cleaned up.
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  return true;
}
