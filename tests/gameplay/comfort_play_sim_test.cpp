// The comfort settings that act on a level, through the harness: the game speed's frame times
// and its replay, auto-fire, and the hitbox drawn over the ship.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "replay/replay_file.h"
#include "support/level_fixture.h"

namespace {

const char* const kConfig =
    "[Gen]\r\nConfig=1\r\n[Options]\r\nplayercnt=0\r\nsparks=1\r\nglows=1\r\nswaves=1\r\nPartDens=1\r\n"
    "[players]\r\n0upK=200\r\n0downK=208\r\n0leftK=203\r\n0rightK=205\r\n0shoot1K=57\r\n0shoot2K=29\r\n"
    "0changeK=42\r\n";

// One target far up the screen, a level that stands still (speed 0) or scrolls (speed 2).
void Arena(LevelFixture& fx, const std::string& comfort, int speed = 0) {
  WriteFile(fx.dir() + "config.ini", std::string(kConfig) + "[Comfort]\r\n" + comfort);
  fx.Catalogue({"arena.lvl"});
  fx.EnemyFile("target.enm", Ini({"[Gen]", "Str=100000", "Width=80", "Height=80", "Points=1", "[Col]",
                                  "0X1=0", "0X2=80", "0Y1=0", "0Y2=80", "[Move]", "Patt=9"}));
  fx.LevelFile("arena.lvl", Ini({"[General]", "Speed=" + std::to_string(speed), "Length=100000", "[EnemyCFG]",
                                 "0=target.enm", "[Enemies]", "0t=0", "0x=800", "0y=-100"}));
}

int PlayerShots(const Json& state) {
  int n = 0;
  for (const Json& s : state["shots"].arr) n += s["owner"].i() == 0 && s["kind"].i() == 0;
  return n;
}

}  // namespace

// The level runs at the set fraction: the frame time and the scroll are scaled, the menu is not.
TEST(ComfortPlaySim, GameSpeedScalesTheLevelsFrameTime) {
  for (int percent : {50, 80, 100}) {
    LevelFixture fx("comfort_speed");
    Arena(fx, "gameSpeed=" + std::to_string(percent) + "\r\n", 2);
    auto states = fx.Run(0, {3, 10}, {"--frame-time", "1"});
    ASSERT_EQ(states.size(), 2u) << fx.last.stderrText;
    EXPECT_DOUBLE_EQ(states[3]["FrameTime"].d(), percent / 100.0) << percent;
    EXPECT_DOUBLE_EQ(states[3]["comfort"]["gameSpeed"].d(), percent / 100.0);
    EXPECT_NEAR(states[10]["levelPos"].d() - states[3]["levelPos"].d(), 7 * 2 * percent / 100.0, 1e-9)
        << percent;
  }
  // The menu keeps its pace at any speed.
  const std::string dir = MakeTempFolder("comfort_menu_speed");
  CopyGameFolder(dir);
  WriteFile(dir + "config.ini", std::string(kConfig) + "[Comfort]\r\ngameSpeed=50\r\n");
  SimResult r = RunSim({"--program-folder", dir, "--null-device", "--frames", "3", "--frame-time", "1",
                        "--state", "3:" + dir + "s.json", "--no-shutdown"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_DOUBLE_EQ(ReadState(dir + "s.json")["FrameTime"].d(), 1.0);
  std::filesystem::remove_all(dir);
}

// A level recorded at 60 % with auto-fire plays back verified on a machine set to full speed
// without auto-fire: the replay brings both.
TEST(ComfortPlaySim, SlowLevelWithAutoFireReplaysAndVerifies) {
  LevelFixture fx("comfort_replay");
  Arena(fx, "gameSpeed=60\r\nautoFire1=1\r\n", 2);
  const std::string file = fx.dir() + "slow.skvreplay";
  auto states = fx.Run(0, {40}, {"--frame-time", "1", "--record", file});
  ASSERT_EQ(states.size(), 1u) << fx.last.stderrText;
  treplay r;
  std::string why;
  ASSERT_EQ(DecodeReplay(ReadFile(file), r, why), ReplayFault::None) << why;
  EXPECT_EQ(r.options.gameSpeed, 60);
  EXPECT_EQ(r.options.autoFire[0], 1);
  ASSERT_GT(r.frames.size(), 10u);
  EXPECT_DOUBLE_EQ(r.frames[5].frameTime, 0.6) << "the recorded frame times carry the speed";

  WriteFile(fx.dir() + "config.ini", std::string(kConfig));
  SimResult play = RunSim({"--program-folder", fx.dir(), "--null-device", "--replay", file, "--verify",
                           "--state", "20:" + fx.dir() + "play.json"});
  EXPECT_EQ(play.exitCode, 0) << play.stderrText;
  const Json s = ReadState(fx.dir() + "play.json");
  EXPECT_DOUBLE_EQ(s["FrameTime"].d(), 0.6);
  EXPECT_GT(PlayerShots(s), 0) << "the recorded auto-fire fired";
}

// Auto-fire: the ship fires with nothing held, and holding the fire input holds the fire. The
// other player's setting is their own.
TEST(ComfortPlaySim, AutoFireFiresUntilTheFireInputIsHeld) {
  struct Case {
    const char* comfort;
    const char* script;
    bool fires;
  } cases[] = {
      {"autoFire1=1\r\n", "", true},  {"autoFire1=1\r\n", "1 key 57 down\n", false},
      {"autoFire1=0\r\n", "", false}, {"autoFire1=0\r\n", "1 key 57 down\n", true},
      {"autoFire2=1\r\n", "", false},
  };
  for (const Case& c : cases) {
    LevelFixture fx("comfort_autofire");
    Arena(fx, c.comfort);
    WriteFile(fx.dir() + "fire.script", c.script);
    auto states = fx.Run(0, {1, 12}, {"--script", fx.dir() + "fire.script"});
    ASSERT_EQ(states.size(), 2u) << fx.last.stderrText;
    EXPECT_EQ(PlayerShots(states[1]) > 0, c.fires) << c.comfort << c.script;
    EXPECT_EQ(PlayerShots(states[12]) > 4, c.fires) << c.comfort << c.script << " fires again after cooldown";
    EXPECT_EQ(states[1]["comfort"]["autoFire"][0].b, std::string(c.comfort) == "autoFire1=1\r\n");
  }
}

// The hitbox: the ship's collision rectangle framed by four lines over the ship, only when asked.
TEST(ComfortPlaySim, HitboxIsDrawnOverTheShip) {
  for (const char* comfort : {"hitbox1=1\r\n", "hitbox1=0\r\n"}) {
    LevelFixture fx("comfort_hitbox");
    Arena(fx, comfort);
    const std::string log = fx.dir() + "draw.jsonl";
    auto states = fx.Run(0, {2}, {"--draw-log", "2:" + log});
    ASSERT_EQ(states.size(), 1u) << fx.last.stderrText;
    const Json& p = states[2]["players"][0];
    const double x = std::nearbyint(p["posX"].d()), y = std::nearbyint(p["posY"].d());
    int frameLines = 0, fills = 0;
    for (const Json& d : ParseJsonLines(ReadFile(log))) {
      if (d["depth"].i() != 165) continue;
      const bool horizontal = d["width"].d() == 51 && d["height"].d() == 2;
      const bool vertical = d["width"].d() == 2 && d["height"].d() == 61;
      if ((horizontal || vertical) && d["x"].d() >= x && d["x"].d() <= x + 49 && d["y"].d() >= y &&
          d["y"].d() <= y + 59)
        ++frameLines;
      if (d["width"].d() == 51 && d["height"].d() == 61 && d["x"].d() == x && d["y"].d() == y) ++fills;
    }
    const bool on = std::string(comfort) == "hitbox1=1\r\n";
    EXPECT_EQ(frameLines, on ? 4 : 0) << comfort;
    EXPECT_EQ(fills, on ? 1 : 0) << comfort;
    EXPECT_EQ(states[2]["comfort"]["hitbox"][0].b, on);
  }
}
