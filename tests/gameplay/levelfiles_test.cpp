/*
 * Writes small level, enemy and catalogue files into a temporary data folder, loads them in this
 * process and compares the globals that come out with expected values. The fixture points
 * dataFolder at the new folder. Level calls fill the catalogue lists in memory, and Load picks an
 * entry by its position there and calls LoadLevel, which fills the shared level object. Since
 * those globals outlive a test, they are reset before and after it. The catalogue tests call
 * ReadLevelCatalogue themselves, or start the harness where exit code and error text matter.
 */
#include "gameplay/levelfiles.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/paths.h"
#include "base/text.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "shell/savefiles.h"
#include "support/language_fixture.h"
#include "support/level_fixture.h"
#include "support/sim_runner.h"
#include "world/frontend.h"

namespace {

// Loads levels in-process from a data folder written by the test.
class LoadLevelTest : public testing::Test {
 protected:
  // The folder must be switched before a helper runs, because the helpers build their paths from
  // dataFolder. The lists start empty, so the first Level call of a test gets index 0.
  void SetUp() override {
    savedFolder_ = dataFolder;
    dataFolder = MakeTempFolder("lvl");
    levelFiles.clear();
    levelPreviews.clear();
    // With 0 as the last player index there is one ship, which is why the spread test can expect
    // targetPlayer 0 for its whole schedule.
    lastPlayer = 0;
    levelReached = 0;
  }
  // The next test in this process reads the same globals, so the old folder comes back and level
  // returns to a default object.
  void TearDown() override {
    dataFolder = savedFolder_;
    levelFiles.clear();
    levelPreviews.clear();
    levelIndex = 0;
    level = tlevel{};
  }
  // Appends to both catalogue lists so that they stay equally long. The order of the calls gives
  // the index for Load: the second file named here is Load(1).
  void Level(const std::string& name, const std::vector<std::string>& lines) {
    WriteFile(dataFolder + "Level/" + name, Ini(lines));
    levelFiles.push_back(name);
    levelPreviews.push_back(0);
  }
  // Touches no list: a level finds the enemy through the file name in its [EnemyCFG] section.
  void Enemy(const std::string& name, const std::vector<std::string>& lines) {
    WriteFile(dataFolder + "Enm/" + name, Ini(lines));
  }
  // levelIndex must be set first, since LoadLevel takes no argument and reads the global.
  void Load(int k) {
    levelIndex = k;
    LoadLevel();
  }

 private:
  std::string savedFolder_;
};

}  // namespace

TEST_F(LoadLevelTest, ScheduleStopsAtTheFirstMissingNumber) {
  Enemy("a.enm", {"[Gen]", "Str=5"});
  // The numbers run 0 to 4, 5 is absent and 6 is there again. Reading ends at the gap, so five
  // enemies remain and entry 6 is not reached.
  Level("gap.lvl", {"[EnemyCFG]", "0=a.enm", "[Enemies]", "0t=0", "0x=10.5", "0y=20.5", "0bon=2", "1t=0",
                    "2t=0", "3t=0", "4t=0", "4x=99", "6t=0"});
  Load(0);
  ASSERT_EQ(level.enemies.size(), 5u);
  EXPECT_EQ(level.enemyTotal, 5);
  const tenemy& e = level.enemies[0];
  // x and y keep their fraction, while startX and startY are rounded to whole numbers.
  EXPECT_EQ(e.x, 10.5);
  EXPECT_EQ(e.y, 20.5);
  EXPECT_EQ(e.startX, 10) << "halves go to the even neighbour";
  EXPECT_EQ(e.startY, 20);
  EXPECT_EQ(e.bonus, 2);
  EXPECT_EQ(e.hitPoints, 5);
  EXPECT_EQ(e.killer, -1);
  // Entry 1 has no bon key, and -1 stands for that; entry 0 asked for 2.
  EXPECT_EQ(level.enemies[1].bonus, -1);
  EXPECT_EQ(level.enemies[4].x, 99);
}

TEST_F(LoadLevelTest, UnknownTypeIndexLeavesTheEnemyOut) {
  Enemy("a.enm", {"[Gen]", "Str=1"});
  // Type 0 is the one type defined. Entries 1, 2 and 4 name types 1, -3 and 99999 and are dropped,
  // but unlike a missing number they don't end the list: entry 3 is still read and moves up to
  // index 1, known by its x of 7.
  Level("bad.lvl",
        {"[EnemyCFG]", "0=a.enm", "[Enemies]", "0t=0", "1t=1", "2t=-3", "3t=0", "3x=7", "4t=99999"});
  Load(0);
  ASSERT_EQ(level.enemies.size(), 2u);
  EXPECT_EQ(level.enemyTotal, 2);
  EXPECT_EQ(level.enemies[1].x, 7);
}

TEST_F(LoadLevelTest, SpreadsAreZeroOrMoreAndOnePlayerIsAlwaysTheTarget) {
  Enemy("exact.enm",
        {"[Gen]", "Rota=2.5", "Rand=0", "SRot=50", "[Move]", "Mx=1.5", "My=-2", "RandX=0", "RandY=0"});
  Enemy("neg.enm", {"[Gen]", "Rota=1", "Rand=-4", "[Move]", "Mx=3", "My=4", "RandX=-10", "RandY=-2"});
  Enemy("spread.enm", {"[Gen]", "Rota=0", "Rand=5", "[Move]", "Mx=0", "My=0", "RandX=20", "RandY=30"});
  std::vector<std::string> lines = {"[EnemyCFG]", "0=exact.enm", "1=neg.enm", "2=spread.enm", "[Enemies]"};
  // n % 3 deals the types in turn, so the 60 entries give 20 enemies of each type and the random
  // spreads are drawn repeatedly.
  for (int n = 0; n < 60; ++n) lines.push_back(std::to_string(n) + "t=" + std::to_string(n % 3));
  Level("spread.lvl", lines);
  Load(0);
  ASSERT_EQ(level.enemies.size(), 60u);
  for (const tenemy& e : level.enemies) {
    EXPECT_EQ(e.targetPlayer, 0);
    // Type 0 has spreads of zero, so movement and spin must be exactly the file's numbers. The
    // start angle comes from SRot.
    if (e.enemyType == 0) {
      EXPECT_EQ(e.moveX, 1.5);
      EXPECT_EQ(e.moveY, -2);
      EXPECT_EQ(e.spin, 2.5);
      EXPECT_EQ(e.angle, 50);
    } else if (e.enemyType == 1) {
      // Negative spreads count as zero: 3, 4 and 1 arrive unchanged.
      EXPECT_EQ(e.moveX, 3);
      EXPECT_EQ(e.moveY, 4);
      EXPECT_EQ(e.spin, 1);
    } else {
      // The file gives spreads in tenths: RandX=20 allows 2.0 to either side, RandY=30 adds 0 to
      // 3.0, and Rand=5 allows 0.5 to either side. Checking bounds keeps the test independent of
      // the random numbers drawn.
      EXPECT_GE(e.moveX, -2.0);
      EXPECT_LE(e.moveX, 2.0);
      EXPECT_GE(e.moveY, 0.0) << "the vertical spread only adds";
      EXPECT_LE(e.moveY, 3.0);
      EXPECT_GE(e.spin, -0.5);
      EXPECT_LE(e.spin, 0.5);
    }
  }
}

TEST_F(LoadLevelTest, SectionNamesMatchWithoutRegardToCase) {
  Level(
      "case.lvl",
      {"[GENERAL]",    "speed=4.5",     "LENGTH=9000", "KillLimit=0.5", "gravity=257", "MaxGun=3",  "music=2",
       "stardens=100", "STARSPEED=2.5", "starr=1",     "StarG=2",       "STARB=3",     "[BG]",      "0img=4",
       "0speed=2",     "0RATE=0.5",     "0add=120",    "1IMG=0",        "[bgflares]",  "0SIZE=1.5", "0X=10",
       "0Y=20",        "0r=255",        "[MESSAGES]",  "0txt=Achtung",  "0pos=100",    "[brief]",   "img=6",
       "0text=Ziel",   "0posx=40",      "0POSY=50"});
  Load(0);
  EXPECT_EQ(level.scrollSpeed, 4.5);
  EXPECT_EQ(level.levelLength, 9000);
  EXPECT_EQ(level.killLimit, 0.5);
  // The file says 257, and just the low byte is kept: 257 - 256 = 1.
  EXPECT_EQ(level.gravity, 1);
  EXPECT_EQ(level.maxGun, 3);
  EXPECT_EQ(level.levelMusic, 2);
  EXPECT_EQ(level.levelStarDensity, 100);
  EXPECT_EQ(level.levelStarSpeed, 2.5);
  EXPECT_EQ(level.levelStarColour, ColorRGB(1, 2, 3));
  // A level starts 768, one screen height, below zero, so an enemy's screen y at that moment is
  // 768 - y - 768 = -y.
  EXPECT_EQ(level.levelPos, -768);
  ASSERT_EQ(level.bgLayers.size(), 2u);
  EXPECT_EQ(level.bgLayers[0].img, 4);
  EXPECT_EQ(level.bgLayers[0].speed, 2);
  EXPECT_EQ(level.bgLayers[0].rate, 0.5);
  EXPECT_EQ(level.bgLayers[0].add, 120);
  EXPECT_EQ(level.bgLayers[1].img, 0) << "0 is a picture, not the end";
  EXPECT_EQ(level.bgLayers[1].speed, 1.0);
  // Taken from layer 0, whose speed is 2; layer 1 names no speed and gets 1.0.
  EXPECT_EQ(level.baseLayerSpeed, 2);
  ASSERT_EQ(level.bgFlares.size(), 1u);
  // The flare gives red alone. Green then defaults to 255 and blue to 0, which makes yellow.
  EXPECT_EQ(level.bgFlares[0].colour, ColorRGB(255, 255, 0));
  ASSERT_EQ(level.levelMessages.size(), 1u);
  EXPECT_EQ(level.levelMessages[0].pos, 100);
  EXPECT_EQ(level.briefImage, 6);
  ASSERT_EQ(level.briefTexts.size(), 1u);
  EXPECT_EQ(level.briefTexts[0].posX, 40);
  EXPECT_EQ(level.briefTexts[0].posY, 50);
}

TEST_F(LoadLevelTest, DefaultsOfAnEmptyLevelFile) {
  Level("empty.lvl", {});
  Load(0);
  EXPECT_EQ(level.scrollSpeed, 3.0);
  EXPECT_EQ(level.levelLength, 0);
  EXPECT_EQ(level.levelMusic, -1);
  EXPECT_EQ(level.levelStarDensity, -1);
  EXPECT_EQ(level.levelStarSpeed, 1.0);
  EXPECT_EQ(level.levelStarColour, ColorRGB(255, 255, 255));
  EXPECT_EQ(level.briefImage, -1);
  EXPECT_TRUE(level.enemies.empty());
  // Even a level without a [Brief] section opens on the briefing screen, with its timer started
  // below zero.
  EXPECT_TRUE(menuActive);
  EXPECT_TRUE(briefingActive);
  EXPECT_FALSE(creditsActive);
  EXPECT_FALSE(introActive);
  EXPECT_EQ(briefTimer, -150);
}

TEST_F(LoadLevelTest, ALevelWithoutLayersRunsOnAnEmptyBackground) {
  Level("layers.lvl", {"[Bg]", "0IMG=3", "0Speed=5", "1IMG=4"});
  Level("bare.lvl", {"[General]", "Speed=2"});
  Load(0);
  ASSERT_EQ(level.bgLayers.size(), 2u);
  Load(1);
  EXPECT_TRUE(level.bgLayers.empty()) << "the previous level's layers are not kept";
  // Has to fall back together with the layers, or the speed 5 of the first level's layer 0 would
  // live on.
  EXPECT_EQ(level.baseLayerSpeed, 0);
}

TEST_F(LoadLevelTest, FlareOfSizeZeroEndsTheList) {
  // Flare 1 exists but has size 0, which ends the list as a missing number would, so flare 2 isn't
  // read despite its size of 3. Flare 0 names no colour and shows the default, pure green.
  Level("flares.lvl", {"[BGFlares]", "0Size=2", "1Size=0", "1x=5", "2Size=3"});
  Load(0);
  ASSERT_EQ(level.bgFlares.size(), 1u);
  EXPECT_EQ(level.bgFlares[0].colour, ColorRGB(0, 255, 0));
}

TEST_F(LoadLevelTest, BriefingTextFileOrTheReplacement) {
  WriteFile(dataFolder + "Level/brief.txt", "Zeile eins\r\nZeile zwei\r\n");
  // The upper-case name must still find brief.txt, so the match can't depend on the file system's
  // own rules for case.
  Level("with.lvl", {"[Brief]", "TEXT=BRIEF.TXT"});
  Level("without.lvl", {"[General]", "Speed=1"});
  Level("missing.lvl", {"[Brief]", "TEXT=nothere.txt"});
  Level("escape.lvl", {"[Brief]", "TEXT=..\\..\\brief.txt"});
  const std::vector<std::string> replacement = {W1252("Keine Beschreibung verfügbar."), "PFUSCH"};
  Load(0);
  EXPECT_EQ(level.briefRemain, (std::vector<std::string>{"Zeile eins", "Zeile zwei"}));
  // briefTyped starts with one empty line for each line waiting in briefRemain, so both lists have
  // the same length.
  EXPECT_EQ(level.briefTyped, (std::vector<std::string>{"", ""}));
  for (int k = 1; k <= 3; ++k) {
    Load(k);
    EXPECT_EQ(level.briefRemain, replacement) << levelFiles[static_cast<size_t>(k)];
    EXPECT_EQ(level.briefTyped.size(), 2u);
  }
}

TEST_F(LoadLevelTest, LevelReachedOnlyRises) {
  for (int k = 0; k < 4; ++k) Level("l" + std::to_string(k) + ".lvl", {});
  // A value between the two loads shows both directions: index 3 raises it, index 0 must leave it
  // alone.
  levelReached = 1;
  Load(3);
  EXPECT_EQ(levelReached, 3);
  Load(0);
  EXPECT_EQ(levelReached, 3);
}

TEST_F(LoadLevelTest, EnemyFileNamesStayInsideTheDataFolder) {
  // This file really exists one folder above Enm, so a path that got out would show as 77 hit
  // points. The expected 1 is the default of a missing file.
  WriteFile(dataFolder + "outside.enm", Ini({"[Gen]", "Str=77"}));
  Enemy("inside.enm", {"[Gen]", "Str=9"});
  Level("paths.lvl", {"[EnemyCFG]", "0=..\\outside.enm", "1=INSIDE.ENM", "[Enemies]", "0t=0", "1t=1"});
  Load(0);
  ASSERT_EQ(level.enemies.size(), 2u);
  EXPECT_EQ(level.enemies[0].hitPoints, 1) << "read as a missing file";
  EXPECT_EQ(level.enemies[1].hitPoints, 9);
}

TEST_F(LoadLevelTest, IndexOutsideTheCatalogueLoadsNothing) {
  Level("only.lvl", {"[General]", "Speed=7"});
  // A marker that is neither the file's 7 nor the default 3.0, so any load, even of an empty
  // level, would overwrite it. Index 1 is the first one past the single entry.
  level.scrollSpeed = 1234;
  Load(1);
  EXPECT_EQ(level.scrollSpeed, 1234);
}

TEST(LevelCatalogue, ReadsLinePairs) {
  std::string saved = dataFolder;
  dataFolder = MakeTempFolder("cat");
  // A name line and a number line make one entry. The last line ends in a bare line feed and the
  // second number is negative; both are accepted.
  WriteFile(dataFolder + "Level/levels.txt", "eins.lvl\r\n12\r\nzwei.lvl\r\n-3\n");
  ReadLevelCatalogue();
  EXPECT_EQ(levelFiles, (std::vector<std::string>{"eins.lvl", "zwei.lvl"}));
  EXPECT_EQ(levelPreviews, (std::vector<int32_t>{12, -3}));
  dataFolder = saved;
  levelFiles.clear();
  levelPreviews.clear();
}

TEST(LevelCatalogue, MissingFileOrBadNumberLineIsAnErrorNamingFileAndLine) {
  std::string saved = dataFolder;
  struct Case {
    const char* text;  // nullptr: no file
    const char* expected;
  } cases[] = {{nullptr, "levels.txt"},
               {"eins.lvl\r\n1\r\nzwei.lvl\r\nzwei\r\n", "Zeile 4"},
               {"eins.lvl\r\n0x10\r\n", "Zeile 2"},
               {"eins.lvl\r\n1\r\nzwei.lvl\r\n", "Zeile 4"},
               {"eins.lvl\r\n99999999999\r\n", "Zeile 2"}};
  for (const Case& c : cases) {
    // A new folder for each case, so the case without a file can't find one left by another.
    dataFolder = MakeTempFolder("catbad");
    if (c.text) WriteFile(dataFolder + "Level/levels.txt", c.text);
    try {
      ReadLevelCatalogue();
      // Reached when nothing was thrown. An exception of another type isn't caught here and fails
      // the test through the framework.
      ADD_FAILURE() << "no error for " << (c.text ? c.text : "(missing)");
    } catch (const IoError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("levels.txt"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
  dataFolder = saved;
  levelFiles.clear();
  levelPreviews.clear();
}

TEST(LevelCatalogue, HarnessStopsTheStartUpOnABadCatalogue) {
  LevelFixture fx("catsim");
  // The second line holds a word where the number belongs, and the start-up must end with exit
  // code 3 and name that line.
  WriteFile(fx.dir() + "Level/levels.txt", "eins.lvl\r\nkaputt\r\n");
  SimResult r = RunSim({"--program-folder", fx.dir(), "--null-device"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.stderrText.find("Zeile 2"), std::string::npos) << r.stderrText;
}

TEST(LevelCatalogue, HarnessRejectsALevelOutsideTheCatalogue) {
  LevelFixture fx("catlvl");
  fx.Catalogue({"a.lvl"});
  fx.LevelFile("a.lvl", Ini({"[General]", "Speed=1"}));
  // One entry means index 0 is the last valid one, so 1 is the nearest index outside.
  SimResult r = RunSim({"--program-folder", fx.dir(), "--null-device", "--level", "1"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find("catalogue"), std::string::npos) << r.stderrText;
}

// Colour channels from level and enemy files are whole integers given unmasked to ColorRGB: a value
// outside 0..255 spills into the neighbouring channels; the explosion colour keeps its low bytes.
TEST_F(LoadLevelTest, ColourChannelsOutsideAByteSpillIntoTheirNeighbours) {
  // With 300 (0x12C) in each channel, blue leaves 0x2C and its carry turns green into 0x2D;
  // green's carry does the same to red, and alpha stays 0xFF. A green of -2 is 0xFFFFFE00 after
  // the shift, so red fills with ones and blue keeps its 5.
  struct Case {
    const char* r;
    const char* g;
    const char* b;
    uint32_t colour;
  } cases[] = {
      {"0", "256", "0", 0xFF010000u}, {"0", "0", "256", 0xFF000100u}, {"300", "300", "300", 0xFF2D2D2Cu},
      {"0", "-2", "5", 0xFFFFFE05u},  {"0", "0", "-1", 0xFFFFFFFFu},  {"10", "20", "30", 0xFF0A141Eu},
  };
  for (const Case& c : cases) {
    std::string r = c.r, g = c.g, b = c.b;
    SCOPED_TRACE(r + " " + g + " " + b);
    // Empty lists put this round's level back at index 0 for Load(0); the files themselves are
    // overwritten.
    levelFiles.clear();
    levelPreviews.clear();
    Enemy("tinted.enm", {"[Gen]", "R=" + r, "G=" + g, "B=" + b, "[Explo]", "R=" + r, "G=" + g, "B=" + b});
    Level("tinted.lvl", {"[General]", "StarR=" + r, "StarG=" + g, "StarB=" + b, "[BGFlares]", "0Size=1",
                         "0R=" + r, "0G=" + g, "0B=" + b, "[EnemyCFG]", "0=tinted.enm"});
    Load(0);
    EXPECT_EQ(level.levelStarColour, c.colour);
    ASSERT_EQ(level.bgFlares.size(), 1u);
    EXPECT_EQ(level.bgFlares[0].colour, c.colour);
    ASSERT_EQ(level.enemyTypes.size(), 1u);
    EXPECT_EQ(level.enemyTypes[0].colour, c.colour);
    // The explosion channels are cut to a byte one by one, without a carry: 300 gives 44 and -1
    // gives 255.
    EXPECT_EQ(level.enemyTypes[0].exploR, static_cast<uint8_t>(std::stoi(r)));
    EXPECT_EQ(level.enemyTypes[0].exploG, static_cast<uint8_t>(std::stoi(g)));
    EXPECT_EQ(level.enemyTypes[0].exploB, static_cast<uint8_t>(std::stoi(b)));
  }
}

TEST_F(LoadLevelTest, TheLanguagesTextsWinKeyByKeyAndALevelWithoutThemStaysGerman) {
  WriteFile(dataFolder + "Level/brief.txt", "Zeile eins\r\nZeile zwei\r\n");
  // The translation lies under the same name in the en subfolder. The text file is replaced as a
  // whole, so one English line stands in for two German ones.
  WriteFile(dataFolder + "Level/en/brief.txt", "Line one\r\n");
  Level("both.lvl", {"[Brief]", "TEXT=brief.txt", "0Text=Erste", "0PosX=5", "0PosY=6", "1Text=Zweite",
                     "1PosX=7", "1PosY=8", "[Messages]", "0TXT=Eins", "0POS=10", "1TXT=Zwei", "1POS=20"});
  // Texts only, under the German keys; a key the German file lacks adds nothing.
  WriteFile(dataFolder + "Level/en/both.lvl",
            Ini({"[Brief]", "0Text=First", "5Text=Sixth", "[Messages]", "1TXT=Two", "2TXT=Three"}));
  Level("own.lvl", {"[Brief]", "TEXT=own.txt", "0Text=Eigene", "[Messages]", "0TXT=Meldung", "0POS=3"});
  WriteFile(dataFolder + "Level/own.txt", "Mein Einsatz\r\n");
  Level("none.lvl", {"[General]", "Speed=1"});
  // Must stay in scope during the three loads below, which expect English wherever a text exists.
  EnglishTexts english;

  Load(0);
  EXPECT_EQ(level.briefRemain, (std::vector<std::string>{"Line one"}));
  EXPECT_EQ(level.briefTyped.size(), 1u);
  ASSERT_EQ(level.briefTexts.size(), 2u);
  // Text and place have different sources: the English file supplies the words, the German one the
  // position. English key 5 has no German partner, so the list stays at two.
  EXPECT_EQ(level.briefTexts[0].text, "First");
  EXPECT_EQ(level.briefTexts[0].posX, 5);
  EXPECT_EQ(level.briefTexts[0].posY, 6);
  EXPECT_EQ(level.briefTexts[1].text, "Zweite");
  ASSERT_EQ(level.levelMessages.size(), 2u);
  EXPECT_EQ(level.levelMessages[0].text, "Eins");
  EXPECT_EQ(level.levelMessages[1].text, "Two");
  EXPECT_EQ(level.levelMessages[1].pos, 20);

  Load(1);  // a player's level without English
  EXPECT_EQ(level.briefRemain, (std::vector<std::string>{"Mein Einsatz"}));
  ASSERT_EQ(level.briefTexts.size(), 1u);
  EXPECT_EQ(level.briefTexts[0].text, "Eigene");
  ASSERT_EQ(level.levelMessages.size(), 1u);
  EXPECT_EQ(level.levelMessages[0].text, "Meldung");

  Load(2);  // no briefing at all: the replacement in the player's language
  EXPECT_EQ(level.briefRemain, (std::vector<std::string>{"No description available.", "BOTCHED"}));
}
