// Start-up: log, data pack, configuration, players, input, texts, catalogue, saves, display,
// textures, ship types, effect lists, audio, flares, menu - in this order; any failure stops it.
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "audio/audio.h"
#include "base/config.h"
#include "base/errors.h"
#include "base/language.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "base/text.h"
#include "effects/flares.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "frontend/credits.h"
#include "frontend/intro.h"
#include "frontend/menu.h"
#include "frontend/replayviewer.h"
#include "gameplay/levelfiles.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "net/session.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/largepages.h"
#include "platform/pack.h"
#include "replay/recorder.h"
#include "shell/frameloop.h"
#include "shell/savefiles.h"
#include "world/playersettings.h"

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
bool keepPlayerFiles = false;

namespace {
// Address space held for the start-up's allocations (only what is used becomes memory): more
// than the textures, the music and the samples of the bundled data take together.
constexpr size_t kStartupReserve = size_t{256} << 20;
// What of it is faulted in ahead of the start-up: a little more than the bundled data's start-up
// takes of it (about 100 MB). Faulting in all of it would hold memory the start-up never uses
// until its end; a start-up that takes more faults the rest in itself.
constexpr size_t kStartupPrefault = size_t{128} << 20;
uint32_t startTick = 0;
// The start-up found no screen: nothing ran, so nothing is written back either (not even the
// run marker, which says the game once ended normally).
bool leaveFilesAlone = false;

void LogTime() { LogWrite("Zeit: " + std::to_string(plat::CurrentClock().TickMs() - startTick)); }

void ShowMessage(const std::string& text) {
  if (showMessageHook) showMessageHook("Skorvane:Kalvendrith", text);
  else plat::ShowMessage("Skorvane:Kalvendrith", text);
}

// The lines of a stop's box: what happened, the file or folder it concerns, what to do and where
// the log lies.
std::string StopBox(const std::string& what, const std::string& where, const std::string& todo) {
  std::string text =
      Tr("Skorvane:Kalvendrith kann nicht starten.") + "\n\n" + what + "\n" + where + "\n\n" + todo;
  if (!userFolder.empty())
    text += "\n\n" + Tr("Näheres steht in der Logdatei:") + "\n" + userFolder + "skorvane.log";
  return text;
}

// A stop of the start-up that a player who started the game from the desktop's menu would
// otherwise never see. The log keeps its German lines and stderr gets the reason, as ever; the
// game's box says it in the player's language, with what to do. The harness has its own say
// through its hook (harnessToo: where it always heard of it).
void ReportStop(const std::string& reason, const std::string& boxText, bool harnessToo) {
  if (showMessageHook) {
    if (harnessToo) showMessageHook("Skorvane:Kalvendrith", reason);
    return;
  }
  std::fprintf(stderr, "Skorvane:Kalvendrith: %s\n", Utf8From1252(reason).c_str());
  // The splash would stand beside the box, as if the game were still coming.
  plat::ShowSplash(false);
  plat::ShowMessage("Skorvane:Kalvendrith", boxText);
}

std::string IoErrorBox(const IoError& e) {
  switch (e.kind) {
    case IoError::Kind::PlayerFile:
      return StopBox(Tr("Ein Spielstand oder die Bestenliste ist nicht lesbar:"), e.what(),
                     Tr("Bitte die beschädigte Datei an einen anderen Ort verschieben.") + " " +
                         Tr("Das Spiel beginnt dann ohne sie."));
    case IoError::Kind::PlayerFolder:
      return StopBox(Tr("Der Ordner der Spielerdateien ist nicht beschreibbar:"), e.what(),
                     Tr("Bitte Schreibrechte und freien Platz auf dem Datenträger prüfen."));
    case IoError::Kind::GameData:
      break;
  }
  return StopBox(Tr("Eine Datei der Spieldaten fehlt oder ist fehlerhaft:"), e.what(),
                 Tr("Bitte das Spiel mit seinen Daten neu installieren."));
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
  SetUpLanguage();
  plat::ShowMainWindow(false);
  plat::ShowSplash(true);
  plat::ShowWaitCursor();
  startTick = plat::CurrentClock().TickMs();
  if (!fixedRandomSeed) SeedRandom(static_cast<uint32_t>(plat::RealClock().Counter()));

  // 4-5: the player's files and the extraction folder go to the user folder, which is the
  // program folder itself unless that can't (or, installed, mustn't) be written.
  std::string folderError;
  if (!SetUpFolders(programFolderOverride, folderError))
    throw IoError(folderError, IoError::Kind::PlayerFolder);
  // Folders of killed runs still hold decrypted data; a live run's folder is locked and kept.
  std::vector<std::string> staleFolders = plat::RemoveStaleExtractFolders(userFolder);
  packFound = FileExists(programFolder + "data.pak");
  if (packFound) {
    std::string error;
    auto drawName = [] {
      std::string name = "tmp";
      for (int i = 0; i < 5; ++i) name += static_cast<char>('0' + Random(10));
      return name;
    };
    if (!plat::CreateExtractFolder(userFolder, drawName, dataFolder, error)) {
      packFound = false;
      dataFolder = programFolder;
      throw IoError(error, IoError::Kind::PlayerFolder);
    }
  } else {
    dataFolder = programFolder;
  }

  // 7
  if (!LogCreate(userFolder))
    throw IoError("Logdatei konnte nicht angelegt werden: " + userFolder + "skorvane.log",
                  IoError::Kind::PlayerFolder);
  for (const char* line : {"++++++++++++++++++++++++++++++", "++         Skorvane         ++",
                           "++        Kalvendrith       ++", "++          Logfile         ++",
                           "++++++++++++++++++++++++++++++", "", "Logfile erstellt."}) {
    LogWrite(line);
  }

  for (const std::string& name : staleFolders) LogWrite(W1252("Verwaister Entpackordner entfernt: " + name));

  // 8
  if (packFound) {
    LogWrite("Pakfile gefunden. Extrahiere Dateien!");
    std::string error;
    // The outcome is not examined: files that failed to come out are found missing later. What
    // was skipped or removed is in the log.
    if (!plat::ExtractPack(ResolvePath(programFolder + "data.pak"), dataFolder, PackPassword(), error,
                           [](const std::string& line) { LogWrite(W1252(line)); }))
      LogWrite(W1252("Pakfile nicht lesbar: " + error));
  }

  // 9
  if (!ReadConfig(userFolder, playerSettings)) {
    skipSave = true;
    startupEnd = StartupEnd::ConfigMissing;
    startupError = kConfigMissingText;
    // Without its data folders the program folder is no game at all (an installation without its
    // data): saying so helps more than asking for settings.
    const bool noData = !FolderExists(programFolder + "Gfx") && !FileExists(programFolder + "data.pak");
    const std::string box =
        noData ? StopBox(Tr("Die Spieldaten fehlen im Ordner:"), programFolder,
                         Tr("Bitte das Spiel mit seinen Daten neu installieren."))
               : Tr(kConfigMissingText) + "\n\n" + Tr("Die Einstellungen in dieser Datei fehlen:") + "\n" +
                     userFolder + "config.ini\n\n" +
                     Tr("Bitte eine gültige config.ini dorthin legen oder neu installieren.");
    ReportStop(kConfigMissingText, box, true);
    return;
  }
  // The player's own choice of language goes over the environment's.
  if (gameConfig.language != "system") {
    std::string why;
    if (!UseLanguage(gameConfig.language == "en" ? "en" : "", &why))
      LogWrite(W1252("Sprache nicht verfuegbar: " + why));
  }
  // The pictures decode on the other cores from here on, while the rest of the start-up reads its
  // files and makes the window and the device; the textures load in order after the display.
  BeginTextureDecode();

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
  ReadSaveFiles(userFolder);

  // 14-15
  LogTime();
  UseDefaultFloatingPoint();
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
  std::string displayError;
  if (!InitDisplay(gameConfig.windowed, gameConfig.resX, gameConfig.resY, gameConfig.displayFormat,
                   &displayError)) {
    // Nothing ran: the player's files stay as they were.
    leaveFilesAlone = true;
    StopAtDisplay("Die Grafik konnte nicht initialisiert werden (siehe skorvane.log).");
    ReportStop(startupError + " " + displayError,
               StopBox(Tr("Das Spiel braucht OpenGL 3.3; Grafikkarte oder Treiber bieten es nicht."),
                       "(" + displayError + ")",
                       Tr("Bitte den aktuellen Grafiktreiber installieren und neu starten.")),
               false);
    return;
  }

  // 18
  LogWrite("DirectX initialisiert.");
  LogTime();
  LogWrite("");
  LogWrite("Lade Texturen...");
  std::string failedTexture;
  if (!LoadAllTextures(&failedTexture)) {
    leaveFilesAlone = true;
    startupEnd = StartupEnd::Terminated;
    startupError = "Eine Textur konnte nicht geladen werden (siehe skorvane.log).";
    ReportStop(startupError + " " + failedTexture,
               StopBox(Tr("Ein Bild der Spieldaten fehlt oder ist beschädigt:"), failedTexture,
                       Tr("Bitte das Spiel mit seinen Daten neu installieren.")),
               false);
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
  // Most of the game's memory is allocated from here to the first frame.
  plat::BeginLargePages(kStartupReserve, kStartupPrefault);
  startupEnd = StartupEnd::Running;
  startupSucceeded = false;
  leaveFilesAlone = false;
  try {
    Steps();
  } catch (const IoError& e) {
    AbandonTextureDecode();
    // A half-read save or score file must not be overwritten with defaults at exit.
    skipSave = true;
    startupEnd = StartupEnd::IoFailure;
    startupError = e.what();
    LogWrite(startupError);
    ReportStop(startupError, IoErrorBox(e), true);
  }
  // A start-up that stopped before its textures loaded leaves no decoding behind.
  AbandonTextureDecode();
  if (!startupSucceeded) plat::EndLargePages();
  plat::ShowSplash(false);
}

bool DeleteFolder(const std::string& path) {
  std::string error;
  return plat::DeleteFolderTree(ResolvePath(path), error);
}

void Shutdown() {
  plat::EndLargePages();
  startupSucceeded = false;
  // A network match ends for both sides, and this machine's own setup comes back before its
  // files are written.
  if (NetSessionOpen()) NetCancel();
  // A replay being watched gives the player's settings back before they are written.
  CloseViewer();
  // A level still running ends here, in its replay too.
  StopRecording();
  const bool writeBack = !leaveFilesAlone && !keepPlayerFiles && !userFolder.empty();
  if (writeBack) WriteConfig(userFolder, skipSave, playerSettings);
  if (!skipSave && writeBack) {
    try {
      WriteSaveFiles(userFolder);
    } catch (const IoError& e) {
      ShowMessage(e.what());
    }
  }
  ReleaseIntroLayer();
  ReleaseDisplay();
  ReleaseInput();
  ReleaseAudio();
  FreeEffectLists();
  // NOTE: also after a failed save: the folder holds the pack's data decrypted, and the saves are
  // replaced whole, so going on loses nothing written before.
  if (packFound) {
    if (!DeleteFolder(dataFolder)) ShowMessage("Der Ordner " + dataFolder + " konnte nicht ganz entfernt werden.");
    plat::ReleaseExtractFolder();
    packFound = false;
  }
}
