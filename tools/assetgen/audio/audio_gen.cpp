// Sound and music generation: the seven effects, the menu and credits modules, the level
// music (modules, a stream and the boss levels' songs) and the level music list.
#include "audio/audio_gen.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "audio/boss_songs.h"
#include "audio/dsp.h"
#include "audio/module_writer.h"
#include "audio/mp3_writer.h"
#include "audio/render.h"
#include "audio/sfx.h"
#include "audio/songs.h"

namespace {

struct tlevelmusic {
  std::string file;
  int volume;
};

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

bool GenerateAudio(const std::string& programFolder) {
  std::string data = programFolder + "Data/", level = programFolder + "Level/";
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  std::filesystem::create_directories(level, ec);
  // The player's own MP3 files go here; we ship it empty so the level music plays.
  std::filesystem::create_directories(programFolder + "Music", ec);

  for (const tsfx& s : MakeSoundEffects())
    if (!WriteWav(data + s.file, s.samples, {})) return false;

  if (!WriteBytes(data + "lonefalc.it", WriteIt(ComposeSong(MenuSongPlan())))) return false;
  if (!WriteBytes(data + "champion.xm", WriteXm(ComposeSong(CreditsSongPlan())))) return false;

  std::vector<tlevelmusic> levels;
  if (!WriteBytes(data + "iondrift.it", WriteIt(ComposeSong(IonDriftPlan())))) return false;
  levels.push_back({"iondrift.it", 100});
  if (!WriteBytes(data + "deephull.xm", WriteXm(ComposeSong(DeepHullPlan())))) return false;
  levels.push_back({"deephull.xm", 100});
  tstereo nebula = RenderSeamlessLoop(ComposeSong(RedNebulaPlan()));
  Normalize(nebula.left, nebula.right, 0.85);
  std::vector<uint8_t> mp3 = EncodeMp3(nebula, 160);
  if (mp3.empty()) {
    std::fprintf(stderr, "assetgen: MP3 encoding failed\n");
    return false;
  }
  if (!WriteBytes(data + "nebula.mp3", mp3)) return false;
  // The stream is mastered hotter than the modules mix: 70 brings it to their loudness.
  levels.push_back({"nebula.mp3", 70});
  // The boss levels' songs, each timed to its boss.
  if (!WriteBytes(data + "hammer.it", WriteIt(ComposeSong(VargasHammerPlan())))) return false;
  levels.push_back({"hammer.it", 100});
  if (!WriteBytes(data + "kern.xm", WriteXm(ComposeSong(KalvendrithCorePlan())))) return false;
  levels.push_back({"kern.xm", 100});
  if (!WriteBytes(data + "morvan.it", WriteIt(ComposeSong(MorvanPlan())))) return false;
  levels.push_back({"morvan.it", 100});
  if (!WriteBytes(data + "skorvane.xm", WriteXm(ComposeSong(SkorvaneRisingPlan())))) return false;
  levels.push_back({"skorvane.xm", 100});

  std::string msx = "[Msx]\r\n";
  for (size_t i = 0; i < levels.size(); i++) {
    msx += std::to_string(i) + "=" + levels[i].file + "\r\n";
    msx += std::to_string(i) + "vol=" + std::to_string(levels[i].volume) + "\r\n";
  }
  return WriteText(level + "Music.msx", msx);
}
