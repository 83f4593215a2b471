// The OpenGL device skips quads out of sight and draws big opaque ones without blending: bundled
// frames drawn that way must equal, pixel for pixel, the same frames with every quad drawn as
// given.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/numeric.h"
#include "graphics/display.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "shell/frameloop.h"
#include "shell/startup.h"
#include "sim/level_start.h"
#include "support/sim_runner.h"

namespace {

struct tshots {
  std::vector<std::vector<uint32_t>> pictures;  // one per wanted frame, in order
  plat::QuadStats stats;
  std::string error;
};

// Starts the game in this process on the offscreen driver, runs level (or the intro when -1)
// with the fire key held and the ship weaving, and reads the back buffer before the wanted
// frames are presented.
tshots RunFrames(const std::string& folder, int level, const std::vector<int>& wanted, bool less) {
  tshots out;
  plat::FixedClock clock;
  plat::SetClock(&clock);
  plat::ScriptedInput input;
  plat::SetInput(&input);
  SeedRandom(1);
  fixedRandomSeed = true;
  programFolderOverride = folder;
  mouseSource = MouseSource::Fixed;
  displayKind = DisplayKind::OpenGL;
  drawLess = less;
  std::string error;
  plat::QuadStats total;
  int64_t first = -1;  // frame numbers run on from an earlier start in this process
  beforePresentHook = [&] {
    for (int f : wanted) {
      if (first < 0 || f != frameNumber - first || !renderDevice) continue;
      std::vector<uint32_t> pixels;
      if (!renderDevice->ReadPixels(0, 0, 1024, 768, pixels)) out.error = "no read-back";
      out.pictures.push_back(std::move(pixels));
    }
    const plat::QuadStats s = renderDevice ? renderDevice->Stats() : plat::QuadStats{};
    total.skipped += s.skipped;
    total.unblended += s.unblended;
    if (renderDevice) renderDevice->ResetStats();
  };
  if (!plat::AppInit(error) || !plat::CreateMainWindow("drawless", 1024, 768, true, error)) {
    out.error = "no window: " + error;
  } else {
    startupPending = true;
    GameOnIdle();
    if (startupEnd != StartupEnd::Normal) {
      out.error = "start-up stopped: " + startupError;
    } else if (level >= 0 && !SimStartLevel(level, error)) {
      out.error = error;
    } else {
      IniFile config;
      config.Load(folder + "config.ini");
      const int fire = config.ReadInteger("players", "0shoot1K", 57);
      const int left = config.ReadInteger("players", "0leftK", 203);
      const int right = config.ReadInteger("players", "0rightK", 205);
      first = frameNumber;
      for (int f = 1; f <= wanted.back(); ++f) {
        input.keys[fire] = 0x80;
        input.keys[left] = (f / 20) % 2 == 0 ? 0x80 : 0;
        input.keys[right] = (f / 20) % 2 == 1 ? 0x80 : 0;
        clock.Advance(1.0);
        GameOnIdle();
      }
    }
    Shutdown();
  }
  beforePresentHook = nullptr;
  drawLess = true;
  plat::AppQuit();
  plat::SetInput(nullptr);
  plat::SetClock(nullptr);
  out.stats = total;
  return out;
}

TEST(DrawLess, BundledFramesEqualTheFramesWithEveryQuadDrawn) {
  const std::string folder = MakeTempFolder("drawless");
  CopyGameFolder(folder);
  IniFile ini;
  ini.Load(folder + "config.ini");
  ini.WriteInteger("Graphics", "resX", 1024);
  ini.WriteInteger("Graphics", "resY", 768);
  ini.WriteInteger("Graphics", "windowed", 1);
  for (const char* k : {"alphastars", "lflares", "sflares", "sparks", "swaves", "glows"}) {
    ini.WriteInteger("Options", k, 1);
  }
  ini.WriteInteger("Options", "music", 0);
  ini.WriteInteger("Options", "sound", 0);
  ini.Save(folder + "config.ini");

  struct Case {
    const char* name;
    int level;
    std::vector<int> frames;
  } cases[] = {
      {"intro", -1, {1, 8}},
      {"level 1", 0, {2, 30}},
      {"level 3", 2, {2, 30}},
  };
  uint64_t skipped = 0, unblended = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tshots less = RunFrames(folder, c.level, c.frames, true);
    tshots all = RunFrames(folder, c.level, c.frames, false);
    ASSERT_EQ(less.error, "");
    ASSERT_EQ(all.error, "");
    ASSERT_EQ(less.pictures.size(), c.frames.size());
    ASSERT_EQ(all.pictures.size(), c.frames.size());
    EXPECT_EQ(all.stats.skipped + all.stats.unblended, 0u);
    skipped += less.stats.skipped;
    unblended += less.stats.unblended;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const std::vector<uint32_t>& a = less.pictures[i];
      const std::vector<uint32_t>& b = all.pictures[i];
      ASSERT_EQ(a.size(), b.size());
      size_t differ = 0, first = a.size();
      for (size_t p = 0; p < a.size(); ++p) {
        if (a[p] == b[p]) continue;
        if (differ++ == 0) first = p;
      }
      EXPECT_EQ(differ, 0u) << "frame " << c.frames[i] << ", first at x " << first % 1024 << " y "
                            << first / 1024;
    }
  }
  // The frames must have had something to save, or the comparison proves nothing.
  EXPECT_GT(skipped, 0u);
  EXPECT_GT(unblended, 0u);
}

}  // namespace
