// Calmer flashes on a rocket's shock wave, measured on screenshots by the flash meter at 60
// frames a second: off, the picture jumps as it always did; on, no block changes by more than
// 0.2 and the mean never rises by more than 0.1 in a frame, and the blast still shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/level_fixture.h"
#include "support/picture.h"
#include "tools/flashmeasure/flashmeter.h"

namespace {

// The rocket leaves in frame 2 and meets the invulnerable block in frame 60: with the setting
// off the picture jumps right there; on, the rise is spread over the frames that follow, and
// the window holds it and its fall. Every screenshot costs, so each run takes what it needs.
tflashreport MeasureBlast(bool calm, int first, int last) {
  LevelFixture fx("calm_blast");
  WriteFile(
      fx.dir() + "config.ini",
      std::string("[Gen]\r\nConfig=1\r\n[Graphics]\r\nresX=1024\r\nresY=768\r\n[Options]\r\nplayercnt=0\r\n"
                  "sparks=1\r\nglows=1\r\nswaves=1\r\nPartDens=1\r\n[players]\r\n0shoot2K=29\r\n"
                  "[Comfort]\r\ncalmFlashes=") +
          (calm ? "1" : "0") + "\r\n");
  fx.Catalogue({"blast.lvl"});
  fx.EnemyFile("block.enm", Ini({"[Gen]", "Str=400", "Inv=1", "Width=80", "Height=80", "Points=1", "[Col]",
                                 "0X1=0", "0X2=80", "0Y1=0", "0Y2=80", "[Move]", "Patt=9"}));
  fx.LevelFile("blast.lvl", Ini({"[General]", "Speed=0", "Length=100000", "[EnemyCFG]", "0=block.enm",
                                 "[Enemies]", "0t=0", "0x=255", "0y=-300"}));
  WriteFile(fx.dir() + "rocket.script", "2 key 29 down\n3 key 29 up\n");
  std::vector<std::string> args = {"--program-folder",
                                   fx.dir(),
                                   "--level",
                                   "0",
                                   "--frames",
                                   std::to_string(last),
                                   "--frame-time",
                                   "0.5",
                                   "--script",
                                   fx.dir() + "rocket.script",
                                   "--no-shutdown",
                                   "--state",
                                   std::to_string(last) + ":" + fx.dir() + "s.json"};
  for (int f = first; f <= last; ++f) {
    args.push_back("--screenshot");
    args.push_back(std::to_string(f) + ":" + fx.dir() + "f" + std::to_string(f) + ".png");
  }
  SimResult r = RunSim(args);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  FlashMeter meter(148, 74, 60);
  for (int f = first; f <= last; ++f) {
    Picture p;
    if (!LoadPng(fx.dir() + "f" + std::to_string(f) + ".png", p)) {
      ADD_FAILURE() << "no screenshot of frame " << f;
      break;
    }
    EXPECT_TRUE(meter.AddFrame(p.pixels.data(), p.width, p.height));
  }
  const Json s = ReadState(fx.dir() + "s.json");
  EXPECT_EQ(s["players"][0]["rockets"].i(), 0) << "the rocket was fired";
  return meter.Report();
}

}  // namespace

TEST(CalmSim, RocketBlastStaysWithinTheFlashLimits) {
  const tflashreport off = MeasureBlast(false, 55, 70);
  const tflashreport on = MeasureBlast(true, 45, 125);
  std::printf("off:\n%son:\n%s", FormatFlashReport(off, 60).c_str(), FormatFlashReport(on, 60).c_str());
  // The window holds the blast: without the setting it is the flash it always was.
  EXPECT_GT(off.maxBlockChange, 0.2);
  EXPECT_GT(off.maxMeanRise, 0.1);
  EXPECT_LE(on.maxBlockChange, 0.2);
  EXPECT_LE(on.maxMeanRise, 0.1);
  EXPECT_LE(on.flashesPerSecond, 3);
  // Calmer is not dark: the blast still lights the picture up.
  EXPECT_GT(on.meanHighest - on.meanLowest, 0.02);
}
