/*
 * Checks which lost pads stop the game and what the player is told. A table drives
 * PauseForLostPads through shared globals: the bindings, lastPlayer, GameSpeed and
 * inputDevicesLost go in, GameSpeed and messageLines come out. The globals outlive a test, so the
 * fixture resets them before and clears them after.
 */
#include "gameplay/padloss.h"

#include <gtest/gtest.h>

#include "base/timer.h"
#include "gameplay/hud.h"
#include "input/input.h"
#include "world/players.h"

namespace {

class PadLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSpeed = 30;
    messageLines.clear();
    messageQueue.clear();
    lastPlayer = 0;
    playerStates[0] = tplayer{};
    playerStates[1] = tplayer{};
    // Player 1 fires with pad 2, player 2 steers with pad 3.
    playerStates[0].shoot1K = 3, playerStates[0].shoot1D = 2;
    playerStates[1].leftK = 128, playerStates[1].leftD = 3;
  }
  void TearDown() override {
    inputDevicesLost.clear();
    messageLines.clear();
    GameSpeed = 30;
  }
};

TEST_F(PadLossTest, OnlyAPadBoundByAnActivePlayerPauses) {
  // lastPlayer is an index, so 0 means one player and pad 3, bound only by the second, is ignored.
  // Messages follow the order of the lost list.
  const struct {
    const char* name;
    int32_t players;
    std::vector<int32_t> lost;
    double speedBefore;
    double speedAfter;
    std::vector<std::string> lines;
  } cases[] = {
      {"nothing lost", 0, {}, 30, 30, {}},
      {"unbound pad", 0, {1}, 30, 30, {}},
      {"pad of an absent second player", 0, {3}, 30, 30, {}},
      {"bound pad", 0, {2}, 30, 0, {"Joystick 2 getrennt - Pause", ""}},
      {"second player's pad", 1, {3}, 30, 0, {"Joystick 3 getrennt - Pause", ""}},
      {"two at once", 1, {3, 2}, 30, 0, {"Joystick 3 getrennt - Pause", "Joystick 2 getrennt - Pause", ""}},
      {"already paused stays paused", 0, {2}, 0, 0, {"Joystick 2 getrennt - Pause", ""}},
  };
  for (const auto& c : cases) {
    // gtest calls SetUp once per test, not per row, so without this messages would pile up across
    // rows.
    SetUp();
    lastPlayer = c.players;
    GameSpeed = c.speedBefore;
    inputDevicesLost = c.lost;
    PauseForLostPads();
    EXPECT_EQ(GameSpeed, c.speedAfter) << c.name;
    EXPECT_EQ(messageLines, c.lines) << c.name;
  }
}

}  // namespace
