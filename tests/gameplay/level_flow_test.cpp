// Whole level runs through the harness: outcome, fly-off, next level, end of the game, game over.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/ini.h"
#include "support/level_fixture.h"

namespace {

// Level file text: a short level at high speed over layer 0 of the generated bitmaps.
std::string LevelText(int length, double killLimit, const std::string& extra = "") {
  return "[General]\r\nSpeed=20\r\nLength=" + std::to_string(length) +
         "\r\nkilllimit=" + FormatIniFloat(killLimit) +
         "\r\nStarDens=50\r\nStarSpeed=3\r\n[Bg]\r\n0IMG=0\r\n0Speed=2\r\n" + extra;
}

// An enemy that sits still far above the screen: never destroyed, never on screen.
const char* kFarEnemy = "[EnemyCFG]\r\n0=still.enm\r\n[Enemies]\r\n0t=0\r\n0x=500\r\n0y=900000\r\n";
const char* kFarBoss = "[EnemyCFG]\r\n0=boss.enm\r\n[Enemies]\r\n0t=0\r\n0x=500\r\n0y=900000\r\n";

class LevelFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.EnemyFile("still.enm", Ini({"[Gen]", "Str=10", "[Move]", "Patt=9"}));
    fx.EnemyFile("boss.enm", Ini({"[Gen]", "Str=10", "Boss=1", "[Move]", "Patt=9"}));
    Options(0);
  }
  void Options(int lastPlayer) {
    IniFile ini;
    ini.Load(fx.dir() + "config.ini");
    ini.WriteInteger("Options", "playercnt", lastPlayer);
    ini.WriteInteger("Options", "sflares", 1);
    ini.WriteInteger("Options", "lflares", 1);
    ASSERT_TRUE(ini.Save(fx.dir() + "config.ini"));
  }
  void Catalogue(const std::vector<std::string>& levels) {
    std::vector<std::string> names;
    for (size_t i = 0; i < levels.size(); ++i) {
      names.push_back("flow" + std::to_string(i) + ".lvl");
      fx.LevelFile(names.back(), levels[i]);
    }
    fx.Catalogue(names);
  }
  // Level 0 run to the last of the frames; the states in their order.
  std::vector<Json> Run(const std::vector<int>& at, const std::vector<std::string>& extra = {}) {
    std::map<int, Json> m = fx.Run(0, at, extra);
    std::vector<Json> out;
    for (int f : at) out.push_back(m[f]);
    return out;
  }
  static bool HasLine(const Json& s, const std::string& text) {
    for (const Json& l : s["messageLines"].arr) {
      if (l.str == text) return true;
    }
    return false;
  }
  static std::vector<std::string> Lines(const Json& s) {
    std::vector<std::string> out;
    for (const Json& l : s["messageLines"].arr) out.push_back(l.str);
    return out;
  }
  LevelFixture fx{"levelflow"};
};

TEST_F(LevelFlowTest, WonLevelFliesOffIntoTheNextBriefing) {
  Catalogue({LevelText(200, 0), LevelText(200, 0)});
  // Position passes 200 in frame 49; the message is typed by frame 69.
  auto s = Run({1, 45, 70, 150, 399});
  EXPECT_FALSE(s[0]["menuActive"].b);
  EXPECT_EQ(s[0]["stars"]["count"].i(), 50);
  EXPECT_FALSE(s[1]["outcomeDone"].b);
  EXPECT_TRUE(s[2]["outcomeDone"].b);
  EXPECT_TRUE(HasLine(s[2], "Mission erfolgreich"));
  // Still on screen: the ships wait at their place while the lines show.
  EXPECT_FALSE(s[3]["messageLines"].arr.empty());
  EXPECT_EQ(s[3]["players"][0]["posY"].d(), 600 - 24);  // one step in the deciding frame
  EXPECT_EQ(s[4]["levelIndex"].i(), 1);
  EXPECT_TRUE(s[4]["briefingActive"].b);
  EXPECT_TRUE(s[4]["menuActive"].b);
  EXPECT_FALSE(s[4]["outcomeDone"].b);  // the briefing holds the next level at its start
}

TEST_F(LevelFlowTest, OneLevelCatalogueEndsTheGame) {
  Catalogue({LevelText(200, 0)});
  auto s = Run({399});
  EXPECT_EQ(s[0]["levelIndex"].i(), 0);
  EXPECT_TRUE(s[0]["endTextActive"].b);
  EXPECT_TRUE(s[0]["menuActive"].b);
  EXPECT_FALSE(s[0]["nameEntryActive"].b);  // a score of 0 beats no table entry
  EXPECT_FALSE(s[0]["briefingActive"].b);
  // The end text has been rising out of black since the game ended, one unit a frame.
  EXPECT_GT(s[0]["endFade"].d(), 0);
  EXPECT_LT(s[0]["endFade"].d(), 399);
}

// Outcome in frame 50 (the position passes 200); one character a frame from then on.
TEST_F(LevelFlowTest, FailedMissionReloadsTheSameLevelWithBothShips) {
  Options(1);
  Catalogue({LevelText(200, 1.0, kFarEnemy), LevelText(200, 0)});
  auto s = Run({49, 69, 599});
  EXPECT_FALSE(s[0]["outcomeDone"].b);
  using L = std::vector<std::string>;
  EXPECT_EQ(Lines(s[1]), (L{"Mission gescheitert", ""}));
  EXPECT_EQ(s[1]["messageQueue"][0].str, "Zuwenig Gegner zerstoert");
  ASSERT_EQ(s[1]["players"].size(), 2u);
  EXPECT_LT(s[1]["players"][0]["health"].d(), 0);
  EXPECT_LT(s[1]["players"][1]["health"].d(), 0);
  const Json& after = s[2];
  EXPECT_EQ(after["levelIndex"].i(), 0);
  EXPECT_TRUE(after["briefingActive"].b);
  EXPECT_TRUE(after["menuActive"].b);
  EXPECT_FALSE(after["outcomeDone"].b);
  EXPECT_FALSE(after["nameEntryActive"].b);
  ASSERT_EQ(after["players"].size(), 2u);
  for (int k = 0; k < 2; ++k) EXPECT_GT(after["players"][k]["health"].d(), 0) << k;
}

TEST_F(LevelFlowTest, GameOverWithAQualifyingScoreAsksForTheName) {
  IniFile ini;
  ini.Load(fx.dir() + "config.ini");
  ini.WriteInteger("players", "0shoot1K", 57);
  ini.WriteInteger("players", "0shoot1D", 0);
  ASSERT_TRUE(ini.Save(fx.dir() + "config.ini"));
  fx.EnemyFile("target.enm", Ini({"[Gen]", "Str=1", "Points=100", "Width=200", "Height=60", "[Col]", "0X1=0",
                                  "0X2=200", "0Y1=0", "0Y2=60", "[Explo]", "Count=1", "[Move]", "Patt=9"}));
  // A wide target straight above the ship, and the far enemy that fails the mission.
  Catalogue(
      {LevelText(200, 1.0,
                 "[EnemyCFG]\r\n0=still.enm\r\n1=target.enm\r\n[Enemies]\r\n0t=0\r\n0x=500\r\n0y=900000\r\n"
                 "1t=1\r\n1x=255\r\n1y=400\r\n")});
  WriteFile(fx.dir() + "fire.txt", "1 key 57 down\n");
  auto s = Run({49, 599}, {"--script", fx.dir() + "fire.txt"});
  EXPECT_EQ(s[0]["players"][0]["score"].i(), 100);
  EXPECT_TRUE(s[1]["nameEntryActive"].b);
  EXPECT_TRUE(s[1]["briefingActive"].b);
  EXPECT_EQ(s[1]["players"][0]["score"].i(), 100);  // kept for the highscore table
}

TEST_F(LevelFlowTest, BossStillAboveTheScreenFailsTheMission) {
  Catalogue({LevelText(200, 0, kFarBoss)});
  auto s = Run({49, 50, 96});
  EXPECT_FALSE(s[0]["outcomeDone"].b);
  EXPECT_TRUE(s[1]["outcomeDone"].b);
  EXPECT_TRUE(s[1]["hasBoss"].b);
  using L = std::vector<std::string>;
  EXPECT_EQ(Lines(s[1]), (L{"M"}));
  // Both texts on lines of their own, still whole.
  EXPECT_EQ(Lines(s[2]), (L{"Mission gescheitert", "Ziel wurde nicht zerstoert", ""}));
}

TEST_F(LevelFlowTest, BossOnScreenPostponesTheOutcome) {
  // A boss that holds its screen height (pattern 2) right under the top edge.
  fx.EnemyFile("boss.enm", Ini({"[Gen]", "Str=1000", "Boss=1", "[Move]", "Patt=2", "Mx=100", "Mx1=100"}));
  Catalogue({LevelText(200, 0, "[EnemyCFG]\r\n0=boss.enm\r\n[Enemies]\r\n0t=0\r\n0x=500\r\n0y=0\r\n")});
  auto s = Run({149});
  EXPECT_GT(s[0]["levelPos"].d(), 200);
  EXPECT_TRUE(s[0]["bossAlive"].b);
  EXPECT_FALSE(s[0]["outcomeDone"].b);
}

TEST_F(LevelFlowTest, BossDestroyedWhileTheEndWaitsWinsTheMission) {
  // The boss holds its height above the ship, which fires from frame 1; the level position
  // passes the length in frame 49, and the boss goes down well after that.
  fx.EnemyFile("boss.enm", Ini({"[Gen]", "Str=800", "Boss=1", "Width=100", "Height=100", "[Col]", "0X1=0",
                                "0X2=100", "0Y1=0", "0Y2=100", "[Explo]", "Count=1", "[Move]", "Patt=2",
                                "Mx=100", "Mx1=100", "My1=5"}));
  Catalogue({LevelText(200, 0, "[EnemyCFG]\r\n0=boss.enm\r\n[Enemies]\r\n0t=0\r\n0x=255\r\n0y=0\r\n"),
             LevelText(200, 0)});
  WriteFile(fx.dir() + "fire.script", "1 key 157 down\n");
  auto s = Run({60, 200, 400}, {"--script", fx.dir() + "fire.script"});
  EXPECT_TRUE(s[0]["bossAlive"].b);
  EXPECT_FALSE(s[0]["outcomeDone"].b);
  EXPECT_TRUE(s[1]["outcomeDone"].b);
  EXPECT_FALSE(s[1]["hasBoss"].b);
  EXPECT_GT(s[1]["players"][0]["health"].d(), 0);
  EXPECT_EQ(s[2]["levelIndex"].i(), 1) << "the ships flew off into the next briefing";
}

TEST_F(LevelFlowTest, HudDrawLogBossBarAndMirroredPanel) {
  Options(1);
  fx.EnemyFile("boss.enm", Ini({"[Gen]", "Str=1000", "Boss=1", "[Move]", "Patt=2", "Mx=100", "Mx1=100"}));
  Catalogue({LevelText(5000, 0, "[EnemyCFG]\r\n0=boss.enm\r\n[Enemies]\r\n0t=0\r\n0x=500\r\n0y=0\r\n")});
  Run({3}, {"--draw-log", "3:" + fx.dir() + "draw.log"});
  std::vector<Json> calls = ParseJsonLines(ReadFile(fx.dir() + "draw.log"));
  std::vector<Json> bossSegments, bars, icons;
  for (const Json& c : calls) {
    if (c["texture"].str == "bar1.jpg" && c["color"].str == "#FFFF0000") bossSegments.push_back(c);
    if (c["texture"].str == "bar0.jpg") bars.push_back(c);
    if (c["texture"].str == "weapicon.jpg") icons.push_back(c);
  }
  ASSERT_EQ(bossSegments.size(), 29u);
  EXPECT_EQ(bossSegments[28]["x"].d(), 584);
  EXPECT_EQ(bossSegments[28]["width"].d(), 15);
  ASSERT_EQ(bars.size(), 3u);  // boss, player 1, player 2
  EXPECT_EQ(bars[2]["x"].d(), 1024);
  EXPECT_EQ(bars[2]["width"].d(), -206);
  EXPECT_EQ(bars[2]["depth"].i(), 10);
  ASSERT_EQ(icons.size(), 12u);
  EXPECT_EQ(icons[11]["x"].d(), 1024 - 100);
  EXPECT_EQ(icons[11]["pivotX"].d(), 1);
}

}  // namespace
