// The replay viewer: what a player steers while a replay plays, and the bracket around it that
// keeps the player's own options, ships, bindings and language out of the replay's reach.
#include "frontend/replayviewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "base/config.h"
#include "base/language.h"
#include "base/log.h"
#include "base/timer.h"
#include "frontend/menu.h"
#include "frontend/replayscreen.h"
#include "gameplay/levelfiles.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "platform/input.h"
#include "replay/playback.h"
#include "replay/replay_state.h"
#include "world/frontend.h"
#include "world/players.h"
#include "world/scores.h"

bool viewerPaceByClock = true;
bool deliveringReplayEvents = false;
std::string replayNotice;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSpeeds[] = {0.5, 1, 2, 4};
constexpr int kSpeedCount = 4, kNormalSpeed = 1;
// Recorded frames at most in one shown frame: a stretch the recording spent paused (frames that
// measured no time) passes quickly, but never all at once.
constexpr int kMostFramesPerShow = 32;
// What the clock may owe the replay after a stall: a second of catching up would be a jump.
constexpr double kMostBehind = 0.25;

constexpr uint32_t kLineColour = 0xFFFFFFFFu;
// Above the level's own bottom line (its kill count, centred at 748).
constexpr int32_t kLineY = 682, kLineGlyph = 16, kButtonY = 708, kButtonGlyph = 14, kButtonGap = 28;

// What a replay takes over and the viewer gives back.
struct tsaved {
  treplayoptions options;
  tplayer players[2];
  int32_t lastPlayer = 0;
  uint8_t randomMusic = 0;
  int32_t levelIndex = 0;
  int32_t levelReached = 0;
  std::string language;
  bool showFrameRate = false;
  double gameSpeed = 30, slowTimer = 0, tickAccumulator = 0;
};

// The viewer's words in the player's language, taken before the replay switches to its own.
struct twords {
  std::string replay, pause, ended, slower, resume, faster, step, back, quit;
};

struct tviewer {
  twords words;
  bool showing = false;
  ViewerFrom from = ViewerFrom::ReplayScreen;
  int speed = kNormalSpeed;
  bool paused = false;
  // A recorded frame's picture has been held: until then a pause would show a black window.
  bool pictureShown = false;
  bool stepPending = false;
  bool leaveRequested = false;
  double budget = 0;  // recorded frames (fixed pace) or seconds (clock) owed to the replay
  Clock::time_point last;
  bool primeEdges = true;
  std::map<int, bool> wasDown;
  tsaved saved;
};
tviewer v;

struct trequest {
  std::string path;
  ViewerFrom from = ViewerFrom::ReplayScreen;
};
std::vector<trequest> requests;
bool wantsOut = false;
int exitStatus = 0;

void SaveState() {
  tsaved& s = v.saved;
  s.options = CurrentReplayOptions();
  for (int j = 0; j < 2; ++j) s.players[j] = playerStates[j];
  s.lastPlayer = lastPlayer;
  s.randomMusic = randomMusic;
  s.levelIndex = levelIndex;
  s.levelReached = levelReached;
  s.language = language.code;
  s.showFrameRate = showFrameRate;
  s.gameSpeed = GameSpeed;
  s.slowTimer = slowTimer;
  s.tickAccumulator = tickAccumulator;
}

void RestoreState() {
  const tsaved& s = v.saved;
  ApplyReplayOptions(s.options);
  for (int j = 0; j < 2; ++j) {
    playerStates[j] = s.players[j];
    ShipOf(j);
  }
  lastPlayer = s.lastPlayer;
  randomMusic = s.randomMusic;
  levelIndex = s.levelIndex;
  levelReached = s.levelReached;
  if (language.code != s.language) UseLanguage(s.language);
  showFrameRate = s.showFrameRate;
  GameSpeed = s.gameSpeed;
  slowTimer = s.slowTimer;
  tickAccumulator = s.tickAccumulator;
}

// The replay is over for the viewer: the player's state is back and nothing is kept to show.
void StopViewing() {
  if (!v.showing) return;
  EndPlayback();
  RestoreState();
  v.showing = false;
  KeepSceneDraws(false);
  ForgetHeldScene();
  // The last frame was the replay's: the next must not span the time it took.
  TimerReset();
}

// The menu with the screen the replay was chosen on.
void BackToScreen(ViewerFrom from) {
  menuActive = true;
  introActive = briefingActive = creditsActive = endTextActive = nameEntryActive = false;
  nameEntryPlayer = -1;
  nameText.clear();
  setupScreen = levelScreen = controlsScreen = optionsScreen = false;
  HideSetupWidgets();
  scoresScreen = from == ViewerFrom::ScoresScreen;
  replaysScreen = !scoresScreen;
  if (replaysScreen) OpenReplayScreen(true);
  RefreshScoreReplays();
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A level slowed by the comfort speed measured its frames scaled: they took longer than that.
double FrameSeconds(const treplayframe* f) {
  return f && GameSpeed > 0 ? f->frameTime / (GameSpeed * GameSpeedFactor()) : 0;
}

void Slower() {
  v.speed = std::max(0, v.speed - 1);
}
void Faster() {
  v.speed = std::min(kSpeedCount - 1, v.speed + 1);
}
void TogglePause() {
  if (PlaybackFinished()) return;
  v.paused = !v.paused;
  v.stepPending = false;
  v.last = Clock::now();
}
void Step() {
  if (PlaybackFinished()) return;
  if (!v.paused) {
    TogglePause();
    return;
  }
  v.stepPending = true;
}
void Leave() {
  v.leaveRequested = true;
}

std::string SpeedText() {
  const double s = kSpeeds[v.speed];
  char text[16];
  std::snprintf(text, sizeof text, s < 1 ? "x%.1f" : "x%.0f", s);
  return text;
}

// The buttons under the line, left to right, with the action of each.
struct tbutton {
  std::string text;
  void (*action)();
  int32_t x = 0, width = 0;
};
std::vector<tbutton> Buttons() {
  const twords& w = v.words;
  std::vector<tbutton> b;
  // At the end only the way out is left.
  if (!PlaybackFinished()) {
    b = {
        {w.slower, Slower}, {v.paused ? w.resume : w.pause, TogglePause}, {w.faster, Faster}, {w.step, Step}};
  }
  b.push_back({v.from == ViewerFrom::CommandLine ? w.quit : w.back, Leave});
  int32_t x = 10;
  for (tbutton& t : b) {
    t.x = x;
    t.width = static_cast<int32_t>(t.text.size()) * kButtonGlyph;
    x += t.width + kButtonGap;
  }
  return b;
}
bool OnButton(const tbutton& b) {
  return mouseX > b.x - 4 && mouseX < b.x + b.width + 4 && mouseY > kButtonY - 4 &&
         mouseY < kButtonY + kButtonGlyph + 4;
}

void DrawLine() {
  const int32_t font = FixedTexture(fixedtex::font);
  std::string line;
  if (PlaybackFinished()) {
    line = v.words.ended;
  } else {
    const int64_t total = std::max<int64_t>(1, PlaybackFrameCount());
    line =
        v.words.replay + "  " + SpeedText() + "  " + std::to_string(PlaybackFramesRun() * 100 / total) + "%";
    if (v.paused) line += "  " + v.words.pause;
  }
  DrawFontText(line, 10, kLineY, kLineColour, 255, 0, font, kLineGlyph);
  for (const tbutton& b : Buttons())
    DrawFontText(b.text, b.x, kButtonY, menuBlue, OnButton(b) ? 255 : 130, 0, font, kButtonGlyph);
  DrawSprite(FixedTexture(fixedtex::cursor), 0, 0, mouseX, mouseY, 20, 20, 0, 0xFFFFFFFFu, 1, 0, 255, 0.15,
             0.15);
}

// A fresh press only: a key or button held as the replay began (the one that chose it) is not one.
bool Pressed(int id, bool down) {
  bool& was = v.wasDown[id];
  const bool fresh = down && !was && !v.primeEdges;
  was = down;
  return fresh;
}

void ResetPace() {
  v.budget = 0;
  v.last = Clock::now();
  // The first frame shows at once, whatever the speed.
  if (viewerPaceByClock)
    v.budget = FrameSeconds(PlaybackNextFrame());
  else
    v.budget = std::max(0.0, 1 - kSpeeds[v.speed]);
}

}  // namespace

void RequestReplay(const std::string& path, ViewerFrom from) {
  requests.push_back({path, from});
}

void ReplayFileDropped(const std::string& path) {
  if (v.showing) {
    RequestReplay(path, v.from);
    return;
  }
  const bool menuIdle =
      menuActive && !introActive && !briefingActive && !creditsActive && !endTextActive && !nameEntryActive;
  if (!menuIdle) {
    LogWrite("Abgelegte Datei nicht abgespielt, das Spiel laeuft: " + path);
    return;
  }
  RequestReplay(path, ViewerFrom::ReplayScreen);
}

ReplayProblem StartReplayNow(treplay&& r, ViewerFrom from, std::string& why) {
  StopViewing();
  SaveState();
  v.words = {Tr("Wiederholung"), Tr("Pause"),   Tr("Ende der Wiederholung"),
             Tr("Langsamer"),    Tr("Weiter"),  Tr("Schneller"),
             Tr("Einzelbild"),   Tr("Zurueck"), Tr("Beenden")};
  const ReplayProblem p = BeginPlayback(std::move(r), why);
  if (p != ReplayProblem::None) {
    RestoreState();
    return p;
  }
  v.showing = true;
  v.from = from;
  v.speed = kNormalSpeed;
  v.paused = v.stepPending = v.leaveRequested = v.pictureShown = false;
  v.primeEdges = true;
  v.wasDown.clear();
  ResetPace();
  ForgetHeldScene();
  KeepSceneDraws(true);
  replayNotice.clear();
  return ReplayProblem::None;
}

void ViewerStartRequested() {
  if (requests.empty()) return;
  // Several in one frame (a drop of many files): the last one plays.
  const trequest q = requests.back();
  requests.clear();
  treplay r;
  std::string why;
  ReplayProblem p = LoadReplayFile(q.path, r, why);
  if (p == ReplayProblem::None) p = StartReplayNow(std::move(r), q.from, why);
  if (p == ReplayProblem::None) return;
  replayNotice = FileNameOf(q.path) + ": " + ReplayProblemText(p);
  LogWrite(replayNotice);
  if (v.showing) return;  // a dropped file that can't play leaves the one playing alone
  if (q.from == ViewerFrom::CommandLine) {
    wantsOut = true;
    exitStatus = 2;
  } else {
    BackToScreen(q.from);
  }
}

bool ViewerShowing() {
  return v.showing;
}

void ViewerSteer() {
  if (!v.showing) return;
  PollInput();
  if (Pressed(0, InputDown(0, 203))) Slower();
  if (Pressed(1, InputDown(0, 205))) Faster();
  for (int32_t dev = 1; dev < static_cast<int32_t>(inputDevices.size()); ++dev) {
    const int id = 2 + 8 * dev;
    if (Pressed(id, InputDown(dev, 0))) TogglePause();
    if (Pressed(id + 1, InputDown(dev, 1))) Leave();
    if (Pressed(id + 2, InputDown(dev, 2))) Step();
    if (Pressed(id + 3, InputDown(dev, 128) || PadHatDown(dev, plat::kHatLeft))) Slower();
    if (Pressed(id + 4, InputDown(dev, 129) || PadHatDown(dev, plat::kHatRight))) Faster();
  }
  v.primeEdges = false;
  if (mouseClicked) {
    for (const tbutton& b : Buttons()) {
      if (!OnButton(b)) continue;
      b.action();
      break;
    }
    mouseClicked = false;
  }
  if (!v.leaveRequested) return;
  v.leaveRequested = false;
  const ViewerFrom from = v.from;
  StopViewing();
  if (from == ViewerFrom::CommandLine) {
    wantsOut = true;
  } else {
    BackToScreen(from);
  }
}

int ViewerFramesDue() {
  if (!v.showing || !PlaybackActive() || PlaybackFinished()) return 0;
  if (v.paused) {
    v.last = Clock::now();
    if (!v.stepPending) return 0;
    v.stepPending = false;
    return 1;
  }
  const double speed = kSpeeds[v.speed];
  // Never past the last recorded frame: a frame more would be the player's own game.
  const int64_t left = PlaybackFrameCount() - PlaybackFramesRun();
  if (!viewerPaceByClock) {
    v.budget += speed;
    const int due = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(std::floor(v.budget)), left));
    v.budget -= std::floor(v.budget);
    return due;
  }
  const Clock::time_point now = Clock::now();
  v.budget = std::min(v.budget + std::chrono::duration<double>(now - v.last).count() * speed, kMostBehind);
  v.last = now;
  // GameSpeed changes only through the recorded Pause key; the frames ahead take the present one.
  int due = 0;
  while (due < kMostFramesPerShow && due < left) {
    const double cost = FrameSeconds(PlaybackFrameAhead(static_cast<size_t>(due)));
    if (cost > v.budget) break;
    v.budget -= cost;
    ++due;
  }
  // Nothing due: a breath for the processor, the screen may not wait for its refresh.
  if (due == 0) std::this_thread::sleep_for(std::chrono::milliseconds(4));
  return due;
}

void ViewerDrawOverlay() {
  if (!v.showing || sceneHidden) return;
  if (menuActive) {
    // The level ended in this frame: what follows it (menu, briefing, name entry) is not the
    // replay's to show.
    ClearScene();
    RedrawHeldScene();
  } else {
    HoldKeptScene();
    v.pictureShown = true;
  }
  DrawLine();
}

void ViewerShowHeld() {
  BeginScene();
  ClearScene();
  RedrawHeldScene();
  DrawLine();
  EndScene();
  PresentScene();
}

void CloseViewer() {
  requests.clear();
  StopViewing();
}

bool ViewerWantsOut() {
  return wantsOut;
}
int ViewerExitStatus() {
  return exitStatus;
}

bool ViewerTakesChar(uint8_t ch) {
  if (!v.showing || deliveringReplayEvents) return false;
  switch (ch) {
    case 27:
    case 8:
      Leave();
      break;
    case ' ':
    case 'p':
    case 'P':
      TogglePause();
      break;
    case '.':
    case 'n':
    case 'N':
      Step();
      break;
    case '+':
    case '=':
      Faster();
      break;
    case '-':
      Slower();
      break;
    default:
      break;
  }
  return true;
}

bool ViewerTakesKeyUp(int virtualKey) {
  if (!v.showing || deliveringReplayEvents) return false;
  if (virtualKey == 19) TogglePause();
  return true;
}

// NOTE: no pause before the first picture is held: a desktop may move the focus about while the
// window maps, and a pause then would hold a picture never taken (a black window).
void ViewerFocusChanged(bool focused) {
  if (v.showing && v.pictureShown && !focused && !v.paused && viewerPaceByClock) TogglePause();
}

bool ViewerPlaying() {
  return v.showing && PlaybackActive() && !PlaybackFinished();
}
double ViewerSpeed() {
  return kSpeeds[v.speed];
}
bool ViewerPaused() {
  return v.showing && v.paused;
}
