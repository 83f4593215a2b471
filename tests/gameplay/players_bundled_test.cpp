// The bundled program folder: with its config.ini's key bindings a ship flies and fires in the
// first level.
#include <gtest/gtest.h>

#include "support/sim_runner.h"

TEST(PlayersBundled, ShipFliesAndFiresWithTheBundledBindings) {
  const std::string dir = MakeTempFolder("players_bundled");
  CopyGameFolder(dir);
  // Up and the first fire key of player 0 as config.ini binds them (cursor up, right Ctrl).
  WriteFile(dir + "fly.script", "1 key 200 down\n1 key 157 down\n6 key 200 up\n");
  const SimResult r =
      RunSim({"--program-folder", dir, "--null-device", "--level", "0", "--frames", "6", "--script",
              dir + "fly.script", "--state", "1:" + dir + "s1.json", "--state", "6:" + dir + "s6.json"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const Json s1 = ReadState(dir + "s1.json");
  const Json s6 = ReadState(dir + "s6.json");
  EXPECT_DOUBLE_EQ(s1["players"][0]["posY"].d(), 580);
  EXPECT_DOUBLE_EQ(s6["players"][0]["posY"].d(), 500);  // the up key is let go before frame 6
  int playerShots = 0;
  for (const Json& s : s1["shots"].arr) playerShots += s["owner"].i() == 0;
  EXPECT_EQ(playerShots, 4);
}
