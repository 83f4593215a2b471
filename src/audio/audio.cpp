// Samples and music on the platform audio device.
#include "audio/audio.h"

#include <algorithm>
#include <filesystem>

#include "base/config.h"
#include "base/ini.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/text.h"

// Device handles by sample number; 0 marks a slot whose load failed or that was never filled.
std::vector<uint32_t> sampleTable;
std::vector<tmusicentry> musicTable;
// Counts the numbered tracks only: musicTable holds two more entries behind them once InitAudio is
// through.
int32_t musicCount = 0;
uint8_t randomMusic = 0;
// While true, PlaySample, PlayMusic and StopMusic return at once, before the call log hears of
// them.
bool soundHeld = false;

namespace {

constexpr int kMaxPlaybacks = 32;

// Run-long state of the unit, set up by InitAudio and dropped by ReleaseAudio.
struct taudio {
  std::unique_ptr<plat::AudioDevice> device;
  // Waits here for the next InitAudio, which moves it out; a later InitAudio without a new one
  // creates the mixer device.
  std::unique_ptr<plat::AudioDevice> nextDevice;
  std::function<void(const taudiocall&)> callLog;
};
taudio audio;

uint32_t Handle(const tmusicentry& e) {
  return e.isModule ? e.module : e.stream;
}

void LogCall(const taudiocall& call) {
  if (audio.callLog) audio.callLog(call);
}

// Music.msx names files inside Data\: anything that climbs out of it or is absolute is refused.
bool SafeDataName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  std::string part;
  // Runs one step past the end so that the last part is checked too. Only a whole part of two dots
  // is refused: "a\.." fails, while "a..b.mp3" passes.
  for (size_t i = 0; i <= name.size(); i++) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (part == "..") return false;
      part.clear();
    } else {
      part += name[i];
    }
  }
  return true;
}

void StopAll() {
  if (!audio.device) return;
  for (const tmusicentry& e : musicTable) audio.device->StopMusic(Handle(e));
}

// The player's own music: Music\*.mp3 in the program folder, sorted by name so the order does
// not depend on the file system.
std::vector<std::string> OwnMusicFiles() {
  std::vector<std::string> files;
  std::string folder = ResolvePath(programFolder + "Music");
  std::error_code ec;
  // The error_code overloads turn a missing Music folder into an empty list instead of an
  // exception.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > 4 && LowerAscii(name.substr(name.size() - 4)) == ".mp3" && it->is_regular_file(ec))
      files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void UseAudioDevice(std::unique_ptr<plat::AudioDevice> device) {
  audio.nextDevice = std::move(device);
}

void SetAudioCallLog(std::function<void(const taudiocall&)> log) {
  audio.callLog = std::move(log);
}

void LoadSample(const std::string& fileName, int32_t index) {
  if (index < 0) return;
  if ((size_t)index + 1 > sampleTable.size()) sampleTable.resize(index + 1, 0);
  uint32_t h = audio.device ? audio.device->LoadSample(ResolvePath(fileName), kMaxPlaybacks) : 0;
  sampleTable[index] = h;
  if (!h) LogWrite("Sound konnte nicht geladen werden: " + fileName);
}

void PlaySample(int32_t index, int32_t pan, int32_t volume) {
  if (soundHeld) return;
  bool silenced = gameConfig.sound != 1;
  // Logged before the option, device and range checks, so the log also gets calls that make no
  // sound.
  LogCall({"PlaySample", index, pan, volume, silenced});
  if (silenced || !audio.device || index < 0 || (size_t)index >= sampleTable.size()) return;
  audio.device->PlaySample(sampleTable[index], std::clamp(volume, 0, 100), std::clamp(pan, -100, 100));
}

void LoadMusic(const std::string& fileName, int32_t index, int32_t volume) {
  if (index < 0) return;
  if ((size_t)index + 1 > musicTable.size()) musicTable.resize(index + 1);
  // Cut off the folders first, so a dot in a folder name can't pass for the extension. Without a
  // separator npos + 1 wraps to 0 and the whole name stays.
  std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
  size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? "" : LowerAscii(name.substr(dot));
  tmusicentry& e = musicTable[index];
  e = tmusicentry{};
  // An extension containing "mp" makes a stream, anything else a module: ".mp3" gives 0, ".it",
  // ".xm" or no extension gives 1. Handle relies on this flag to pick the field that was filled.
  e.isModule = ext.find("mp") == std::string::npos ? 1 : 0;
  if (audio.device) {
    std::string path = ResolvePath(fileName);
    uint32_t h = e.isModule ? audio.device->LoadModule(path) : audio.device->LoadStream(path);
    (e.isModule ? e.module : e.stream) = h;
    audio.device->SetMusicVolume(h, std::clamp(volume, 0, 100));
  }
  if (!Handle(e)) LogWrite("Musik konnte nicht geladen werden: " + fileName);
}

bool MusicPlaying(int32_t index) {
  if (!audio.device || index < 0 || (size_t)index >= musicTable.size()) return false;
  uint32_t h = Handle(musicTable[index]);
  return h != 0 && audio.device->IsMusicPlaying(h);
}

void PlayMusic(int32_t index) {
  if (soundHeld) return;
  // A track already playing carries on without a restart, and isn't reported as silenced even if
  // the music option is off by now.
  bool playing = MusicPlaying(index);
  bool silenced = !playing && gameConfig.music != 1;
  LogCall({"PlayMusic", index, 0, 0, silenced});
  if (playing || silenced) return;
  // Comes before the handle is looked up, so an index out of range or an entry that failed to load
  // still ends the current music.
  StopAll();
  uint32_t h = index >= 0 && (size_t)index < musicTable.size() ? Handle(musicTable[index]) : 0;
  if (audio.device && h) audio.device->PlayMusic(h);
}

void StopMusic() {
  if (soundHeld) return;
  LogCall({"StopMusic"});
  StopAll();
}

int32_t PlayingMusicIndex() {
  for (size_t i = 0; i < musicTable.size(); i++)
    if (MusicPlaying((int32_t)i)) return (int32_t)i;
  return -1;
}

// Can be called again, since it releases the previous state first. Returns true even when it falls
// back to the silent device or files fail to load.
bool InitAudio() {
  ReleaseAudio();
  LogWrite("Initialisiere BASS...");
  audio.device = audio.nextDevice ? std::move(audio.nextDevice) : plat::CreateMixerAudioDevice();
  if (!audio.device->Init(44100)) {
    // No output (no sound card, no audio server): the game runs on, silently.
    LogWrite("Keine Audioausgabe gefunden, das Spiel bleibt stumm.");
    audio.device = plat::CreateSilentAudioDevice();
    audio.device->Init(44100);
  }
  audio.device->SetMasterVolume(100);

  LogWrite("Lade Musik...");
  musicCount = 0;
  for (const std::string& file : OwnMusicFiles()) {
    LoadMusic(programFolder + "Music\\" + file, musicCount, 100);
    musicCount++;
  }
  if (musicCount > 0) {
    LogWrite(std::to_string(musicCount) + W1252(" eigene Musikstücke importiert."));
    randomMusic = 1;
  }
  // One own track is enough to replace the whole list of Music.msx.
  if (randomMusic == 0) {
    IniFile msx;
    msx.Load(ResolvePath(dataFolder + "Level\\Music.msx"));
    int32_t n = 0;
    // The numbering starts at 0 and ends at the first gap: with entries 0, 1 and 3, n stops at 2
    // and entry 3 is never read.
    for (;; n++) {
      std::string file = msx.ReadString("Msx", std::to_string(n));
      if (file.empty()) break;
      int32_t volume = msx.ReadInteger("Msx", std::to_string(n) + "vol", 0);
      if (SafeDataName(file)) {
        LoadMusic(dataFolder + "Data\\" + file, n, volume);
      } else {
        // The entry keeps its place (level files count on the numbers) but stays empty.
        if ((size_t)n + 1 > musicTable.size()) musicTable.resize(n + 1);
        musicTable[n] = tmusicentry{};
        LogWrite("Musik konnte nicht geladen werden: " + file);
      }
    }
    musicCount = n;
  }
  // The two fixed modules follow the numbered tracks, so their indexes move with musicCount: after
  // 5 tracks they are 5 and 6. musicCount must be final here.
  LoadMusic(dataFolder + "Data\\lonefalc.it", musicCount, 100);
  LoadMusic(dataFolder + "Data\\champion.xm", musicCount + 1, 100);

  static const char* const kSamples[] = {"explo.wav",  "explo1.wav", "nuke.wav",   "laser1.wav",
                                         "shock1.wav", "laser2.wav", "railgun.wav"};
  // Sample numbers start at 1: explo.wav is 1, railgun.wav is 7, and slot 0 stays 0.
  for (int i = 0; i < 7; i++) LoadSample(dataFolder + "Data\\" + kSamples[i], i + 1);
  return true;
}

// The tables go with the device because their handles belong to it. The call log and a device
// waiting in nextDevice stay, which InitAudio needs, as it calls this before taking that device.
void ReleaseAudio() {
  if (audio.device) audio.device->Free();
  audio.device.reset();
  sampleTable.clear();
  musicTable.clear();
  musicCount = 0;
  randomMusic = 0;
}
