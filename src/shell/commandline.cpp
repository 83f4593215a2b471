// --help and --version of the game binary; the harness has options of its own.
#include "shell/commandline.h"

#include <cstring>

#include "net/session.h"

#ifndef SKORVANE_VERSION
// Used when the build defines no version; --version then prints "skorvane 0".
#define SKORVANE_VERSION "0"
#endif

namespace {
// Kept apart from the help because a wrong call prints this line alone, on err.
const char* const kUsage =
    "Aufruf: skorvane [--help | --version | [--replay] DATEI | --host [PORT] | --join ADRESSE[:PORT]]\n";

// The port, file names and folders are plain text here and must be kept in step by hand with the
// code that uses them.
const char* const kHelp =
    "Skorvane:Kalvendrith, ein 2-D-Weltraum-Shoot-'em-up für einen oder zwei Spieler.\n"
    "\n"
    "  --help     diese Hilfe zeigen und beenden\n"
    "  --version  die Version zeigen und beenden\n"
    "  [--replay] DATEI\n"
    "             die Wiederholung DATEI (*.skvreplay) im Fenster zeigen; eine Taste beendet\n"
    "  --host [PORT]\n"
    "             ein Netzwerkspiel anbieten (Spieler 1; Port 47219, wenn keiner genannt ist)\n"
    "  --join ADRESSE[:PORT]\n"
    "             einem Netzwerkspiel beitreten (Spieler 2)\n"
    "\n"
    "Die Menüs werden mit der Maus bedient; die Tasten der Schiffe stehen im Menü \"Steuerung\".\n"
    "config.ini, scores.ini, Game.sav und skorvane.log liegen im Programmordner, wenn er\n"
    "beschreibbar ist, sonst (und immer bei einer Installation) in $XDG_DATA_HOME/skorvane,\n"
    "ohne XDG_DATA_HOME in ~/.local/share/skorvane.\n"
    "Jeder gespielte Level wird dort in Replays/ aufgenommen.\n";
}  // namespace

const char* GameVersion() {
  return SKORVANE_VERSION;
}

// The forms are tried in turn: network, replay file, --help, --version, then the error. Without
// net, --host and --join fall through to the error at the end.
int HandleCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                      std::string* replayFile, tnetrequest* net) {
  // Cleared first, so an empty string afterwards means that no replay was named.
  if (replayFile) replayFile->clear();
  if (argc <= 1) return -1;
  const char* arg = argv[1];
  if (net && (std::strcmp(arg, "--host") == 0 || std::strcmp(arg, "--join") == 0) && argc <= 3) {
    *net = tnetrequest{};
    // The two options first differ at index 2: 'h' or 'j'.
    const bool host = arg[2] == 'h';
    const std::string value = argc == 3 ? argv[2] : "";
    std::string name;
    uint16_t port = 0;
    // The address stays as typed: the network screen takes it as its field would.
    const bool ok = host ? value.empty() || ParseNetPort(value, port) : ParseNetAddress(value, name, port);
    // --host without a port leaves 0 here, which stands for the default port.
    if (host) net->port = port;
    if (!host) net->address = value;
    if (!ok) {
      std::fprintf(err, "skorvane: %s braucht %s\n", arg, host ? "einen Port 1..65535" : "ADRESSE[:PORT]");
      std::fputs(kUsage, err);
      return 2;
    }
    // Set only once the value has parsed: after a return of 2 both flags are still false.
    net->host = host;
    net->join = !host;
    return -1;
  }
  // A file named alone is what the desktop entry passes; an option-like word is never a file.
  const char* file = nullptr;
  if (argc == 2 && arg[0] != '-' && arg[0] != '\0') file = arg;
  // After --replay any non-empty word counts as the file, so a name that starts with a dash can be
  // given this way.
  if (argc == 3 && std::strcmp(arg, "--replay") == 0 && argv[2][0] != '\0') file = argv[2];
  if (file) {
    if (replayFile) *replayFile = file;
    return -1;
  }
  if (argc == 2 && std::strcmp(arg, "--help") == 0) {
    std::fputs(kUsage, out);
    std::fputs(kHelp, out);
    return 0;
  }
  if (argc == 2 && std::strcmp(arg, "--version") == 0) {
    std::fprintf(out, "skorvane %s\n", GameVersion());
    return 0;
  }
  // --replay without a file also ends here, as an unknown option.
  if (argc == 2)
    std::fprintf(err, "skorvane: unbekannte Option %s\n", arg);
  else
    std::fputs("skorvane: zu viele Argumente\n", err);
  std::fputs(kUsage, err);
  return 2;
}
