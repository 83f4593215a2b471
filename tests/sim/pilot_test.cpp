// The harness's built-in pilot on the recording device: it wins the first two bundled levels,
// flies both ships through their own bindings, and flies the same way for the same seed and
// skill; and in a small world of its own, two ships share the bonuses instead of racing for them
// and the skills react to a fresh shot as quickly as they are meant to.
#include "sim/pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/text.h"
#include "effects/particles.h"
#include "effects/shots.h"
#include "gameplay/hud.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "support/effect_world.h"
#include "support/sim_runner.h"
#include "world/frontend.h"

namespace {

class PilotLevelTest : public testing::TestWithParam<int> {};

TEST_P(PilotLevelTest, WinsTheBundledLevel) {
  const int k = GetParam();
  const std::string dir = MakeTempFolder("pilot_level");
  CopyGameFolder(dir);
  const LevelTiming t = ReadLevelTiming(dir, k);
  const int decided = t.outcomeFrame + 2, after = t.outcomeFrame + 400;
  SimResult r = RunSim({"--program-folder", dir, "--null-device", "--level", std::to_string(k), "--pilot",
                        "--seed", "1", "--frames", std::to_string(after), "--state",
                        std::to_string(decided) + ":" + dir + "decided.json", "--state",
                        std::to_string(after) + ":" + dir + "after.json"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const Json s = ReadState(dir + "decided.json");
  ASSERT_TRUE(s["outcomeDone"].b) << "the level end came in frame " << t.outcomeFrame;
  EXPECT_GT(s["players"][0]["health"].d(), 0);
  EXPECT_FALSE(s["hasBoss"].b);
  double killed = 1 - double(s["enemies"].size()) / double(s["enemyTotal"].i());
  EXPECT_GE(killed, t.killLimit);
  EXPECT_GT(s["players"][0]["score"].i(), 0);
  // Won: the ships flew off and the next level waits on its briefing.
  const Json a = ReadState(dir + "after.json");
  EXPECT_EQ(a["levelIndex"].i(), k + 1);
  EXPECT_TRUE(a["briefingActive"].b);
  EXPECT_EQ(a["players"][0]["score"].i(), s["players"][0]["score"].i()) << "the score carries over";
}

INSTANTIATE_TEST_SUITE_P(FirstTwo, PilotLevelTest, testing::Values(0, 1));

TEST(Pilot, FliesEveryShipThroughItsOwnBindings) {
  const std::string dir = MakeTempFolder("pilot_keys");
  CopyGameFolder(dir);
  IniFile ini;
  ASSERT_TRUE(ini.Load(dir + "config.ini"));
  ini.WriteInteger("Options", "playercnt", 1);
  // player 0 on the number pad; player 1 keeps the bundled keys
  const std::vector<std::pair<std::string, int>> numpad = {
      {"up", 72}, {"down", 80}, {"left", 75}, {"right", 77}, {"shoot1", 82}, {"shoot2", 83}, {"change", 78}};
  std::set<int> bound;
  for (auto& [action, code] : numpad) {
    ini.WriteInteger("players", "0" + action + "K", code);
    ini.WriteInteger("players", "0" + action + "D", 0);
    bound.insert(code);
  }
  for (auto& [action, code] : numpad) bound.insert(ini.ReadInteger("players", "1" + action + "K", -1));
  ASSERT_TRUE(ini.Save(dir + "config.ini"));
  std::vector<std::string> args = {"--program-folder", dir,  "--null-device", "--level", "0", "--pilot",
                                   "--frames",         "900"};
  for (int f = 30; f <= 450; f += 30)
    args.insert(args.end(), {"--state", std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json"});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::set<int> held;
  bool moved[2] = {false, false};
  for (int f = 30; f <= 450; f += 30) {
    const Json s = ReadState(dir + "s" + std::to_string(f) + ".json");
    for (const Json& code : s["keysDown"].arr) held.insert(int(code.i()));
    moved[0] = moved[0] || s["players"][0]["posX"].d() != 230;
    moved[1] = moved[1] || s["players"][1]["posX"].d() != 742;
  }
  for (int code : held) EXPECT_TRUE(bound.count(code)) << "key " << code << " is no ship's binding";
  EXPECT_TRUE(held.count(82)) << "player 0 fires with its own key";
  EXPECT_TRUE(held.count(ini.ReadInteger("players", "1shoot1K", -1))) << "and player 1 with its";
  EXPECT_TRUE(moved[0]);
  EXPECT_TRUE(moved[1]);
}

TEST(Pilot, TheSameSeedFliesTheSameWay) {
  const std::string dir = MakeTempFolder("pilot_seed");
  CopyGameFolder(dir);
  auto run = [&](const std::string& skill, const std::string& seed, const std::string& name) {
    SimResult r =
        RunSim({"--program-folder", dir, "--null-device", "--level", "1", "--pilot", "--pilot-skill", skill,
                "--seed", seed, "--frames", "400", "--no-shutdown", "--state", "400:" + dir + name});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return ReadFile(dir + name);
  };
  std::string expert;
  for (const std::string skill : {"expert", "novice"}) {
    SCOPED_TRACE(skill);
    std::string a = run(skill, "7", "a.json"), b = run(skill, "7", "b.json"), c = run(skill, "8", "c.json");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "two runs with seed 7 differ";
    EXPECT_FALSE(a == c) << "seed 8 flies exactly like seed 7: the seed reaches nothing";
    if (expert.empty())
      expert = a;
    else
      EXPECT_FALSE(a == expert) << "the skill changes nothing";
  }
}

class PilotWorld : public EffectWorld {};

// Both ships sit level in the middle column, where they would stay; one bonus waits straight
// above them. Only the ship it is meant for climbs towards it.
TEST_F(PilotWorld, TwoShipsShareTheBonuses) {
  struct Case {
    const char* what;
    int kind;
    int maxWeapon[2];
    double health[2];
    double posY[2];
    int taker;
  };
  const Case cases[] = {
      {"a weapon module to the better-armed ship", 0, {2, 0}, {300, 300}, {600, 600}, 0},
      {"the same the other way round", 0, {0, 1}, {300, 300}, {600, 600}, 1},
      {"not to a ship at the level's gun limit", 0, {3, 0}, {300, 300}, {600, 600}, 1},
      {"a repair to the more damaged ship", 1, {0, 0}, {250, 150}, {600, 600}, 1},
      {"not to a ship that is nearly whole", 1, {0, 0}, {100, 290}, {600, 600}, 0},
      {"a rocket to the nearer ship", 2, {0, 0}, {300, 300}, {600, 560}, 1},
  };
  const int up1 = 72;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lastPlayer = 1;
    ResetPlayersForLevel();
    level.maxGun = 3;
    menuActive = false;
    outcomeDone = false;
    effectLists.bonusList.clear();
    for (int k = 0; k < 2; ++k) {
      tplayer& p = playerStates[k];
      p.shipindex = k;
      p.posX = 512 - ShipOf(k).width / 2.0;
      p.posY = c.posY[k];
      p.maxWeapon = p.weapon = c.maxWeapon[k];
      p.health = c.health[k];
    }
    playerStates[1].upK = up1, playerStates[1].upD = 0;
    effectLists.bonusList.push_back(tbonus{512, 250, 0, c.kind});
    uint8_t keys[256] = {};
    std::vector<plat::JoyState> joysticks;
    PilotPress(keys, joysticks);
    const bool climbs[2] = {keys[testkeys::up] != 0, keys[up1] != 0};
    EXPECT_EQ(climbs[c.taker], true);
    EXPECT_EQ(climbs[1 - c.taker], false);
  }
}

// A shot appears just above the ship's nose, creeping down onto it; the frames from its
// appearance to the first steering key are the pilot's reaction. Each skill meets it with several
// seeds, since when a pilot notices a shot varies from shot to shot.
TEST_F(PilotWorld, TheSkillsReactToAFreshShotInTheirTime) {
  constexpr int kTries = 12, kWatch = 80;
  auto reaction = [&](PilotSkill skill, uint32_t seed) {
    SetPilotSkill(skill, seed);
    lastPlayer = 0;
    ResetPlayersForLevel();
    menuActive = false;
    outcomeDone = false;
    effectLists.shotList.clear();
    effectLists.bonusList.clear();
    tplayer& p = playerStates[0];
    p.shipindex = 0;
    p.posX = 512 - ShipOf(0).width / 2.0;  // where it wants to be with nothing on the screen
    uint8_t keys[256] = {};
    std::vector<plat::JoyState> joysticks;
    auto steers = [&] {
      std::fill(keys, keys + 256, 0);
      PilotPress(keys, joysticks);
      return keys[testkeys::left] || keys[testkeys::right] || keys[testkeys::up] || keys[testkeys::down];
    };
    // a quiet second first, with nothing to dodge
    for (int f = 0; f < 30; ++f)
      if (steers()) return -1;
    tshot s;
    s.kind = 22, s.owner = enemyShotOwner, s.damage = 16, s.speed = 0.3;
    s.direction = 200;  // straight down the screen
    s.x = p.posX + ShipOf(0).width / 2.0, s.y = p.posY - 12;
    effectLists.shotList.push_back(s);
    for (int f = 0; f < kWatch; ++f) {
      if (steers()) return f;
      tshot& m = effectLists.shotList.back();
      m.y += m.speed, m.age += 1;
    }
    return kWatch;
  };
  struct Range {
    PilotSkill skill;
    const char* name;
    int least, most;  // frames, with the frame the shot appears as 0
    double mean[2];   // the mean over the seeds lies between
  };
  // reaction time 0, 0.2 s and 0.3 s; the average pilot and the novice then need a while more to
  // notice the shot
  const Range ranges[] = {
      {PilotSkill::expert, "expert", 0, 0, {0, 0}},
      {PilotSkill::average, "average", 6, 30, {8, 16}},
      {PilotSkill::novice, "novice", 9, 60, {14, 30}},
  };
  double means[3] = {};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(ranges[i].name);
    int sum = 0;
    for (uint32_t seed = 1; seed <= kTries; ++seed) {
      const int r = reaction(ranges[i].skill, seed);
      EXPECT_GE(r, ranges[i].least) << "seed " << seed;
      EXPECT_LE(r, ranges[i].most) << "seed " << seed;
      sum += r;
    }
    means[i] = double(sum) / kTries;
    EXPECT_GE(means[i], ranges[i].mean[0]);
    EXPECT_LE(means[i], ranges[i].mean[1]);
  }
  EXPECT_GT(means[2], means[1] + 2) << "the novice reacts later than the average pilot";
  EXPECT_GT(means[1], means[0] + 5) << "the average pilot reacts later than the expert";
  SetPilotSkill(PilotSkill::expert, 1);
}

}  // namespace
