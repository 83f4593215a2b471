// Rumble pulses from what a frame did: a hit, a ship destroyed, a boss killed; the strength
// setting; nothing while rumble is not allowed.
#include "gameplay/rumble.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/log.h"
#include "gameplay/levelfiles.h"
#include "input/input.h"
#include "support/temp_folders.h"
#include "world/level.h"
#include "world/players.h"

namespace {

class RumbleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LogCreate(MakeTempFolder("rumble")));
    source.joysticks.resize(3);
    source.pads.resize(3);
    source.pads[0].controller = plat::PadType::Xbox;         // flies player 1
    source.pads[1].controller = plat::PadType::PlayStation;  // flies player 2
    plat::SetInput(&source);
    InitInput();
    gameConfig = tgameconfig{};
    lastPlayer = 1;
    level = tlevel{};
    level.enemyTypes.resize(2);
    level.enemyTypes[1].boss = 1;
    for (tplayer& p : playerStates) p = tplayer{}, p.health = 300;
    ResetRumble();
    RumbleForFrame(true);
  }
  void TearDown() override {
    ReleaseInput();
    plat::SetInput(nullptr);
    level = tlevel{};
    lastPlayer = 0;
  }
  plat::ScriptedInput source;
};

TEST_F(RumbleTest, HitDestroyedAndBossPulses) {
  playerStates[0].health = 250;
  RumbleForFrame(true);
  EXPECT_DOUBLE_EQ(inputDevices[1].rumble, 0.4) << "a light pulse for the hit";
  EXPECT_DOUBLE_EQ(source.pads[0].rumbleLow, 0);
  EXPECT_DOUBLE_EQ(source.pads[0].rumbleHigh, 0.4);
  EXPECT_EQ(source.pads[0].rumbleMs, 150u);
  EXPECT_DOUBLE_EQ(inputDevices[2].rumble, 0) << "player 2's pad felt nothing";

  playerStates[1].health = -10;
  RumbleForFrame(true);
  EXPECT_DOUBLE_EQ(inputDevices[2].rumble, 1.0) << "destroyed: the strong one";
  EXPECT_DOUBLE_EQ(source.pads[1].rumbleLow, 1.0);
  EXPECT_EQ(source.pads[1].rumbleMs, 500u);

  // A plain joystick that player 2 binds shares its pulses; a boss killed shakes every pad.
  playerStates[1].shoot1D = 3;
  tenemy boss;
  boss.enemyType = 1;
  boss.hitPoints = 50;
  level.enemies.push_back(boss);
  tenemy small;
  small.hitPoints = 5;
  level.enemies.push_back(small);
  gameConfig.rumble = 50;
  RumbleForFrame(true);
  level.enemies[1].hitPoints = 0;
  RumbleForFrame(true);
  EXPECT_EQ(source.pads[0].rumbleMs, 150u) << "a small enemy killed is nothing";
  level.enemies[0].hitPoints = -3;
  RumbleForFrame(true);
  for (int d = 1; d <= 3; ++d) EXPECT_DOUBLE_EQ(inputDevices[d].rumble, 0.4) << d << ": 0.8 at half strength";
  EXPECT_EQ(source.pads[0].rumbleMs, 800u);
}

// A network match's joining machine flies ship 2 on its own first pad; ship 1 is the other
// machine's, and its hits shake nothing here.
TEST_F(RumbleTest, InAMatchOnlyThisMachinesShipRumblesOnItsOwnPads) {
  SetRumbleSeat(1, {1});
  playerStates[0].health = 250;
  RumbleForFrame(true);
  EXPECT_DOUBLE_EQ(inputDevices[1].rumble, 0) << "the other machine's ship was hit";
  EXPECT_DOUBLE_EQ(inputDevices[2].rumble, 0);
  playerStates[1].health = 250;
  RumbleForFrame(true);
  EXPECT_DOUBLE_EQ(inputDevices[1].rumble, 0.4) << "this machine's ship, on this machine's first pad";
  EXPECT_DOUBLE_EQ(inputDevices[2].rumble, 0) << "the second pad flies nothing in a match";

  // After the match every ship has its own pads again.
  SetRumbleSeat(-1, {});
  playerStates[1].health = 200;
  RumbleForFrame(true);
  EXPECT_DOUBLE_EQ(inputDevices[2].rumble, 0.4);
}

TEST_F(RumbleTest, NothingWhileNotAllowedOrSetToZeroAndAPauseStopsAPulse) {
  playerStates[0].health = 200;
  RumbleForFrame(true);
  ASSERT_DOUBLE_EQ(inputDevices[1].rumble, 0.4);
  // Paused, a replay, the window away: a pulse running stops, and a hit meanwhile is not felt,
  // then or afterwards.
  RumbleForFrame(false);
  EXPECT_DOUBLE_EQ(inputDevices[1].rumble, 0);
  EXPECT_DOUBLE_EQ(source.pads[0].rumbleHigh, 0);
  playerStates[0].health = 100;
  RumbleForFrame(false);
  RumbleForFrame(true);
  EXPECT_DOUBLE_EQ(inputDevices[1].rumble, 0);

  gameConfig.rumble = 0;
  playerStates[0].health = 50;
  RumbleForFrame(true);
  EXPECT_DOUBLE_EQ(inputDevices[1].rumble, 0) << "0 is off";

  // A new level starts from its own health and bosses, whatever the last one ended with.
  gameConfig.rumble = 100;
  playerStates[0].health = 300;
  RumbleForFrame(true);
  ++levelLoadCount;
  playerStates[0].health = 20;
  RumbleForFrame(true);
  EXPECT_DOUBLE_EQ(inputDevices[1].rumble, 0);
}

}  // namespace
