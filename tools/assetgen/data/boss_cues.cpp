// The four boss cues.
#include "data/boss_cues.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Holds the tempo and approach length of four bosses, looked up by exact file name and turned into
// seconds.
const tbosscue kCues[] = {
    {"kreuzer.enm", 122, 22},
    {"festung.enm", 127, 25},
    {"traeger.enm", 128, 24},
    {"flaggschiff.enm", 134, 29},
};

}  // namespace

const tbosscue& BossCue(const std::string& enemyFile) {
  for (const tbosscue& c : kCues)
    if (enemyFile == c.enemyFile) return c;
  std::fprintf(stderr, "assetgen: no music cue for boss %s\n", enemyFile.c_str());
  std::abort();
}

double BossCueSeconds(const tbosscue& cue) {
  // A tick lasts 2.5 / tempo seconds, so traeger.enm gives 24 * 64 * 6 * 2.5 / 128 = 180.
  return cue.approachSections * 64 * 6 * 2.5 / cue.tempo;
}
