// Content generator: writes the program folder (config.ini, Data/, Gfx/, Level/, Enm/, Music/).
//   assetgen <program folder> [--sheets DIR] [--icons DIR]
//                                              generate everything (and contact sheets, and the
//                                              desktop icons as DIR/<size>.png)
//   assetgen <program folder> --data-only     rewrite only config.ini, the texts, the levels and
//                                              the enemy files (quick turns when balancing)
//   assetgen --pack <program folder>           pack Data, Gfx, Level and Enm into data.pak; the
//                                              password comes from SKORVANE_PACK_PASSWORD in the
//                                              environment, set by the build from its setting
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "art/backgrounds.h"
#include "art/bonus.h"
#include "art/campaign_art.h"
#include "art/enemies.h"
#include "art/fx_textures.h"
#include "art/icons.h"
#include "art/ships.h"
#include "art/story.h"
#include "art/title_textures.h"
#include "art/ui_textures.h"
#include "audio/audio_gen.h"
#include "data/levels.h"
#include "data/texts.h"
#include "gfx/io.h"
#include "pack.h"
#include "sheets.h"

namespace {

template <typename F>
void Timed(const char* what, F f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  std::printf("assetgen: %-12s %6lld ms\n", what, static_cast<long long>(ms));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--pack") == 0) {
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    const char* password = std::getenv("SKORVANE_PACK_PASSWORD");
    return WriteDataPack(folder, password ? password : "") ? 0 : 1;
  }
  std::string folder, sheets, icons;
  bool dataOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sheets") == 0 && i + 1 < argc) {
      sheets = argv[++i];
    } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
      icons = argv[++i];
      if (icons.back() != '/') icons += '/';
    } else if (std::strcmp(argv[i], "--data-only") == 0) {
      dataOnly = true;
    } else if (folder.empty()) {
      folder = argv[i];
    } else {
      folder.clear();
      break;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr,
                 "usage: assetgen <program folder> [--sheets DIR] [--icons DIR] [--data-only] | assetgen "
                 "--pack <program "
                 "folder>\n");
    return 2;
  }
  if (folder.back() != '/') folder += '/';
  std::filesystem::create_directories(folder);
  output.root = folder;
  if (dataOnly) {
    Timed("data", [] { output.ok = WriteLevels() && WriteTexts() && WriteConfig() && output.ok; });
    return output.ok ? 0 : 1;
  }
  Timed("ships", GenerateShips);
  Timed("effects", GenerateEffectTextures);
  Timed("bonus", GenerateBonusTextures);
  Timed("ui", GenerateUiTextures);
  Timed("title", GenerateTitleTextures);
  Timed("enemies", GenerateEnemySprites);
  Timed("backgrounds", GenerateBackgrounds);
  Timed("campaign", GenerateCampaignArt);
  Timed("story", GenerateStoryArt);
  Timed("data", [] { output.ok = WriteLevels() && WriteTexts() && WriteConfig() && output.ok; });
  if (!icons.empty()) Timed("icons", [&] { output.ok = WriteIcons(icons) && output.ok; });
  if (!sheets.empty()) Timed("sheets", [&] { output.ok = WriteContactSheets(sheets) && output.ok; });
  if (!output.ok) return 1;
  if (!GenerateAudio(folder)) return 1;
  return 0;
}
