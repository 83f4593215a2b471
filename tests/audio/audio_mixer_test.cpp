// The SDL_mixer device and the audio unit on real SDL audio drivers: the dummy driver for the
// calls, the disk driver to look at what was actually mixed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "audio/audio.h"
#include "platform/audio.h"
#include "base/config.h"
#include "base/paths.h"
#include "support/sim_runner.h"

namespace {

const std::string kData = std::string(SKORVANE_GAME_DIR) + "/Data/";

// What the disk driver wrote: 16-bit stereo frames.
struct tmixed {
  std::vector<int16_t> pcm;
  size_t firstSound = 0;  // first frame above the noise floor
  int peak = 0;
  size_t clipped = 0;
  double longestQuiet = 0;  // seconds, after firstSound, in 50 ms windows below -50 dBFS
  double soundSeconds = 0;  // from firstSound to the end
};

tmixed Analyse(const std::string& path) {
  tmixed m;
  std::ifstream in(path, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  m.pcm.resize(raw.size() / 2);
  std::memcpy(m.pcm.data(), raw.data(), m.pcm.size() * 2);
  size_t frames = m.pcm.size() / 2;
  m.firstSound = frames;
  for (size_t i = 0; i < m.pcm.size(); i++) {
    int v = std::abs((int)m.pcm[i]);
    m.peak = std::max(m.peak, v);
    if (v >= 32767) m.clipped++;
    if (v > 300 && m.firstSound == frames) m.firstSound = i / 2;
  }
  frames = std::min(frames, m.firstSound + 44100 * 20);  // twenty seconds tell enough
  const size_t window = 44100 / 20;
  int quiet = 0, longest = 0;
  for (size_t f = m.firstSound; f + window <= frames; f += window) {
    double sum = 0;
    for (size_t k = 0; k < window * 2; k++) sum += (double)m.pcm[f * 2 + k] * m.pcm[f * 2 + k];
    double db = 20 * std::log10(std::sqrt(sum / (window * 2)) / 32768 + 1e-12);
    quiet = db < -50 ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  m.longestQuiet = longest * 0.05;
  m.soundSeconds = frames > m.firstSound ? (frames - m.firstSound) / 44100.0 : 0;
  return m;
}

// Points SDL at the disk driver writing to a fresh file, mixing as fast as it can.
std::string UseDiskDriver(const std::string& name) {
  std::string file = MakeTempFolder("disk") + name + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);  // about ten times real time, without hogging a core
  return file;
}

// Lets the driver write the given seconds of audio more (bounded wait). What it wrote before,
// while the files loaded, is silence and does not count.
void WaitForAudio(const std::string& file, double seconds) {
  std::error_code ec;
  uintmax_t start = std::filesystem::file_size(file, ec);
  if (ec) start = 0;
  for (int i = 0; i < 1200; i++) {
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size >= start + (uintmax_t)(seconds * 44100 * 4)) return;
    SDL_Delay(50);
  }
}

TEST(MixerDevice, ThirtyTwoPlaybacksAtOnceAndUndecodableFilesGiveNoHandle) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto dev = plat::CreateMixerAudioDevice();
  ASSERT_TRUE(dev->Init(44100)) << SDL_GetError();
  plat::AudioHandle nuke = dev->LoadSample(kData + "nuke.wav", 32);
  ASSERT_NE(nuke, 0u);
  for (int i = 0; i < 33; i++) dev->PlaySample(nuke, 50, 0);
  EXPECT_EQ(dev->ActivePlaybacks(nuke), 32);

  std::string dir = MakeTempFolder("mixbad");
  WriteFile(dir + "junk.wav", "not a wave file at all");
  WriteFile(dir + "junk.it", "IMPM but then nothing");
  EXPECT_EQ(dev->LoadSample(dir + "junk.wav", 32), 0u);
  EXPECT_EQ(dev->LoadSample(dir + "missing.wav", 32), 0u);
  EXPECT_EQ(dev->LoadModule(dir + "junk.it"), 0u);
  EXPECT_EQ(dev->LoadStream(dir + "missing.mp3"), 0u);
  dev->PlaySample(0, 100, 0);
  dev->PlayMusic(0);
  EXPECT_FALSE(dev->IsMusicPlaying(0));

  plat::AudioHandle menu = dev->LoadModule(kData + "lonefalc.it");
  plat::AudioHandle credits = dev->LoadModule(kData + "champion.xm");
  ASSERT_NE(menu, 0u);
  ASSERT_NE(credits, 0u);
  dev->PlayMusic(menu);
  EXPECT_TRUE(dev->IsMusicPlaying(menu));
  dev->PlayMusic(credits);
  EXPECT_FALSE(dev->IsMusicPlaying(menu));
  EXPECT_TRUE(dev->IsMusicPlaying(credits));
  dev->StopMusic(menu);  // not the one playing: no effect
  EXPECT_TRUE(dev->IsMusicPlaying(credits));
  dev->StopMusic(credits);
  EXPECT_FALSE(dev->IsMusicPlaying(credits));
  dev->Free();
}

TEST(AudioUnit, RealStartupOnTheDummyDriverLoadsEverythingGenerated) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  programFolder = dataFolder = std::string(SKORVANE_GAME_DIR) + "/";
  gameConfig.music = 1;
  gameConfig.sound = 1;
  ASSERT_TRUE(InitAudio());
  EXPECT_EQ(randomMusic, 0);
  EXPECT_GE(musicCount, 3);
  ASSERT_EQ((int)musicTable.size(), musicCount + 2);
  bool module = false, stream = false;
  for (int i = 0; i < (int)musicTable.size(); i++) {
    const tmusicentry& e = musicTable[i];
    EXPECT_NE(e.isModule ? e.module : e.stream, 0u) << "entry " << i;
    (e.isModule ? module : stream) = true;
    PlayMusic(i);
    EXPECT_EQ(PlayingMusicIndex(), i);
  }
  EXPECT_TRUE(module);
  EXPECT_TRUE(stream);
  ASSERT_EQ(sampleTable.size(), 8u);
  for (int i = 1; i < 8; i++) {
    EXPECT_NE(sampleTable[i], 0u) << "sample " << i;
    PlaySample(i, -50 + i * 10, 80);
  }
  StopMusic();
  EXPECT_EQ(PlayingMusicIndex(), -1);
  ReleaseAudio();
}

TEST(AudioUnit, MenuMusicAndASampleReachTheOutput) {
  std::string file = UseDiskDriver("menu");
  programFolder = dataFolder = std::string(SKORVANE_GAME_DIR) + "/";
  gameConfig.music = 1;
  gameConfig.sound = 1;
  ASSERT_TRUE(InitAudio());
  PlayMusic(musicCount);
  PlaySample(1, 0, 100);
  WaitForAudio(file, 6);
  ReleaseAudio();
  tmixed m = Analyse(file);
  EXPECT_GT(m.soundSeconds, 1.0);
  EXPECT_GT(m.peak, 3000);
  // A full-volume blast on a loud bar of music may touch full scale for an instant; no more.
  EXPECT_LT(m.clipped, m.pcm.size() / 1000);
}

// Every music file of the game decodes in SDL_mixer, loud enough, unclipped and without gaps.
TEST(MixerDevice, GeneratedMusicPlaysCleanly) {
  for (const char* name : {"lonefalc.it", "champion.xm", "iondrift.it", "deephull.xm", "nebula.mp3"}) {
    SCOPED_TRACE(name);
    std::string file = UseDiskDriver(name);
    auto dev = plat::CreateMixerAudioDevice();
    ASSERT_TRUE(dev->Init(44100)) << SDL_GetError();
    bool stream = std::string(name).find(".mp") != std::string::npos;
    plat::AudioHandle h = stream ? dev->LoadStream(kData + name) : dev->LoadModule(kData + name);
    ASSERT_NE(h, 0u);
    dev->SetMusicVolume(h, 100);
    dev->PlayMusic(h);
    WaitForAudio(file, 12);
    EXPECT_TRUE(dev->IsMusicPlaying(h));
    dev->Free();
    tmixed m = Analyse(file);
    EXPECT_GT(m.soundSeconds, 10.0);
    EXPECT_GT(m.peak, 8000);
    EXPECT_EQ(m.clipped, 0u);
    EXPECT_LT(m.longestQuiet, 0.5);
  }
}

}  // namespace
