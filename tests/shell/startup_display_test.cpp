// The game binary without any desktop: SDL would fall back to a driver nobody sees; the game
// stops at the display step instead, says why and leaves the configuration as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"
#include "support/sim_runner.h"

namespace fs = std::filesystem;

TEST(StartupDisplay, GameWithoutADesktopSaysSoAndEnds) {
  const std::string folder = MakeTempFolder("nodesktop");
  CopyGameFolder(folder);
  fs::copy_file(SKORVANE_GAME, folder + "skorvane");
  const std::string configBefore = ReadFile(folder + "config.ini");
  ASSERT_FALSE(configBefore.empty());

  ChildProcess game;
  ASSERT_TRUE(game.Start(
      {folder + "skorvane"},
      EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {"SDL_AUDIODRIVER=dummy"})));
  // A few seconds are plenty; the deadline only keeps a game that runs on unseen from hanging
  // the suite.
  ASSERT_TRUE(game.Wait(60)) << "the game keeps running without a display";
  EXPECT_NE(game.ExitCode(), 0);
  const std::string err = game.StderrText();
  EXPECT_NE(err.find("Keine Anzeige gefunden"), std::string::npos) << err;
  EXPECT_NE(err.find("(DISPLAY nicht gesetzt"), std::string::npos) << err;
  EXPECT_NE(err.find("WAYLAND_DISPLAY nicht gesetzt"), std::string::npos) << err;

  const std::string log = ReadFile(folder + "skorvane.log");
  const size_t message = log.find("Keine Anzeige gefunden");
  ASSERT_NE(message, std::string::npos) << log;
  EXPECT_LT(log.find("Initialisiere DirectX..."), message) << "stopped at the display step";
  EXPECT_NE(log.find("Skorvane wird beendet...", message), std::string::npos) << log;
  EXPECT_EQ(log.find("Lade Texturen..."), std::string::npos) << log;
  EXPECT_EQ(ReadFile(folder + "config.ini"), configBefore);
  EXPECT_FALSE(fs::exists(folder + "Game.sav"));
  EXPECT_FALSE(fs::exists(folder + "scores.ini"));
  fs::remove_all(folder);
}
