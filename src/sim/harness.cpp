// skorvane-sim options and frame driver.
#include "sim/harness.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "frontend/keys.h"
#include "frontend/replayviewer.h"
#include "graphics/display.h"
#include "net/session.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/net.h"
#include "platform/png.h"
#include "platform/signals.h"
#include "replay/playback.h"
#include "replay/recorder.h"
#include "shell/commandline.h"
#include "shell/frameloop.h"
#include "shell/replayrun.h"
#include "base/config.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "shell/startup.h"
#include "shell/window.h"
#include "sim/level_start.h"
#include "sim/pilot.h"
#include "sim/script.h"
#include "sim/state.h"
#include "sim/synctest.h"

namespace {

// Drives the game frame by frame from command-line options. The options are parsed and checked
// first, then clock, input, display and message box are set up for the run, and the start-up runs
// as one call of GameOnIdle. The loop then applies the frame's script events and the pilot's keys,
// calls GameOnIdle again and takes the logs, state files and checks asked for. Hooks, clock and
// input refer to locals of RunHarness, so once the start-up has run each return goes through the
// finish lambda, which lets go of them.
struct Options {
  std::string programFolder;
  // 0 means no limit; the loop then ends from inside, for example on a close event or a stop
  // signal.
  int64_t frames = 1;
  // Tells an explicit "--frames 1" from the default of 1. It matters for a replay, which without a
  // given count runs until it is over.
  bool framesGiven = false;
  double frameTime = 1.0;
  bool realtime = false;
  uint32_t seed = 1;
  std::string scriptPath;
  // -1 stands for no --level, because 0 is a valid level index.
  int level = -1;
  bool pilot = false;
  PilotSkill pilotSkill = PilotSkill::expert;
  // Keyed by frame number. A multimap keeps equal keys, so "--state 5:a --state 5:b" writes both
  // files after frame 5.
  std::multimap<int64_t, std::string> states, drawLogs, screenshots;
  std::string audioLog;
  bool nullDevice = false;
  bool window = false;
  bool noShutdown = false;
  std::string record, replay;
  bool verify = false;
  // Number of frames for the sync test; 0 leaves it off.
  int syncTest = 0;
  // -1 when not hosting. Accepted ports start at 1, so later code tests for > 0.
  int netHostPort = -1;
  std::string netJoin;
  plat::NetConditions netConditions;
};

// Hands back exit code 2, so that a failed check can print its reason and leave RunHarness in one
// statement.
int Usage(const std::string& why) {
  std::fprintf(stderr, "skorvane-sim: %s\n", why.c_str());
  return 2;
}

// Takes a decimal number that fills the string to its end: "12" and "-5" pass, while "", "12x" and
// a number too large for long long are refused. On failure v keeps its old value.
bool ParseInt64(const std::string& s, int64_t& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but doesn't clear it on success, so a value left by an earlier
  // call would make a good number look bad.
  errno = 0;
  long long r = std::strtoll(s.c_str(), &end, 10);
  if (errno || *end) return false;
  v = r;
  return true;
}

// Splits at the first colon, so the file name may hold more of them: "120:out:a.json" gives frame
// 120 and "out:a.json". Frames count from 1 and an empty file name is refused. frame may already
// be overwritten when the result is false, as with "0:x".
bool ParseFrameFile(const std::string& s, int64_t& frame, std::string& file) {
  size_t colon = s.find(':');
  if (colon == std::string::npos) return false;
  if (!ParseInt64(s.substr(0, colon), frame) || frame < 1) return false;
  file = s.substr(colon + 1);
  return !file.empty();
}

// Null while no audio log is wanted. RunHarness opens it, HarnessAudioLine writes to it and finish
// closes it; it stands at file scope because the callback is a plain function without captures.
FILE* audioLogFile = nullptr;

}  // namespace

// Writes one JSON object per audio call, with just the fields that call uses: StopMusic has no
// index, and pan and volume go with PlaySample. The frame is the global frameNumber, not the loop
// counter of RunHarness.
void HarnessAudioLine(const taudiocall& call) {
  if (!audioLogFile) return;
  json line = {{"frame", frameNumber}, {"call", call.call}};
  if (call.call != "StopMusic") line["index"] = call.index;
  if (call.call == "PlaySample") {
    line["pan"] = call.pan;
    line["volume"] = call.volume;
  }
  if (call.silenced) line["silenced"] = true;
  std::fputs((JsonLine(line) + "\n").c_str(), audioLogFile);
  // Flushed line by line, so the calls logged so far are in the file even if the run dies.
  std::fflush(audioLogFile);
}

// Returns the exit code: 0 for a normal end, 1 when the last frame was reached but a screenshot
// failed, 2 for bad options, an unusable file or a level, replay or network game that didn't
// start, 3 when the window or the start-up failed, 4 when two states that should agree differ.
int RunHarness(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the option's value and moves i past it, so the loop doesn't
    // read it as an option. It doesn't look at the text: "--script --pilot" takes "--pilot" as the
    // file name. False when no argument is left.
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    int64_t n;
    if (a == "--program-folder") {
      if (!next(o.programFolder)) return Usage("--program-folder needs a folder");
    } else if (a == "--frames") {
      if (!next(v) || !ParseInt64(v, n) || n < 0) return Usage("--frames needs a number >= 0");
      o.frames = n;
      o.framesGiven = true;
    } else if (a == "--frame-time") {
      if (!next(v)) return Usage("--frame-time needs a number");
      char* end = nullptr;
      o.frameTime = std::strtod(v.c_str(), &end);
      // The negated comparison also refuses "nan", which strtod accepts: NaN >= 0 is false, while
      // a plain test for < 0 would let it through.
      if (*end || !(o.frameTime >= 0)) return Usage("--frame-time needs a number >= 0");
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--seed") {
      // The upper limit is the largest uint32_t, so the cast below loses nothing.
      if (!next(v) || !ParseInt64(v, n) || n < 0 || n > 0xFFFFFFFFll) return Usage("--seed needs a number");
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--script") {
      if (!next(o.scriptPath)) return Usage("--script needs a file");
    } else if (a == "--pilot") {
      o.pilot = true;
    } else if (a == "--pilot-skill") {
      if (!next(v) || !ParsePilotSkill(v.c_str(), o.pilotSkill))
        return Usage("--pilot-skill needs novice, average or expert");
    } else if (a == "--level") {
      if (!next(v) || !ParseInt64(v, n) || n < 0 || n > 1000000) return Usage("--level needs a number >= 0");
      o.level = static_cast<int>(n);
    } else if (a == "--state" || a == "--draw-log" || a == "--screenshot") {
      std::string file;
      if (!next(v) || !ParseFrameFile(v, n, file)) return Usage(a + " needs N:FILE with N >= 1");
      (a == "--state" ? o.states : a == "--draw-log" ? o.drawLogs : o.screenshots).emplace(n, file);
    } else if (a == "--audio-log") {
      if (!next(o.audioLog)) return Usage("--audio-log needs a file");
    } else if (a == "--null-device") {
      o.nullDevice = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--no-shutdown") {
      o.noShutdown = true;
    } else if (a == "--record") {
      if (!next(o.record)) return Usage("--record needs a file");
    } else if (a == "--replay") {
      if (!next(o.replay)) return Usage("--replay needs a file");
    } else if (a == "--verify") {
      o.verify = true;
    } else if (a == "--net-host") {
      if (!next(v) || !ParseInt64(v, n) || n < 1 || n > 65535)
        return Usage("--net-host needs a port 1..65535");
      o.netHostPort = static_cast<int>(n);
    } else if (a == "--net-join") {
      std::string host;
      uint16_t port = 0;
      // The address is parsed here just to check it; host and port are worked out again when the
      // session is joined. The separate search for a colon insists on a port being written out.
      if (!next(o.netJoin) || !ParseNetAddress(o.netJoin, host, port) ||
          o.netJoin.find(':') == std::string::npos)
        return Usage("--net-join needs ADDRESS:PORT");
    } else if (a == "--net-sim") {
      std::string why;
      if (!next(v) || !plat::ParseNetConditions(v, o.netConditions, why)) return Usage("--net-sim: " + why);
    } else if (a == "--sync-test") {
      if (!next(v) || !ParseInt64(v, n) || n < 1 || n > 64)
        return Usage("--sync-test needs a number of frames 1..64");
      o.syncTest = static_cast<int>(n);
    } else {
      return Usage("unknown option " + a);
    }
  }
  // Combinations are checked after the whole command line is read, so the order of the options
  // makes no difference.
  if (o.nullDevice && o.window) return Usage("--null-device and --window exclude each other");
  if (o.nullDevice && !o.screenshots.empty()) return Usage("--screenshot needs a render device (not --null-device)");
  if (o.verify && o.replay.empty()) return Usage("--verify needs --replay");
  if (!o.replay.empty() && o.level >= 0) return Usage("--replay and --level exclude each other");
  const bool net = o.netHostPort > 0 || !o.netJoin.empty();
  if (o.netHostPort > 0 && !o.netJoin.empty()) return Usage("--net-host and --net-join exclude each other");
  if (net && (!o.replay.empty() || o.syncTest > 0))
    return Usage("a network match takes neither --replay nor --sync-test");
  // Loaded before the start-up so that a bad file ends the run early; it is handed over to
  // StartReplayNow once the game is up.
  treplay replay;
  if (!o.replay.empty()) {
    std::string why;
    if (LoadReplayFile(o.replay, replay, why) != ReplayProblem::None) return Usage(why);
    // The replay's options and scores are not this folder's: nothing is written back.
    keepPlayerFiles = true;
    // Without --frames the run ends with the replay, at whatever speed it is steered to.
    if (!o.framesGiven) o.frames = 0;
  }
  // The fixed clock runs one recorded frame per frame at normal speed; the real one paces them.
  viewerPaceByClock = o.realtime;
  if (!o.record.empty()) {
    // "runs/a.rep" gives "runs/", which must exist. Without a slash find_last_of returns npos,
    // npos + 1 wraps to 0 and the folder is empty, so "a.rep" skips the check and lands in the
    // current folder.
    std::string folder = o.record.substr(0, o.record.find_last_of('/') + 1);
    if (!folder.empty() && !FolderExists(folder)) return Usage("cannot write " + o.record + ": no such folder");
    RecordNextLevelInto(o.record, GameVersion());
  }

  Script script;
  if (!o.scriptPath.empty()) {
    std::string text, error;
    if (!ReadWholeFile(o.scriptPath, text)) return Usage("cannot read script " + o.scriptPath);
    if (!ParseScript(text, script, error)) return Usage(o.scriptPath + ": " + error);
  }
  if (!o.programFolder.empty() && !FolderExists(o.programFolder))
    return Usage("no such program folder " + o.programFolder);
  if (!o.audioLog.empty()) {
    audioLogFile = std::fopen(o.audioLog.c_str(), "wb");
    if (!audioLogFile) return Usage("cannot write " + o.audioLog);
    SetAudioCallLog(HarnessAudioLine);
  }

  // Platform: the offscreen video driver unless a window is wanted; no SDL video for --null-device.
  if (!o.window && !o.nullDevice) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Outside the if because the platform is given its address; finish sets the clock back to null
  // before this object goes out of scope.
  plat::FixedClock fixedClock;
  if (!o.realtime) plat::SetClock(&fixedClock);
  SeedRandom(o.seed);
  SetPilotSkill(o.pilotSkill, o.seed);
  // Without this the start-up would seed the generator again from the real clock and undo the
  // SeedRandom above, and two runs with the same --seed would differ.
  fixedRandomSeed = true;
  programFolderOverride = o.programFolder.empty() ? ExecutableFolder() : o.programFolder;
  // Paths are built by plain appending, as in programFolder + "data.pak", so the folder has to end
  // in a slash.
  if (programFolderOverride.back() != '/') programFolderOverride += '/';
  // With a hook set, ReportStop shows no box and prints nothing itself. For a failed display or
  // texture it doesn't call the hook either; the reason then comes from startupError, printed
  // after the start-up below.
  showMessageHook = [](const std::string&, const std::string& text) {
    std::fprintf(stderr, "skorvane-sim: %s\n", text.c_str());
  };
  plat::ScriptedInput scripted;
  scripted.joysticks.resize(static_cast<size_t>(script.maxJoystick));
  // The script numbers its devices from 1, the vectors from 0, hence the n - 1 here and the e.a -
  // 1 in the events below.
  for (int n : script.pluggedInLater) scripted.AbsentAtStart(n - 1);
  for (int n : script.controllers) {
    // Grows the list when a controller's number lies beyond it and never shrinks it. With one
    // joystick and controller 3, joysticks and pads both become 3 long and pads[2] is the
    // controller.
    scripted.joysticks.resize(std::max(scripted.joysticks.size(), static_cast<size_t>(n)));
    scripted.pads.resize(scripted.joysticks.size());
    scripted.pads[static_cast<size_t>(n - 1)].controller = plat::PadType::Generic;
  }
  if (o.window) scripted.alsoReal = &plat::SdlInput();
  // What the script holds; the pilot's keys go on top of it afresh every frame.
  uint8_t scriptKeys[256] = {};
  // Copied after the resizing above, so it has the final length: the events index into it, and it
  // replaces scripted.joysticks before each frame.
  std::vector<plat::JoyState> scriptJoysticks = scripted.joysticks;
  plat::SetInput(&scripted);
  mouseSource = o.window ? MouseSource::Window : MouseSource::Fixed;

  displayKind = o.nullDevice ? DisplayKind::Recording : DisplayKind::OpenGL;
  // The null device needs neither SDL's set-up nor a window. Where a window is made, its size here
  // is provisional: the start-up sets the configured one.
  if (!o.nullDevice) {
    std::string error;
    if (!plat::AppInit(error) || !plat::CreateMainWindow("Skorvane:Kalvendrith", 640, 480, true, error)) {
      std::fprintf(stderr, "skorvane-sim: no window: %s\n", error.c_str());
      return 3;
    }
  }

  // Draw log and screenshots hook into the frame as it is drawn.
  std::ofstream drawLog;
  // Called for sprites while GameOnIdle draws. Lines are written while drawLog is open, which the
  // loop arranges just for the frames asked for.
  drawSpriteHook = [&](const DrawSpriteCall& c) {
    if (!drawLog.is_open()) return;
    const json line = {{"texture", GameText(HarnessTextureName(c.textureIndex))},
                       {"index", c.textureIndex},
                       {"frame", c.frame},
                       {"x", c.x},
                       {"y", c.y},
                       {"width", c.width},
                       {"height", c.height},
                       {"angle", c.angle},
                       {"color", Colour(c.color)},
                       {"intensityMode", c.intensityMode},
                       {"colorKeyed", c.colorKeyed},
                       {"intensity", c.intensity},
                       {"pivotX", c.pivotX},
                       {"pivotY", c.pivotY},
                       {"depth", c.depth}};
    drawLog << JsonLine(line) << "\n";
  };
  int screenshotFailures = 0;
  // Runs inside GameOnIdle, when the picture is drawn but not yet presented. It goes by the global
  // frameNumber, while state files and draw logs go by the loop's counter. The pixels are read
  // once and written to all files of that frame; a failure is counted and doesn't stop the run.
  beforePresentHook = [&]() {
    auto range = o.screenshots.equal_range(frameNumber);
    if (range.first == range.second || !renderDevice || startupPending) return;
    int w = renderDevice->Width(), h = renderDevice->Height();
    std::vector<uint32_t> pixels;
    if (!renderDevice->ReadPixels(0, 0, w, h, pixels)) {
      ++screenshotFailures;
      return;
    }
    for (auto it = range.first; it != range.second; ++it) {
      if (!plat::WritePng(it->second, w, h, pixels)) {
        std::fprintf(stderr, "skorvane-sim: cannot write %s\n", it->second.c_str());
        ++screenshotFailures;
      }
    }
  };

  // Order matters here: network, recording and playback end while the game still stands, then
  // comes the shutdown, and after it the hooks, SDL, input and clock are let go. It returns its
  // argument, so callers can write return finish(code).
  auto finish = [&](int code) {
    // The other side hears of the end at once, not after its timeout.
    if (NetSessionOpen()) NetCancel();
    // Gives the session at most 100 rounds of 10 ms, about a second, to get its last messages out.
    for (int i = 0; i < 100 && NetLingering(); ++i) {
      plat::NetSleepMs(10);
      NetFrame();
    }
    // Shutdown stops a recording too, but --no-shutdown leaves that call out, and the replay has
    // to be ended either way.
    StopRecording();
    EndPlayback();
    if (!o.noShutdown) Shutdown();
    drawSpriteHook = nullptr;
    beforePresentHook = nullptr;
    // Taken off after Shutdown, so audio calls made there still reach the log, and before the file
    // is closed.
    SetAudioCallLog(nullptr);
    if (audioLogFile) std::fclose(audioLogFile);
    audioLogFile = nullptr;
    plat::AppQuit();
    plat::SetInput(nullptr);
    plat::SetClock(nullptr);
    return code;
  };

  // Like the game: a stop signal ends the run after the current frame, through the shutdown.
  plat::InstallStopSignals();
  // The start-up is the first idle call.
  GameOnIdle();
  // That first call isn't counted as a frame: frame 1 of the loop is the second GameOnIdle.
  if (startupEnd != StartupEnd::Normal) {
    std::fprintf(stderr, "skorvane-sim: start-up stopped: %s\n", startupError.c_str());
    return finish(3);
  }
  // The version the handshake compares (the network screen's matches too).
  netGameVersion = GameVersion();
  // In a network match --level is passed on in the session's options, with 0 as the default,
  // instead of being started here.
  if (net) {
    tnetoptions no;
    no.gameVersion = netGameVersion;
    no.levelIndex = o.level >= 0 ? o.level : 0;
    no.seed = o.seed;
    no.conditions = o.netConditions;
    no.inputDelay = gameConfig.netInputDelay;
    std::string error, host;
    uint16_t port = 0;
    const bool opened = o.netHostPort > 0
                            ? NetHost(static_cast<uint16_t>(o.netHostPort), no, error)
                            : ParseNetAddress(o.netJoin, host, port) && NetJoin(host, port, no, error);
    if (!opened) {
      std::fprintf(stderr, "skorvane-sim: network game: %s\n", error.c_str());
      return finish(2);
    }
  } else if (o.level >= 0) {
    std::string error;
    if (!SimStartLevel(o.level, error)) {
      std::fprintf(stderr, "skorvane-sim: --level %d: %s\n", o.level, error.c_str());
      return finish(2);
    }
  }
  if (!o.replay.empty()) {
    std::string why;
    // The replay's contents are moved away by this call; from here on just the path in o.replay is
    // used.
    if (StartReplayNow(std::move(replay), ViewerFrom::CommandLine, why) != ReplayProblem::None) {
      std::fprintf(stderr, "skorvane-sim: %s: %s\n", o.replay.c_str(), why.c_str());
      return finish(2);
    }
  }

  // A network session runs in real time at 60 frames a second, whatever the harness's own clock:
  // from the command line from the start, from the menu from the frame it opened.
  uint32_t paceStartMs = plat::NetNowMs();
  // The frame the pacing counts from; -1 means no session is being paced. Starting at 0 makes
  // frame 1 of a command-line match due one frame's time after paceStartMs.
  int64_t paceStartFrame = net ? 0 : -1;
  std::string netStatus;
  // Set once a briefing or a running match has been seen, so that the Ended phase counts as the
  // end of a match that did take place.
  bool netPlayed = false;
  std::unique_ptr<tsynctest> syncTest;
  if (o.syncTest > 0) syncTest = std::make_unique<tsynctest>(o.syncTest);

  for (int64_t frame = 1; o.frames == 0 || frame <= o.frames; ++frame) {
    bool closed = false;
    if (o.window) {
      plat::AppEvent ev;
      while (plat::PollAppEvent(ev)) {
        switch (ev.type) {
          case plat::AppEvent::Close: closed = true; break;
          case plat::AppEvent::Char: FormKeyPress(ev.ch); break;
          case plat::AppEvent::KeyUp: FormKeyUp(ev.virtualKey); break;
          case plat::AppEvent::MouseDown: FormMouseDown(ev.button); break;
          case plat::AppEvent::MouseUp: FormMouseUp(ev.button); break;
          case plat::AppEvent::FocusChange: FormFocusChange(ev.focused); break;
          case plat::AppEvent::ToggleFullscreen: FormToggleFullscreen(); break;
          case plat::AppEvent::DropFile: FormFileDropped(ev.path); break;
          default: break;
        }
      }
    }
    auto events = script.byFrame.find(frame);
    if (events != script.byFrame.end()) {
      for (const ScriptEvent& e : events->second) {
        switch (e.kind) {
          // A held key is stored as 0x80. scriptKeys outlives the frame, so the key stays down
          // until a later event releases it.
          case ScriptEvent::Key: scriptKeys[e.a] = e.b ? 0x80 : 0; break;
          case ScriptEvent::Char: FormKeyPress(static_cast<uint8_t>(e.a)); break;
          case ScriptEvent::Mouse: fixedMouseX = e.a; fixedMouseY = e.b; break;
          case ScriptEvent::Button:
            if (e.b) FormMouseDown(e.a);
            else FormMouseUp(e.a);
            break;
          case ScriptEvent::JoyButton: scriptJoysticks[static_cast<size_t>(e.a - 1)].buttons[e.b] = e.c != 0; break;
          // e.b picks the axis: 0 is x, 1 is y, anything else z.
          case ScriptEvent::JoyAxis: {
            plat::JoyState& j = scriptJoysticks[static_cast<size_t>(e.a - 1)];
            (e.b == 0 ? j.x : e.b == 1 ? j.y : j.z) = e.c;
            break;
          }
          case ScriptEvent::JoyAttach: scripted.Attach(e.a - 1, e.guid); break;
          case ScriptEvent::JoyDetach: scripted.Detach(e.a - 1); break;
          case ScriptEvent::PadButton:
            scriptJoysticks[static_cast<size_t>(e.a - 1)].padButtons[e.b] = e.c != 0;
            break;
          case ScriptEvent::PadAxis:
            scriptJoysticks[static_cast<size_t>(e.a - 1)].padAxes[e.b] = static_cast<int16_t>(e.c);
            break;
          case ScriptEvent::PadAttach:
            scripted.AttachController(e.a - 1, static_cast<plat::PadType>(e.b));
            break;
          case ScriptEvent::PadDetach: scripted.Detach(e.a - 1); break;
          // The Pause key acts on its release, so a key-up is enough.
          case ScriptEvent::Pause: FormKeyUp(19); break;
          case ScriptEvent::Focus: FormFocusChange(e.a != 0); break;
          case ScriptEvent::Close: closed = true; break;
          case ScriptEvent::Drop: FormFileDropped(e.path); break;
        }
      }
    }
    // Checked after all events of the frame but before the game runs it, so this frame leaves no
    // logs or state files.
    if (closed) return finish(0);
    std::copy(scriptKeys, scriptKeys + 256, scripted.keys);
    scripted.joysticks = scriptJoysticks;
    if (o.pilot) PilotPress(scripted.keys, scripted.joysticks);

    auto logs = o.drawLogs.equal_range(frame);
    if (logs.first != logs.second) {
      // Just the first file is written during the frame; further ones for the same frame are
      // copied from it afterwards.
      drawLog.open(logs.first->second, std::ios::binary | std::ios::trunc);
      if (!drawLog) {
        std::fprintf(stderr, "skorvane-sim: cannot write %s\n", logs.first->second.c_str());
        return finish(2);
      }
    }
    // Moved on before the frame, so that GameOnIdle sees the time as already passed. The amount is
    // the same however long the frame really takes, which keeps runs repeatable.
    if (!o.realtime) fixedClock.Advance(o.frameTime);
    if (syncTest) syncTest->BeforeFrame(frame);
    GameOnIdle();
    if (syncTest) {
      syncTest->AfterFrame(frame);
      // A negative frame number means that no difference was found.
      if (syncTest->MismatchFrame() >= 0) {
        std::fprintf(
            stderr,
            "skorvane-sim: sync test: the state after frame %lld differs when run again from frame %lld\n",
            static_cast<long long>(syncTest->MismatchFrame()),
            static_cast<long long>(syncTest->MismatchFrom()));
        return finish(4);
      }
    }
    if (o.verify && PlaybackMismatchFrame() >= 0) {
      std::fprintf(stderr, "skorvane-sim: %s: the game's state differs from the replay's at frame %lld\n",
                   o.replay.c_str(), static_cast<long long>(PlaybackMismatchFrame()));
      return finish(4);
    }
    if (drawLog.is_open()) {
      // Closing writes out what is still buffered; the copies below read the file and would
      // otherwise miss its last lines.
      drawLog.close();
      // Several logs of one frame get the same lines.
      auto it = logs.first;
      if (it != logs.second) {
        std::string first = it->second;
        for (++it; it != logs.second; ++it) {
          std::ifstream src(first, std::ios::binary);
          std::ofstream dst(it->second, std::ios::binary | std::ios::trunc);
          dst << src.rdbuf();
        }
      }
    }
    // Taken after GameOnIdle, so the file for N holds the state in which frame N ended.
    auto states = o.states.equal_range(frame);
    for (auto it = states.first; it != states.second; ++it) {
      std::ofstream f(it->second, std::ios::binary | std::ios::trunc);
      if (!f) {
        std::fprintf(stderr, "skorvane-sim: cannot write %s\n", it->second.c_str());
        return finish(2);
      }
      f << StateJson() << "\n";
    }
    // What the session says, from the command line or the menu, as it changes.
    if (NetStatusText() != netStatus) {
      netStatus = NetStatusText();
      if (!netStatus.empty()) std::fprintf(stderr, "skorvane-sim: network game: %s\n", netStatus.c_str());
    }
    if (net) {
      netPlayed = netPlayed || NetMatchRunning() || NetPhaseNow() == NetPhase::Briefing;
      if (netPlayed && NetPhaseNow() == NetPhase::Ended) {
        // The match is over: the states asked for later are the state it ended in.
        for (auto it = o.states.upper_bound(frame); it != o.states.end(); ++it) {
          std::ofstream f(it->second, std::ios::binary | std::ios::trunc);
          f << StateJson() << "\n";
        }
        // GameOnIdle is no longer called at this point, so NetFrame is called directly to keep the
        // session working until it has finished.
        while (NetLingering()) {
          plat::NetSleepMs(10);
          NetFrame();
        }
        if (netStats.desyncFrame >= 0) {
          std::fprintf(stderr, "skorvane-sim: network game: the two games differ from frame %lld on\n",
                       static_cast<long long>(netStats.desyncFrame));
          return finish(4);
        }
        return finish(0);
      }
    }
    if (NetSessionOpen() || NetLingering()) {
      // A session opened from the menu is paced from the frame in which it was first seen. The
      // reset to -1 below gives the next session a fresh start.
      if (paceStartFrame < 0) {
        paceStartFrame = frame;
        paceStartMs = plat::NetNowMs();
      }
      // Counted from the start of the pacing, not from the previous frame, so rounding doesn't add
      // up: with a start frame of 0, frames 1, 2 and 3 are due after 16, 33 and 50 ms.
      const uint32_t due = paceStartMs + static_cast<uint32_t>((frame - paceStartFrame) * 1000 / 60);
      // The unsigned difference read as signed stays right when the millisecond counter wraps: due
      // 5 and now 4294967290 give 11. A negative result means the frame is late; it then goes on
      // without sleeping and catches up.
      const int32_t wait = static_cast<int32_t>(due - plat::NetNowMs());
      if (wait > 0) plat::NetSleepMs(static_cast<uint32_t>(wait));
    } else if (!net) {
      paceStartFrame = -1;
    }
    // Stands after the frame's files are written, so a stopped run still has the output of its
    // last frame.
    if (plat::StopRequested()) return finish(0);
    // The replay of --replay: its end ends the run unless --frames says how long; Escape leaves.
    if (!o.replay.empty() && (ViewerWantsOut() || (!o.framesGiven && !ViewerPlaying()))) return finish(0);
    // A real-time window without focus waits for an event here instead of running on at full
    // speed.
    if (o.realtime && o.window && plat::MainWindowHasFocus() == false) plat::WaitAppEvent();
  }
  // Failed screenshots show in the exit code just here; a run ended early by closing or a stop
  // signal returns 0.
  return finish(screenshotFailures ? 1 : 0);
}
