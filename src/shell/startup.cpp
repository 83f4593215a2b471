// Start-up: log, data pack, configuration, players, input, texts, catalogue, saves, display,
// textures, ship types, effect lists, audio, flares, menu - in this order; any failure stops it.
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "audio/audio.h"
#include "effects/flares.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "frontend/credits.h"
#include "frontend/intro.h"
#include "frontend/menu.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/pack.h"
#include "base/config.h"
#include "base/errors.h"
#include "shell/frameloop.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "shell/savefiles.h"
#include "base/text.h"

#ifndef SKORVANE_PACK_PASSWORD
#define SKORVANE_PACK_PASSWORD "Sk0rv4ne"
#endif

bool packFound = false;
bool skipSave = false;
bool startupSucceeded = false;
StartupEnd startupEnd = StartupEnd::Running;
std::string startupError;
std::function<void(const std::string&, const std::string&)> showMessageHook;
std::string programFolderOverride;
bool headlessStartup = false;
bool requireVisibleDisplay = false;
bool fixedRandomSeed = false;

namespace {
uint32_t startTick = 0;
// The start-up found no screen: nothing ran, so nothing is written back either (not even the
// run marker, which says the game once ended normally).
bool leaveFilesAlone = false;

void LogTime() { LogWrite("Zeit: " + std::to_string(plat::CurrentClock().TickMs() - startTick)); }

void ShowMessage(const std::string& text) {
  if (showMessageHook) showMessageHook("Skorvane:Kalvendrith", text);
  else plat::ShowMessage("Skorvane:Kalvendrith", text);
}

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(name) + "=" + value : std::string(name) + " nicht gesetzt";
}

// Why no window can show: in the words a player at a remote shell needs.
std::string NoDesktopText() {
  return W1252("Keine Anzeige gefunden (" + EnvText("DISPLAY") + ", " + EnvText("WAYLAND_DISPLAY") +
               "): Skorvane:Kalvendrith braucht eine Desktop-Sitzung mit X11 oder Wayland und läuft "
               "nicht unsichtbar weiter.");
}

// The display step's end when no display could be made: the application terminates and the
// shutdown runs.
void StopAtDisplay(const std::string& reason) {
  LogWrite("Skorvane wird beendet...");
  startupEnd = StartupEnd::Terminated;
  startupError = reason;
}

void Steps() {
  // 1-3
  TimerInit();
  plat::ShowMainWindow(false);
  plat::ShowSplash(true);
  plat::ShowWaitCursor();
  startTick = plat::CurrentClock().TickMs();
  if (!fixedRandomSeed) SeedRandom(static_cast<uint32_t>(plat::RealClock().Counter()));

  // 4-5
  programFolder = programFolderOverride.empty() ? ExecutableFolder() : programFolderOverride;
  if (programFolder.back() != '/') programFolder += '/';
  packFound = FileExists(programFolder + "data.pak");
  if (packFound) {
    std::string name;
    do {
      name = "tmp";
      for (int i = 0; i < 5; ++i) name += static_cast<char>('0' + Random(10));
    } while (std::filesystem::exists(programFolder + name));
    dataFolder = programFolder + name + "/";
    std::error_code ec;
    std::filesystem::create_directory(dataFolder, ec);
    if (ec) throw IoError("Ordner konnte nicht angelegt werden: " + dataFolder);
  } else {
    dataFolder = programFolder;
  }

  // 7
  if (!LogCreate(programFolder)) throw IoError("Logdatei konnte nicht angelegt werden: " + programFolder + "skorvane.log");
  for (const char* line : {"++++++++++++++++++++++++++++++", "++         Skorvane         ++",
                           "++        Kalvendrith       ++", "++          Logfile         ++",
                           "++++++++++++++++++++++++++++++", "", "Logfile erstellt."}) {
    LogWrite(line);
  }

  // 8
  if (packFound) {
    LogWrite("Pakfile gefunden. Extrahiere Dateien!");
    std::string error;
    // The outcome is not examined: files that failed to come out are found missing later.
    plat::ExtractPack(ResolvePath(programFolder + "data.pak"), dataFolder, PackPassword(), error);
  }

  // 9
  if (!ReadConfig(programFolder)) {
    skipSave = true;
    startupEnd = StartupEnd::ConfigMissing;
    startupError = kConfigMissingText;
    ShowMessage(kConfigMissingText);
    return;
  }

  // 10: InitPlayers clears the records the configuration just filled, so keep the settings.
  tplayer settings[2] = {playerStates[0], playerStates[1]};
  InitPlayers();
  for (int p = 0; p < 2; ++p) {
    tplayer& pl = playerStates[p];
    const tplayer& s = settings[p];
    pl.colour = s.colour;
    pl.diff = s.diff;
    pl.upK = s.upK, pl.upD = s.upD, pl.downK = s.downK, pl.downD = s.downD;
    pl.leftK = s.leftK, pl.leftD = s.leftD, pl.rightK = s.rightK, pl.rightD = s.rightD;
    pl.shoot1K = s.shoot1K, pl.shoot1D = s.shoot1D, pl.shoot2K = s.shoot2K, pl.shoot2D = s.shoot2D;
    pl.changeK = s.changeK, pl.changeD = s.changeD;
    pl.shipindex = s.shipindex;
  }
  playerStates[0].posX = 10;
  playerStates[0].posY = 600;
  playerStates[1].posX = 963;
  playerStates[1].posY = 600;

  // 11
  InitInput();

  // 12-13
  ReadCreditsAndEndText();
  ReadLevelCatalogue();
  ReadSaveFiles(programFolder);

  // 14-15
  LogTime();
  BuildSineTable();
  LogWrite("Sinustabellen erstellt.");
  LogWrite("Konfiguration geladen.");
  LogTime();

  // 16-17
  plat::SetClientSize(gameConfig.resX, gameConfig.resY);
  plat::CenterMainWindow();
  LogWrite("");
  LogWrite("Initialisiere DirectX...");
  if (requireVisibleDisplay && !headlessStartup && plat::UnseenDisplayByFallback()) {
    const std::string text = NoDesktopText();
    LogWrite(text);
    std::fprintf(stderr, "Skorvane:Kalvendrith: %s\n", Utf8From1252(text).c_str());
    leaveFilesAlone = true;
    StopAtDisplay(text);
    return;
  }
  // Trouble the device meets later (a lost context) goes to the log and to stderr.
  plat::deviceMessageHook = [](const std::string& line) {
    LogWrite(line);
    std::fprintf(stderr, "Skorvane:Kalvendrith: %s\n", line.c_str());
  };
  if (!InitDisplay(gameConfig.windowed, gameConfig.resX, gameConfig.resY, gameConfig.displayFormat)) {
    StopAtDisplay("Die Grafik konnte nicht initialisiert werden (siehe skorvane.log).");
    return;
  }

  // 18
  LogWrite("DirectX initialisiert.");
  LogTime();
  LogWrite("");
  LogWrite("Lade Texturen...");
  if (!LoadAllTextures()) {
    startupEnd = StartupEnd::Terminated;
    startupError = "Eine Textur konnte nicht geladen werden (siehe skorvane.log).";
    return;
  }

  // 19
  std::string shipError;
  if (!LoadShipTypes(shipError)) throw IoError(shipError);
  InitIntroLayer();
  CreateEffectLists();

  // 20
  LogTime();
  InitAudio();

  // 21
  FillFlareElements();

  // 22
  LogTime();
  BuildMenu();
  LogWrite("");
  LogWrite(W1252("Menü intialisiert."));
  LogWrite("");

  // 23-24
  plat::ShowCursor(false);
  LogWrite("Skorvane:Kalvendrith wurde gestartet :) :) :)");
  LogTime();
  plat::ShowMainWindow(true);
  plat::ShowSplash(false);
  startupEnd = StartupEnd::Normal;
  startupSucceeded = true;
}
}  // namespace

const std::string& PackPassword() {
  static const std::string password = SKORVANE_PACK_PASSWORD;
  return password;
}

void RunStartup() {
  startupEnd = StartupEnd::Running;
  startupSucceeded = false;
  leaveFilesAlone = false;
  try {
    Steps();
  } catch (const IoError& e) {
    // A half-read save or score file must not be overwritten with defaults at exit.
    skipSave = true;
    startupEnd = StartupEnd::IoFailure;
    startupError = e.what();
    LogWrite(startupError);
    ShowMessage(startupError);
  }
  plat::ShowSplash(false);
}

bool DeleteFolder(const std::string& path) {
  std::string error;
  return plat::DeleteFolderTree(ResolvePath(path), error);
}

void Shutdown() {
  startupSucceeded = false;
  if (!leaveFilesAlone) WriteConfig(programFolder, skipSave);
  if (!skipSave && !leaveFilesAlone) {
    try {
      WriteSaveFiles(programFolder);
    } catch (const IoError& e) {
      ShowMessage(e.what());
      return;
    }
  }
  ReleaseIntroLayer();
  ReleaseDisplay();
  ReleaseInput();
  ReleaseAudio();
  FreeEffectLists();
  if (packFound) {
    if (!DeleteFolder(dataFolder)) ShowMessage("Der Ordner " + dataFolder + " konnte nicht ganz entfernt werden.");
    packFound = false;
  }
}
