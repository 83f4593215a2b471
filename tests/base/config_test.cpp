/*
 * Runs ReadConfig and WriteConfig on small config.ini files in temporary folders and checks the
 * globals they fill and the text they write. Reading goes on past the start only if Config=1
 * stands in [Gen]. The globals outlive a test, so each test calls Reset before it reads. Round
 * trips go read, change, write, Reset, read, which leaves the file as the one source of the values
 * checked at the end. Writing updates lines in place and keeps those it doesn't know, while
 * refused comfort and network values become defaults and are logged.
 */
#include "base/config.h"

#include <gtest/gtest.h>

#include "base/ini.h"
#include "base/log.h"
#include "gameplay/players.h"
#include "support/sim_runner.h"
#include "world/playersettings.h"

namespace {
// Restores the settings, the player states and lastPlayer. configMarker and runMarker are not
// touched, so ReadConfig has to set them itself: the test without a marker expects configMarker to
// be 0 after the read.
void Reset() {
  gameConfig = tgameconfig{};
  InitPlayers();
  lastPlayer = 0;
}
}  // namespace

// Nearly empty but valid: the marker alone makes ReadConfig return true, and each key that is
// absent takes its default.
TEST(Config, OnlyTheMarkerGivesTheDefaults) {
  Reset();
  std::string dir = MakeTempFolder("cfg");
  WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n");
  ASSERT_TRUE(ReadConfig(dir, playerSettings));
  EXPECT_EQ(gameConfig.windowed, 0);
  EXPECT_EQ(gameConfig.resX, 640);
  EXPECT_EQ(gameConfig.resY, 480);
  EXPECT_EQ(gameConfig.displayFormat, 23);
  EXPECT_EQ(gameConfig.textureFormat, 25);
  EXPECT_EQ(gameConfig.music, 0);
  EXPECT_EQ(gameConfig.sound, 0);
  EXPECT_EQ(gameConfig.PartDens, 2);
  EXPECT_EQ(lastPlayer, 0);
  // Colours are packed as alpha, red, green, blue from the top byte down, with alpha at FF.
  EXPECT_EQ(playerStates[0].colour, 0xFFFF0000u) << "player 1 defaults to red";
  EXPECT_EQ(playerStates[1].colour, 0xFF0000FFu) << "player 2 defaults to blue";
  EXPECT_DOUBLE_EQ(playerStates[1].diff, 1.0);
}

// windowed is on just when its low byte is 1, so 256 and 7 both mean full screen. In these rows
// resF=2 goes with texture format 21 and the others with 25. The scale is one over texRes, so 2
// gives 0.5 and 4 gives 0.25; 0 or a missing key gives 1.0.
TEST(Config, GraphicsValuesTable) {
  struct Case {
    const char* keys;
    uint8_t windowed;
    int32_t displayFormat, textureFormat;
    double scale;
  } cases[] = {
      {"windowed=1\r\nresF=1\r\ntexRes=2", 1, 20, 25, 0.5},
      {"windowed=256\r\nresF=2", 0, 22, 21, 1.0},            // only the low byte counts: full screen
      {"windowed=7\r\nresF=9\r\ntexRes=0", 0, 23, 25, 1.0},  // unsupported values fall back
      {"resF=0x2\r\ntexRes=4", 0, 22, 21, 0.25},
  };
  for (const Case& c : cases) {
    // Per row, so that a value left over from the row before can't pass as this row's result.
    Reset();
    std::string dir = MakeTempFolder("cfg");
    WriteFile(dir + "config.ini", std::string("[Gen]\r\nConfig=1\r\n[Graphics]\r\n") + c.keys + "\r\n");
    ReadConfig(dir, playerSettings);
    EXPECT_EQ(gameConfig.windowed, c.windowed) << c.keys;
    EXPECT_EQ(gameConfig.displayFormat, c.displayFormat) << c.keys;
    EXPECT_EQ(gameConfig.textureFormat, c.textureFormat) << c.keys;
    EXPECT_DOUBLE_EQ(gameConfig.textureScale, c.scale) << c.keys;
  }
}

// Without the marker ReadConfig returns false and leaves the players as they were: upK stays 0
// although the file says 200.
TEST(Config, MissingMarkerStopsBeforeThePlayers) {
  Reset();
  std::string dir = MakeTempFolder("cfg");
  WriteFile(dir + "config.ini", "[Options]\r\nplayercnt=1\r\n[players]\r\n0R=1\r\n0upK=200\r\n");
  EXPECT_FALSE(ReadConfig(dir, playerSettings));
  EXPECT_EQ(configMarker, 0);
  EXPECT_EQ(playerStates[0].upK, 0);
  // The shutdown after such a start writes only the marker.
  WriteConfig(dir, true, playerSettings);
  IniFile ini;
  ini.Load(dir + "config.ini");
  EXPECT_EQ(ini.ReadInteger("Gen", "Config", 0), 1);
  // Section names match in any case, so this would also find a Run key under [Gen].
  EXPECT_FALSE(ini.HasKey("gen", "Run"));
  EXPECT_FALSE(ini.HasKey("Options", "partdens"));
}

// Shows that a shutdown edits the player's file and doesn't rebuild it: the comment line, the
// unknown key future and the unwritten key noanim all survive. The file is named Config.INI, and
// both reading and writing must find it under that spelling.
TEST(Config, WriteBackRoundTripKeepsForeignLines) {
  Reset();
  std::string dir = MakeTempFolder("cfg");
  WriteFile(dir + "Config.INI",
            "; tool settings\r\n[Graphics]\r\nresX=800\r\nresY=600\r\nwindowed=1\r\n[Gen]\r\nConfig=1\r\n"
            "[Options]\r\nnoanim=1\r\nPartDens=3\r\nsparks=1\r\nfuture=yes\r\n[Players]\r\n0diff=2\r\n"
            "1shipindex=1\r\n0shoot1K=57\r\n1leftD=2\r\n");
  ASSERT_TRUE(ReadConfig(dir, playerSettings));
  EXPECT_EQ(playerStates[0].shoot1K, 57);
  EXPECT_EQ(playerStates[1].leftD, 2);
  EXPECT_EQ(playerStates[1].shipindex, 1);
  // Differs from the 2 in the file, so the later check proves that the write took place. The key
  // keeps the file's spelling 0diff, although a new key would be written as 0Diff.
  playerStates[0].diff = 1.5;
  gameConfig.music = 1;
  WriteConfig(dir, false, playerSettings);

  std::string text = ReadFile(dir + "Config.INI");
  EXPECT_NE(text.find("; tool settings"), std::string::npos);
  EXPECT_NE(text.find("future=yes"), std::string::npos);
  EXPECT_NE(text.find("resX=800"), std::string::npos);
  EXPECT_NE(text.find("noanim=1"), std::string::npos) << "noanim is never written, but kept";
  EXPECT_NE(text.find("0diff=1.5"), std::string::npos) << "an existing key is updated in place" << text;

  // Wipes the globals, so the values below can only come from the saved file.
  Reset();
  ASSERT_TRUE(ReadConfig(dir, playerSettings));
  EXPECT_EQ(runMarker, 1) << "Run=1 in section gen is read back as Gen / Run";
  EXPECT_DOUBLE_EQ(playerStates[0].diff, 1.5);
  EXPECT_EQ(gameConfig.music, 1);
  EXPECT_EQ(gameConfig.PartDens, 3);
  EXPECT_EQ(gameConfig.sparks, 1);
  EXPECT_EQ(gameConfig.resX, 800);
  EXPECT_EQ(playerStates[0].shoot1K, 57);
  EXPECT_EQ(playerStates[1].shipindex, 1);
  // The file had no colour keys at first. The default red was written as three channels and must
  // come back as the same packed value.
  EXPECT_EQ(playerStates[0].colour, 0xFFFF0000u);
}

// The index is held to 0..1, going to the nearer end: 5 becomes 1 and -3 becomes 0.
TEST(Config, ShipIndexOutsideTheTwoTypesIsClamped) {
  Reset();
  std::string dir = MakeTempFolder("cfg");
  WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n[players]\r\n0shipindex=5\r\n1shipindex=-3\r\n");
  ReadConfig(dir, playerSettings);
  EXPECT_EQ(playerStates[0].shipindex, 1);
  EXPECT_EQ(playerStates[1].shipindex, 0);
}

// Compares the whole file byte for byte, so a change in key order, spelling, line ends or the
// blank lines between sections fails here. No [Graphics] section appears, since the mode in use is
// still the default one.
TEST(Config, ShutdownWritesOptionsAndPlayersInFileOrderAndSpelling) {
  Reset();
  std::string dir = MakeTempFolder("cfg");
  WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n");
  ASSERT_TRUE(ReadConfig(dir, playerSettings));
  gameConfig.sparks = 1;
  gameConfig.PartDens = 3;
  gameConfig.music = 1;
  // Written as playercnt, so this one value has two names.
  lastPlayer = 1;
  // Split into its bytes on writing: 0A, 14 and 1E become 0R=10, 0G=20 and 0B=30. The alpha byte
  // has no key.
  playerStates[0].colour = 0xFF0A141Eu;
  // With diff 10 for the other player, checks the shortest form of a float: 0.1 without rounding
  // digits and 10 without a decimal point.
  playerStates[0].diff = 0.1;
  playerStates[0].upK = 57;
  playerStates[1].shoot2K = 131;
  playerStates[1].shoot2D = 2;
  playerStates[1].diff = 10;
  playerStates[1].shipindex = 1;
  WriteConfig(dir, false, playerSettings);
  std::string expected =
      "[Gen]\r\nConfig=1\r\nRun=1\r\n\r\n"
      "[Options]\r\nalphastars=0\r\nlflares=0\r\nsflares=0\r\nsparks=1\r\nswaves=0\r\nglows=0\r\npartdens="
      "3\r\n"
      "music=1\r\nsound=0\r\nplayercnt=1\r\n\r\n"
      "[Players]\r\n0R=10\r\n0G=20\r\n0B=30\r\n0Diff=0.1\r\n0upK=57\r\n0upD=0\r\n0downK=0\r\n0downD=0\r\n"
      "0leftK=0\r\n0leftD=0\r\n0rightK=0\r\n0rightD=0\r\n0shoot1K=0\r\n0shoot1D=0\r\n0shoot2K=0\r\n0shoot2D="
      "0\r\n"
      "0changeK=0\r\n0changeD=0\r\n0shipindex=0\r\n"
      "1R=0\r\n1G=0\r\n1B=255\r\n1Diff=10\r\n1upK=0\r\n1upD=0\r\n1downK=0\r\n1downD=0\r\n1leftK=0\r\n1leftD="
      "0\r\n"
      "1rightK=0\r\n1rightD=0\r\n1shoot1K=0\r\n1shoot1D=0\r\n1shoot2K=131\r\n1shoot2D=2\r\n1changeK=0\r\n"
      "1changeD=0\r\n1shipindex=1\r\n\r\n"
      "[Comfort]\r\nlanguage=system\r\ngameSpeed=100\r\nautoFire1=0\r\nautoFire2=0\r\nhitbox1=0\r\n"
      "hitbox2=0\r\ncalmFlashes=1\r\nshotRims=0\r\nrumble=100\r\n";
  // Both spellings of the players' section name the same one, so all 32 keys land in it in turn.
  EXPECT_EQ(ReadFile(dir + "config.ini"), expected);
}

// The channels are combined as R * 65536 + G * 256 + B without limiting them, then cut to 24 bits
// and given alpha FF. G=256 thus becomes red 1, and G=-2 with B=5 gives -507, whose low 24 bits
// are FFFE05.
TEST(Config, PlayerColourChannelsOutsideAByteSpillIntoTheirNeighbours) {
  struct Case {
    const char* keys;
    uint32_t colour;
  } cases[] = {
      {"0R=0\r\n0G=256\r\n0B=0\r\n", 0xFF010000u},
      {"0R=300\r\n0G=300\r\n0B=300\r\n", 0xFF2D2D2Cu},
      {"0R=0\r\n0G=-2\r\n0B=5\r\n", 0xFFFFFE05u},
      {"0R=10\r\n0G=20\r\n0B=30\r\n", 0xFF0A141Eu},
  };
  std::string dir = MakeTempFolder("cfg");
  for (const Case& c : cases) {
    Reset();
    WriteFile(dir + "config.ini", std::string("[Gen]\r\nConfig=1\r\n[players]\r\n") + c.keys);
    ASSERT_TRUE(ReadConfig(dir, playerSettings));
    EXPECT_EQ(playerStates[0].colour, c.colour) << c.keys;
  }
}

// The mode in use at the shutdown (Alt+Enter may have changed it) goes back as windowed; a value
// that already means that mode is left as the file spells it.
TEST(Config, ShutdownKeepsTheModeInUse) {
  // 256 reads as full screen because its low byte is 0. In use 0 therefore leaves that line as it
  // is, while in use 1 replaces it with windowed=1. With no line and full screen in use, none is
  // added, as that is the default anyway.
  struct Case {
    const char* stored;  // the windowed line as the file has it ("" = none)
    uint8_t inUse;
    const char* want;  // the line after the shutdown ("" = still none)
  } cases[] = {
      {"windowed=1\r\n", 0, "windowed=0"},
      {"windowed=0\r\n", 1, "windowed=1"},
      {"windowed=1\r\n", 1, "windowed=1"},
      {"windowed=256\r\n", 0, "windowed=256"},
      {"windowed=256\r\n", 1, "windowed=1"},
      {"", 0, ""},
      {"", 1, "windowed=1"},
  };
  for (const Case& c : cases) {
    Reset();
    std::string dir = MakeTempFolder("cfg");
    WriteFile(dir + "config.ini",
              std::string("[Graphics]\r\n") + c.stored + "resX=1024\r\n[Gen]\r\nConfig=1\r\n");
    ASSERT_TRUE(ReadConfig(dir, playerSettings));
    gameConfig.windowed = c.inUse;
    WriteConfig(dir, false, playerSettings);
    const std::string text = ReadFile(dir + "config.ini");
    // Needs its own branch: find("") succeeds at position 0 in any text, so the first check would
    // prove nothing for an empty want.
    if (*c.want) {
      EXPECT_NE(text.find(c.want), std::string::npos) << c.stored << " in use " << int(c.inUse) << ":\n"
                                                      << text;
    } else {
      EXPECT_EQ(text.find("windowed"), std::string::npos) << text;
    }
    // Written into the display's own section, never a second one.
    EXPECT_EQ(text.find("[Graphics]"), text.rfind("[Graphics]")) << text;
  }
}

// A binding to a mapped pad's standard input is a code past the keyboard's and the raw joystick's
// (256 + button, 288 + axis side): written and read back as it stands, and an old file's raw
// codes read as they did.
TEST(Config, PadBindingsRoundTripBesideRawCodes) {
  Reset();
  std::string dir = MakeTempFolder("cfg");
  WriteFile(dir + "config.ini",
            "[Gen]\r\nConfig=1\r\n[players]\r\n0upK=3\r\n0upD=1\r\n0shoot1K=131\r\n0shoot1D=2\r\n");
  ASSERT_TRUE(ReadConfig(dir, playerSettings));
  EXPECT_EQ(playerStates[0].upK, 3);
  EXPECT_EQ(playerStates[0].upD, 1);
  EXPECT_EQ(playerStates[0].shoot1K, 131);
  // 256 + 1, so button 1 of a mapped pad; 291 below is 288 + 3, axis side 3. Neither fits in a
  // byte, so the test fails if the fields or the file code cut them to 8 bits.
  playerStates[0].shoot2K = 257;
  playerStates[0].shoot2D = 1;
  playerStates[1].downK = 291;
  playerStates[1].downD = 2;
  WriteConfig(dir, false, playerSettings);
  Reset();
  ASSERT_TRUE(ReadConfig(dir, playerSettings));
  EXPECT_EQ(playerStates[0].upK, 3);
  EXPECT_EQ(playerStates[0].shoot2K, 257);
  EXPECT_EQ(playerStates[0].shoot2D, 1);
  EXPECT_EQ(playerStates[1].downK, 291);
  EXPECT_EQ(playerStates[1].downD, 2);
}

// The comfort settings: a file without them is the game as it was (but for the calmer flashes);
// each value outside its range is its default alone, with a log line naming it.
TEST(Config, ComfortSectionTable) {
  // A refused value affects its own key alone: next to gameSpeed=75 shotRims=1 still counts, and
  // next to autoFire1=2 hitbox2=1 does. 75 is refused though it lies between the accepted 70 and
  // 100, so a check of the two ends would not be enough. Switches must be 0 or 1 and are not cut
  // to their low byte as windowed is.
  struct Case {
    const char* section;
    const char* language;
    int32_t gameSpeed;
    uint8_t autoFire1, autoFire2, hitbox1, hitbox2, calm, rims;
    int32_t rumble;
    const char* logged;  // a key the log must name, "" for none
  } cases[] = {
      {"", "system", 100, 0, 0, 0, 0, 1, 0, 100, ""},
      {"language=en\r\ngameSpeed=70\r\nautoFire2=1\r\nhitbox1=1\r\ncalmFlashes=0\r\nshotRims=1\r\n"
       "rumble=35\r\n",
       "en", 70, 0, 1, 1, 0, 0, 1, 35, ""},
      {"language=de\r\ngameSpeed=50\r\nautoFire1=1\r\nhitbox2=1\r\nrumble=0\r\n", "de", 50, 1, 0, 0, 1, 1, 0,
       0, ""},
      {"language=fr\r\n", "system", 100, 0, 0, 0, 0, 1, 0, 100, "language=fr"},
      {"gameSpeed=40\r\n", "system", 100, 0, 0, 0, 0, 1, 0, 100, "gameSpeed=40"},
      {"gameSpeed=75\r\nshotRims=1\r\n", "system", 100, 0, 0, 0, 0, 1, 1, 100, "gameSpeed=75"},
      {"gameSpeed=110\r\n", "system", 100, 0, 0, 0, 0, 1, 0, 100, "gameSpeed=110"},
      {"autoFire1=2\r\nhitbox2=1\r\n", "system", 100, 0, 0, 0, 1, 1, 0, 100, "autoFire1=2"},
      {"calmFlashes=-1\r\n", "system", 100, 0, 0, 0, 0, 1, 0, 100, "calmFlashes=-1"},
      {"rumble=101\r\n", "system", 100, 0, 0, 0, 0, 1, 0, 100, "rumble=101"},
      {"rumble=abc\r\n", "system", 100, 0, 0, 0, 0, 1, 0, 100, "rumble=abc"},
  };
  std::string dir = MakeTempFolder("cfg");
  for (const Case& c : cases) {
    Reset();
    // Opened before ReadConfig, because refused values are reported while the file is being read.
    ASSERT_TRUE(LogCreate(dir));
    // The first row leaves out the heading too, as in a file written before the section existed.
    const std::string section = c.section[0] ? std::string("[Comfort]\r\n") + c.section : "";
    WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n" + section);
    ASSERT_TRUE(ReadConfig(dir, playerSettings));
    const tgameconfig& g = gameConfig;
    EXPECT_EQ(g.language, c.language) << c.section;
    EXPECT_EQ(g.gameSpeed, c.gameSpeed) << c.section;
    EXPECT_EQ(g.autoFire[0], c.autoFire1) << c.section;
    EXPECT_EQ(g.autoFire[1], c.autoFire2) << c.section;
    EXPECT_EQ(g.hitbox[0], c.hitbox1) << c.section;
    EXPECT_EQ(g.hitbox[1], c.hitbox2) << c.section;
    EXPECT_EQ(g.calmFlashes, c.calm) << c.section;
    EXPECT_EQ(g.shotRims, c.rims) << c.section;
    EXPECT_EQ(g.rumble, c.rumble) << c.section;
    const std::string log = ReadFile(dir + "skorvane.log");
    // The log must give the section, the key and the text as it stood in the file; rows without a
    // refused value must not mention the section at all.
    if (c.logged[0])
      EXPECT_NE(log.find(std::string("[Comfort] ") + c.logged), std::string::npos) << log;
    else
      EXPECT_EQ(log.find("[Comfort]"), std::string::npos) << log;
  }
}

// The network settings a player writes by hand: the port and the input delay ("auto" or 0..4).
TEST(Config, NetworkSectionTable) {
  // Ports run from 1 to 65535, and others give 47219. A delay of -1 is the stored form of auto but
  // is not accepted as text: inputDelay=-1 ends up with the same value, and just the log line
  // shows that it was refused. 0 is a valid delay but not a valid port, so one row has both.
  struct Case {
    const char* section;
    int32_t port, inputDelay;
    const char* logged;
  } cases[] = {
      {"", 47219, -1, ""},
      {"port=5000\r\ninputDelay=3\r\n", 5000, 3, ""},
      {"port=65535\r\ninputDelay=auto\r\n", 65535, -1, ""},
      {"port=0\r\ninputDelay=0\r\n", 47219, 0, "port=0"},
      {"port=70000\r\n", 47219, -1, "port=70000"},
      {"inputDelay=5\r\n", 47219, -1, "inputDelay=5"},
      {"inputDelay=-1\r\n", 47219, -1, "inputDelay=-1"},
      {"inputDelay=fast\r\n", 47219, -1, "inputDelay=fast"},
  };
  std::string dir = MakeTempFolder("cfg");
  for (const Case& c : cases) {
    Reset();
    ASSERT_TRUE(LogCreate(dir));
    const std::string section = c.section[0] ? std::string("[Network]\r\n") + c.section : "";
    WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n" + section);
    ASSERT_TRUE(ReadConfig(dir, playerSettings));
    EXPECT_EQ(gameConfig.netPort, c.port) << c.section;
    EXPECT_EQ(gameConfig.netInputDelay, c.inputDelay) << c.section;
    const std::string log = ReadFile(dir + "skorvane.log");
    if (c.logged[0])
      EXPECT_NE(log.find(std::string("[Network] ") + c.logged), std::string::npos) << log;
    else
      EXPECT_EQ(log.find("[Network]"), std::string::npos) << log;
  }
}

// Each value set here differs from its default, so a setting that is not saved shows up after the
// second read. autoFire and hitbox are set for different players, which would reveal swapped
// indexes.
TEST(Config, ComfortSettingsSurviveTheShutdown) {
  Reset();
  std::string dir = MakeTempFolder("cfg");
  WriteFile(dir + "config.ini", "[Gen]\r\nConfig=1\r\n");
  ASSERT_TRUE(ReadConfig(dir, playerSettings));
  gameConfig.language = "en";
  gameConfig.gameSpeed = 60;
  gameConfig.autoFire[1] = 1;
  gameConfig.hitbox[0] = 1;
  gameConfig.calmFlashes = 0;
  gameConfig.shotRims = 1;
  gameConfig.rumble = 40;
  WriteConfig(dir, false, playerSettings);
  Reset();
  ASSERT_TRUE(ReadConfig(dir, playerSettings));
  EXPECT_EQ(gameConfig.language, "en");
  EXPECT_EQ(gameConfig.gameSpeed, 60);
  EXPECT_EQ(gameConfig.autoFire[0], 0);
  EXPECT_EQ(gameConfig.autoFire[1], 1);
  EXPECT_EQ(gameConfig.hitbox[0], 1);
  EXPECT_EQ(gameConfig.hitbox[1], 0);
  EXPECT_EQ(gameConfig.calmFlashes, 0);
  EXPECT_EQ(gameConfig.shotRims, 1);
  EXPECT_EQ(gameConfig.rumble, 40);
}
