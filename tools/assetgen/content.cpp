// Level bitmap catalogue.
#include "content.h"

#include <cstdio>
#include <cstdlib>

// Keeps the ordered table of level bitmaps and turns names into texture numbers. A bitmap's number
// is its position in the list, so BitmapIndex searches the list and FixedTexture starts counting
// where it ends. An entry inserted in the middle shifts every bitmap after it, and any added entry
// shifts the fixed textures.
const std::vector<LevelBitmap>& LevelBitmaps() {
  static const std::vector<LevelBitmap> list = {
      {"bg_nebel.jpg", 1},
      {"bg_planet.jpg", 1},
      {"bg_asteroiden.jpg", 1},
      {"bg_station.jpg", 1},
      {"staub.jpg", 1},
      {"wolken.jpg", 1},
      {"dunst.jpg", 1},
      {"jaeger.bmp", 4},
      {"pfeil.bmp", 4},
      {"drohne.bmp", 8},
      {"geschuetz.bmp", 4},
      {"kanonenboot.bmp", 4},
      {"asteroid.bmp", 16},
      {"brocken.bmp", 16},
      {"mine.bmp", 8},
      {"kreuzer.bmp", 2},
      {"festung.bmp", 2},
      {"truemmer.bmp", 8},
      {"geroell.bmp", 8},
      {"glutkern.jpg", 8},
      {"vorschau1.jpg", 1},
      {"vorschau2.jpg", 1},
      {"vorschau3.jpg", 1},
      {"vorschau4.jpg", 1},
      {"einsatz1.jpg", 1},
      {"einsatz2.jpg", 1},
      {"einsatz3.jpg", 1},
      {"einsatz4.jpg", 1},
      // levels 5 to 8
      {"bg_werft.jpg", 1},
      {"bg_gasriese.jpg", 1},
      {"bg_eismond.jpg", 1},
      {"bg_tiefraum.jpg", 1},
      {"schwaden.jpg", 1},
      {"schnee.jpg", 1},
      {"glut.jpg", 1},
      {"raeuber.bmp", 4},
      {"frachter.bmp", 4},
      {"bunker.bmp", 4},
      {"traeger.bmp", 2},
      {"flaggschiff.bmp", 4},
      {"vorschau5.jpg", 1},
      {"vorschau6.jpg", 1},
      {"vorschau7.jpg", 1},
      {"vorschau8.jpg", 1},
      {"einsatz5.jpg", 1},
      {"einsatz6.jpg", 1},
      {"einsatz7.jpg", 1},
      {"einsatz8.jpg", 1},
  };
  return list;
}

// The match is exact, extension and case included: "jaeger.bmp" gives 7, while "jaeger" aborts.
int BitmapIndex(const std::string& file) {
  const auto& list = LevelBitmaps();
  for (size_t i = 0; i < list.size(); ++i)
    if (file == list[i].file) return int(i);
  std::fprintf(stderr, "assetgen: no level bitmap named %s\n", file.c_str());
  std::abort();
}

// With the 48 bitmaps listed above, kFixedExplo (12) becomes 60 and kFixedShockExplo (47) becomes
// 95.
int FixedTexture(int k) {
  return int(LevelBitmaps().size()) + k;
}
