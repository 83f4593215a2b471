// The campaign's difficulty curve in short: the novice pilot wins the first level at nearly every
// seed and the fifth at no more than a quarter of them. A campaign whose middle is as easy as its
// start (the novice winning level after level) fails here; scripts/pilot_balance.py --curve checks
// the whole curve over every level and skill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sim_runner.h"

namespace {

constexpr int kSeeds = 8;

// Seeds 1..kSeeds of the novice on level k (counted from 0): how many it won. A won level has
// the ships fly off and the next level wait on its briefing; a lost one ends in the menu.
int NoviceWins(int k) {
  const std::string dir = MakeTempFolder("campaign_curve");
  CopyGameFolder(dir);
  const LevelTiming t = ReadLevelTiming(dir, k);
  const int frames = t.outcomeFrame + 400;
  int wins = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const std::string state = dir + "seed" + std::to_string(seed) + ".json";
    SimResult r = RunSim({"--program-folder", dir, "--null-device", "--level", std::to_string(k), "--pilot",
                          "--pilot-skill", "novice", "--seed", std::to_string(seed), "--frames",
                          std::to_string(frames), "--state", std::to_string(frames) + ":" + state});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const Json s = ReadState(state);
    const bool won = s["levelIndex"].i() == k + 1 && s["briefingActive"].b;
    EXPECT_TRUE(won || s["menuActive"].b) << "seed " << seed << ": the level is still undecided";
    wins += won;
  }
  return wins;
}

TEST(CampaignCurve, TheNoviceWinsTheFirstLevelAtNearlyEverySeed) {
  const int wins = NoviceWins(0);
  EXPECT_GE(8 * wins, 7 * kSeeds) << wins << " of " << kSeeds;
}

TEST(CampaignCurve, TheNoviceWinsTheFifthLevelAtNoMoreThanAQuarterOfTheSeeds) {
  const int wins = NoviceWins(4);
  EXPECT_LE(4 * wins, kSeeds) << wins << " of " << kSeeds;
}

}  // namespace
