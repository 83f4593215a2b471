// The audio unit through the recording device: start-up loads, the player's own MP3 files,
// sample playback with its 32 playbacks, the music entry rules and the harness's call log.
#include "audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/config.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/text.h"
#include "support/sim_runner.h"

// Readable failures for the call log.
void PrintTo(const taudiocall& c, std::ostream* os) {
  *os << c.call << "(" << c.index << ", " << c.pan << ", " << c.volume << (c.silenced ? ", silenced)" : ")");
}

namespace {

using plat::AudioCall;

// Tests here work on globals: the two folder paths, gameConfig and the unit's music and sample
// tables. SetUp therefore points both folders at a temporary one and sets music and sound to 1
// before each test, and TearDown releases the unit so that nothing loaded here reaches the next
// test.
class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = MakeTempFolder("audio");
    programFolder = dataFolder = folder;
    gameConfig.music = 1;
    gameConfig.sound = 1;
    // Seven samples and the two fixed modules that start-up loads besides the music list. One byte
    // of content is enough, because the tests expect non-zero handles for these files and nothing
    // decodes them.
    for (const char* f : {"explo.wav", "explo1.wav", "nuke.wav", "laser1.wav", "shock1.wav", "laser2.wav",
                          "railgun.wav", "lonefalc.it", "champion.xm"})
      WriteFile(folder + "Data/" + f, "x");
    LogCreate(folder);
  }
  void TearDown() override {
    ReleaseAudio();
    // Two tests install a lambda that writes into a local vector by reference. Clearing it here
    // keeps a later test from calling into a vector that no longer exists.
    SetAudioCallLog(nullptr);
  }
  // Starts the unit on a fresh recording device and returns it (owned by the unit).
  plat::RecordingAudioDevice* Start(bool failInit = false) {
    auto dev = std::make_unique<plat::RecordingAudioDevice>();
    dev->failInit = failInit;
    // Taken before the move, which leaves dev null. With failInit the unit drops the device, so
    // the caller must then ignore the returned pointer.
    plat::RecordingAudioDevice* raw = dev.get();
    UseAudioDevice(std::move(dev));
    // Expected to succeed even with failInit, since the unit then goes on with a silent device
    // instead of failing.
    EXPECT_TRUE(InitAudio());
    return raw;
  }
  // Copies the recorded calls of one kind in call order. The result is a snapshot: calls made
  // later don't show in it, so tests fetch it again after each action. It is empty if there was no
  // such call.
  std::vector<AudioCall> Calls(plat::RecordingAudioDevice* d, AudioCall::Kind kind) {
    std::vector<AudioCall> out;
    for (const AudioCall& c : d->calls)
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  std::string Log() { return ReadFile(folder + "skorvane.log"); }
  // Without a slash find_last_of gives npos, npos + 1 wraps to 0 and the whole path comes back.
  static std::string Tail(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

  std::string folder;
};

// The empty key 2 ends the list after two entries. The table still has four, because the two fixed
// modules, lonefalc.it and champion.xm, are put behind the list at musicCount and musicCount + 1.
TEST_F(AudioTest, StartupOpensOutputThenLoadsMusicListModulesAndSamplesInOrder) {
  WriteFile(folder + "Level/Music.msx", "[Msx]\r\n0=one.it\r\n0vol=70\r\n1=two.mp3\r\n2=\r\n3=four.xm\r\n");
  WriteFile(folder + "Data/one.it", "x");
  WriteFile(folder + "Data/two.mp3", "x");
  WriteFile(folder + "Data/four.xm", "x");
  plat::RecordingAudioDevice* d = Start();

  ASSERT_GE(d->calls.size(), 2u);
  EXPECT_EQ(d->calls[0].kind, AudioCall::Init);
  EXPECT_EQ(d->calls[0].volume, 44100);
  EXPECT_EQ(d->calls[1].kind, AudioCall::MasterVolume);
  EXPECT_EQ(d->calls[1].volume, 100);

  // The list ends at the first empty key: four.xm is never read. 1 has no vol key: volume 0.
  EXPECT_EQ(musicCount, 2);
  EXPECT_EQ(randomMusic, 0);
  // All three load kinds go into one list, as the order between kinds matters here and separate
  // calls of Calls() would lose it.
  std::vector<std::string> loads;
  std::vector<int> volumes;
  for (const AudioCall& c : d->calls) {
    if (c.kind == AudioCall::LoadModule) loads.push_back("module " + Tail(c.path));
    if (c.kind == AudioCall::LoadStream) loads.push_back("stream " + Tail(c.path));
    if (c.kind == AudioCall::LoadSample) loads.push_back("sample " + Tail(c.path));
    if (c.kind == AudioCall::MusicVolume) volumes.push_back(c.volume);
  }
  std::vector<std::string> expected = {"module one.it",      "stream two.mp3",    "module lonefalc.it",
                                       "module champion.xm", "sample explo.wav",  "sample explo1.wav",
                                       "sample nuke.wav",    "sample laser1.wav", "sample shock1.wav",
                                       "sample laser2.wav",  "sample railgun.wav"};
  EXPECT_EQ(loads, expected);
  // 70 comes from 0vol, 0 from the missing 1vol, and the two fixed modules get 100 each.
  EXPECT_EQ(volumes, (std::vector<int>{70, 0, 100, 100}));
  for (const AudioCall& c : Calls(d, AudioCall::LoadSample)) EXPECT_EQ(c.volume, 32);  // playbacks

  ASSERT_EQ(musicTable.size(), 4u);
  EXPECT_EQ(musicTable[0].isModule, 1);
  EXPECT_NE(musicTable[0].module, 0u);
  EXPECT_EQ(musicTable[0].stream, 0u);
  EXPECT_EQ(musicTable[1].isModule, 0);
  EXPECT_NE(musicTable[1].stream, 0u);
  EXPECT_EQ(musicTable[1].module, 0u);
  // Entry 0 stays empty. The seven samples take 1 to 7 in load order, so nuke.wav is 3 and
  // railgun.wav is 7.
  ASSERT_EQ(sampleTable.size(), 8u);
  EXPECT_EQ(sampleTable[0], 0u);
  for (int i = 1; i < 8; i++) EXPECT_NE(sampleTable[i], 0u) << i;

  std::string log = Log();
  size_t init = log.find("Initialisiere BASS...\r\n"), music = log.find("Lade Musik...\r\n");
  // Both must be found before they are compared: npos is the largest size_t, so a missing music
  // line would pass the order check below.
  ASSERT_NE(init, std::string::npos) << log;
  ASSERT_NE(music, std::string::npos) << log;
  EXPECT_LT(init, music);
}

// The extension has to be exactly mp3 but may be in upper or lower case: of five files, c.txt and
// d.mp3x are left out and the other three load as a.mp3, b.MP3, e.Mp3. The level list is then not
// loaded at all, which the missing one.it shows.
TEST_F(AudioTest, OwnMp3FilesReplaceTheLevelMusicSortedByName) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> loaded;
  } cases[] = {
      {{"solo.mp3"}, {"solo.mp3"}},
      {{"b.MP3", "a.mp3", "c.txt", "d.mp3x", "e.Mp3"}, {"a.mp3", "b.MP3", "e.Mp3"}},
  };
  for (const Case& c : cases) {
    // Run again for a new folder per case. With the first case's folder, solo.mp3 would be
    // imported along with the three files of the second.
    SetUp();
    WriteFile(folder + "Level/Music.msx", "[Msx]\r\n0=one.it\r\n0vol=70\r\n");
    WriteFile(folder + "Data/one.it", "x");
    for (const std::string& f : c.files) WriteFile(folder + "Music/" + f, "x");
    plat::RecordingAudioDevice* d = Start();

    std::vector<std::string> streams;
    for (const AudioCall& call : Calls(d, AudioCall::LoadStream)) streams.push_back(Tail(call.path));
    EXPECT_EQ(streams, c.loaded);
    for (const AudioCall& call : Calls(d, AudioCall::LoadModule)) EXPECT_NE(Tail(call.path), "one.it");
    int n = (int)c.loaded.size();
    EXPECT_EQ(musicCount, n);
    // The flag is 1 when the player's own files are used and 0 when the level list is, as the
    // start-up test shows.
    EXPECT_EQ(randomMusic, 1);
    // Menu and credits music follow the imported files.
    std::vector<AudioCall> modules = Calls(d, AudioCall::LoadModule);
    // With own files in use, the two fixed modules are the only modules left, so modules[0] and
    // modules[1] must be the entries right behind the n streams.
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(musicTable[n].module, modules[0].handle);
    EXPECT_EQ(musicTable[n + 1].module, modules[1].handle);
    EXPECT_EQ(Tail(modules[0].path), "lonefalc.it");
    // The log holds the umlaut in Windows-1252, so the literal is converted before the search for
    // its bytes.
    std::string line = std::to_string(n) + W1252(" eigene Musikstücke importiert.") + "\r\n";
    EXPECT_NE(Log().find(line), std::string::npos) << Log();
    // gtest calls TearDown once, after the whole loop, so each case releases its own device before
    // the next Start.
    ReleaseAudio();
  }
}

// The kind is chosen by the extension of the last path part. In dir.mp3\inner.mod the folder's
// .mp3 must not count, and a name without a dot is a module.
TEST_F(AudioTest, ExtensionWithMpMakesAStreamEverythingElseAModule) {
  struct Case {
    std::string file;
    int isModule;
  } cases[] = {{"song.MP2", 0}, {"song.mp3", 0}, {"x.Mpga", 0}, {"a.it", 1},
               {"b.xm", 1},     {"c.s3m", 1},    {"noext", 1},  {"dir.mp3\\inner.mod", 1}};
  plat::RecordingAudioDevice* d = Start();
  for (const Case& c : cases) {
    std::string onDisk = c.file;
    // The file is created with forward slashes, while LoadMusic gets the path with backslashes and
    // has to find the same file.
    std::replace(onDisk.begin(), onDisk.end(), '\\', '/');
    WriteFile(folder + "Data/" + onDisk, "x");
    // Index of the first call that LoadMusic is about to make. That call must be the load itself,
    // with the volume coming later.
    size_t before = d->calls.size();
    LoadMusic(folder + "Data\\" + c.file, 20, 50);
    // Loading into entry 20 grows the table to 21. Later cases overwrite the same entry, so the
    // size stays.
    ASSERT_EQ(musicTable.size(), 21u);
    EXPECT_EQ(musicTable[20].isModule, c.isModule) << c.file;
    EXPECT_EQ(d->calls[before].kind, c.isModule ? AudioCall::LoadModule : AudioCall::LoadStream) << c.file;
    EXPECT_NE(c.isModule ? musicTable[20].module : musicTable[20].stream, 0u) << c.file;
  }
}

// The files are removed before Start, because that is when loading happens. nuke.wav is sample 3
// and champion.xm the second fixed module; their entries stay in place with handle 0, so the other
// indexes don't shift.
TEST_F(AudioTest, MissingFilesKeepHandleZeroAreLoggedAndPlayAsNothing) {
  std::remove((folder + "Data/nuke.wav").c_str());
  std::remove((folder + "Data/champion.xm").c_str());
  plat::RecordingAudioDevice* d = Start();
  EXPECT_EQ(sampleTable[3], 0u);
  EXPECT_EQ(musicTable[musicCount + 1].module, 0u);
  EXPECT_NE(Log().find("nuke.wav"), std::string::npos);
  EXPECT_NE(Log().find("champion.xm"), std::string::npos);
  size_t before = d->calls.size();
  PlaySample(3, 0, 100);
  PlayMusic(musicCount + 1);
  // Indexes outside the tables, 99 and -1, must be as harmless as entries whose handle is 0.
  PlaySample(99, 0, 100);
  PlayMusic(-1);
  // Other calls, such as stops, are allowed here; just the two kinds that would start a sound are
  // not.
  for (size_t i = before; i < d->calls.size(); i++) {
    EXPECT_NE(d->calls[i].kind, AudioCall::PlaySample);
    EXPECT_NE(d->calls[i].kind, AudioCall::PlayMusic);
  }
  EXPECT_EQ(PlayingMusicIndex(), -1);
}

// Sound counts as on for the value 1 alone: 2 is as silent as 0. The device gets limited values,
// so pan -150 becomes -100 and volume 130 becomes 100, while the call log keeps what was passed
// and marks a suppressed call as silenced.
TEST_F(AudioTest, PlaySampleGivesVolumeAndPanOnlyWithSoundOn) {
  struct Case {
    uint8_t sound;
    int index, pan, volume;
    bool played;
    int devVolume, devPan;
    taudiocall logged;  // as passed, not clamped
  } cases[] = {
      {1, 4, -20, 100, true, 100, -20, {"PlaySample", 4, -20, 100, false}},
      {1, 1, 100, 70, true, 70, 100, {"PlaySample", 1, 100, 70, false}},
      {1, 2, -150, 130, true, 100, -100, {"PlaySample", 2, -150, 130, false}},
      {0, 4, 0, 100, false, 0, 0, {"PlaySample", 4, 0, 100, true}},
      {2, 4, 0, 100, false, 0, 0, {"PlaySample", 4, 0, 100, true}},
  };
  plat::RecordingAudioDevice* d = Start();
  std::vector<taudiocall> lines;
  SetAudioCallLog([&](const taudiocall& c) { lines.push_back(c); });
  for (const Case& c : cases) {
    gameConfig.sound = c.sound;
    lines.clear();
    size_t before = Calls(d, AudioCall::PlaySample).size();
    PlaySample(c.index, c.pan, c.volume);
    std::vector<AudioCall> plays = Calls(d, AudioCall::PlaySample);
    ASSERT_EQ(plays.size(), before + (c.played ? 1 : 0)) << c.index << " " << int(c.sound);
    if (c.played) {
      EXPECT_EQ(plays.back().handle, sampleTable[c.index]);
      EXPECT_EQ(plays.back().volume, c.devVolume);
      EXPECT_EQ(plays.back().pan, c.devPan);
    }
    // Exactly one line per call, also when nothing is played.
    EXPECT_EQ(lines, std::vector<taudiocall>{c.logged});
  }
}

// Plays 0 to 31 fill slots 0 to 31. Play 32 finds all busy and takes slot 0, the oldest; play 33
// takes slot 1, since slot 0 has just been restarted and is now the youngest.
TEST_F(AudioTest, ThirtyThirdPlaybackReplacesTheOldest) {
  plat::RecordingAudioDevice* d = Start();
  for (int i = 0; i < 34; i++) PlaySample(1, 0, 50);
  PlaySample(2, 0, 50);  // another sample has slots of its own
  std::vector<AudioCall> plays = Calls(d, AudioCall::PlaySample);
  ASSERT_EQ(plays.size(), 35u);
  for (int i = 0; i < 32; i++) {
    EXPECT_EQ(plays[i].slot, i);
    EXPECT_FALSE(plays[i].replaced);
  }
  EXPECT_EQ(plays[32].slot, 0);
  EXPECT_TRUE(plays[32].replaced);
  EXPECT_EQ(plays[33].slot, 1);
  EXPECT_TRUE(plays[33].replaced);
  EXPECT_EQ(plays[34].slot, 0);
  EXPECT_FALSE(plays[34].replaced);
  // 34 starts less the two replaced ones leave 32.
  EXPECT_EQ(d->ActivePlaybacks(sampleTable[1]), 32);
}

// The two vectors run in parallel, one entry per slot, and a smaller start value means an older
// playback. A free slot wins whatever its age: {8, 3, 7} with the last one free gives 2, although
// slot 1 is older. No slots at all gives -1.
TEST(AudioSlots, PickFirstFreeElseOldest) {
  struct Case {
    std::vector<uint64_t> started;
    std::vector<bool> busy;
    int slot;
  } cases[] = {
      {{0, 0, 0}, {false, false, false}, 0},
      {{5, 0, 7}, {true, false, true}, 1},
      {{5, 9, 7}, {true, true, true}, 0},
      {{8, 3, 7}, {true, true, true}, 1},
      {{8, 3, 7}, {true, false, true}, 1},
      {{8, 3, 7}, {true, true, false}, 2},
      {{}, {}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::PickPlaybackSlot(c.started, c.busy), c.slot);
}

// Volumes are first held to 0..100, then scaled to 0..128, so 50 gives 64 and 250 gives 128.
// Panning keeps the near side at 255 and lowers the far one: at 50 the left side gets half of 255,
// rounded up to 128.
TEST(AudioMapping, VolumeAndPanOnTheMixerScale) {
  struct Case {
    int volume, mixer;
  } volumes[] = {{0, 0}, {50, 64}, {100, 128}, {-5, 0}, {250, 128}};
  for (const Case& c : volumes) EXPECT_EQ(plat::MixerVolume(c.volume), c.mixer) << c.volume;
  struct PanCase {
    int pan, left, right;
  } pans[] = {{-100, 255, 0}, {-50, 255, 128}, {0, 255, 255}, {50, 128, 255}, {100, 0, 255}, {300, 0, 255}};
  for (const PanCase& c : pans) {
    uint8_t l, r;
    plat::MixerPanning(c.pan, l, r);
    EXPECT_EQ(l, c.left) << c.pan;
    EXPECT_EQ(r, c.right) << c.pan;
  }
}

TEST_F(AudioTest, PlayMusicStartsOnlyWhatIsNotPlayingAndOnlyWithMusicOn) {
  WriteFile(folder + "Level/Music.msx", "[Msx]\r\n0=one.it\r\n0vol=70\r\n1=two.mp3\r\n1vol=40\r\n");
  WriteFile(folder + "Data/one.it", "x");
  WriteFile(folder + "Data/two.mp3", "x");
  plat::RecordingAudioDevice* d = Start();
  std::vector<taudiocall> lines;
  SetAudioCallLog([&](const taudiocall& c) { lines.push_back(c); });
  // An entry uses one of its two handles and leaves the other 0, so isModule decides which one the
  // device saw.
  auto handle = [](int i) { return musicTable[i].isModule ? musicTable[i].module : musicTable[i].stream; };

  // Later checks count calls from here. Four entries are stopped and one is started, so
  // PlayMusic(0) must add five.
  size_t mark = d->calls.size();
  PlayMusic(0);
  // Every entry is stopped, then the one started.
  ASSERT_EQ(d->calls.size() - mark, musicTable.size() + 1);
  for (size_t i = 0; i < musicTable.size(); i++) {
    EXPECT_EQ(d->calls[mark + i].kind, AudioCall::StopMusic);
    EXPECT_EQ(d->calls[mark + i].handle, handle((int)i));
  }
  EXPECT_EQ(d->calls.back().kind, AudioCall::PlayMusic);
  EXPECT_EQ(d->calls.back().handle, handle(0));
  EXPECT_EQ(PlayingMusicIndex(), 0);
  EXPECT_TRUE(MusicPlaying(0));

  // Already playing: nothing, whatever the option says; switching music off stops nothing.
  mark = d->calls.size();
  PlayMusic(0);
  gameConfig.music = 0;
  PlayMusic(0);
  EXPECT_EQ(d->calls.size(), mark);
  EXPECT_EQ(PlayingMusicIndex(), 0);

  // Off: another entry does not start and the playing one goes on.
  PlayMusic(1);
  EXPECT_EQ(d->calls.size(), mark);
  EXPECT_EQ(PlayingMusicIndex(), 0);

  gameConfig.music = 1;
  // Starting this entry stops entry 0, so at most one piece plays at a time.
  PlayMusic(musicCount);  // the menu music
  EXPECT_EQ(PlayingMusicIndex(), musicCount);
  EXPECT_FALSE(MusicPlaying(0));

  StopMusic();
  EXPECT_EQ(PlayingMusicIndex(), -1);
  // Each call logs one line, also when it has no effect. The third one, made with music off, is
  // not marked silenced because entry 0 is already playing; the refused start of entry 1 is.
  std::vector<taudiocall> expected = {
      {"PlayMusic", 0}, {"PlayMusic", 0}, {"PlayMusic", 0}, {"PlayMusic", 1, 0, 0, true},
      {"PlayMusic", 2}, {"StopMusic"},
  };
  EXPECT_EQ(lines, expected);
}

// A refused name keeps its place in the list with handle 0: musicCount is 3 and ok.xm is still
// entry 2. No device call may carry a refused path, so the names are turned down before any load
// is tried.
TEST_F(AudioTest, MusicListNamesThatLeaveTheDataFolderAreRefused) {
  WriteFile(folder + "Level/Music.msx",
            "[Msx]\r\n0=..\\secret.it\r\n0vol=50\r\n1=/etc/hostname\r\n2=ok.xm\r\n2vol=60\r\n");
  WriteFile(folder + "secret.it", "x");
  WriteFile(folder + "Data/ok.xm", "x");
  plat::RecordingAudioDevice* d = Start();
  EXPECT_EQ(musicCount, 3);
  EXPECT_EQ(musicTable[0].module, 0u);
  EXPECT_EQ(musicTable[1].module, 0u);
  EXPECT_NE(musicTable[2].module, 0u);
  for (const AudioCall& c : d->calls) {
    EXPECT_EQ(c.path.find("secret"), std::string::npos);
    EXPECT_EQ(c.path.find("hostname"), std::string::npos);
  }
  // The log names the entry as the list spells it, backslash included.
  EXPECT_NE(Log().find("..\\secret.it"), std::string::npos);
}

TEST_F(AudioTest, WithoutOutputTheGameRunsSilently) {
  WriteFile(folder + "Level/Music.msx", "[Msx]\r\n0=one.it\r\n0vol=70\r\n");
  WriteFile(folder + "Data/one.it", "x");
  // The failed device is dropped after its Init; the silent one carries the tables on.
  Start(/*failInit=*/true);
  EXPECT_EQ(musicCount, 1);
  // The silent device hands out non-zero handles too, so code that tests a handle for 0 acts as it
  // does with sound.
  for (int i = 1; i < 8; i++) EXPECT_NE(sampleTable[i], 0u);
  PlaySample(1, 0, 100);
  PlayMusic(musicCount);
  // The playing index follows the request although nothing is heard, so the rules about what is
  // already playing still hold.
  EXPECT_EQ(PlayingMusicIndex(), musicCount);
  EXPECT_NE(Log().find("Lade Musik..."), std::string::npos);
}

}  // namespace
