// A pad that comes and goes while the game runs, played through the harness from the menu into a
// level and out to the configuration file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "base/ini.h"
#include "support/sim_runner.h"

namespace {

class HotplugSim : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/levels.txt"))
      GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
    dir = MakeTempFolder("hotplug");
    CopyGameFolder(dir);
    // Run before: a key skips the intro.
    IniFile ini;
    ini.Load(dir + "config.ini");
    ini.WriteInteger("Gen", "Run", 1);
    ASSERT_TRUE(ini.Save(dir + "config.ini"));
  }

  std::map<int, Json> Run(const std::string& script, int frames, const std::vector<int>& at) {
    WriteFile(dir + "run.script", script);
    std::vector<std::string> args = {"--program-folder",     dir,        "--null-device",   "--frames",
                                     std::to_string(frames), "--script", dir + "run.script"};
    for (int f : at)
      args.insert(args.end(), {"--state", std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json"});
    SimResult r = RunSim(args);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::map<int, Json> out;
    for (int f : at) out[f] = ReadState(dir + "s" + std::to_string(f) + ".json");
    return out;
  }

  static bool ShowsLine(const Json& s, const std::string& text) {
    for (const Json& line : s["messageLines"].arr)
      if (line.str == text) return true;
    return false;
  }

  std::string dir;
};

TEST_F(HotplugSim, BoundPadUnpluggedPausesAndPluggedBackFliesOn) {
  const std::string script =
      "1 char 32\n"
      "5 joy 1 attach\n"
      // Controls, then player 1's "Hoch" row waits for an input: button 3 of the new pad.
      "8 mouse 100 250\n8 button left down\n9 button left up\n"
      "12 mouse 870 95\n12 button left down\n13 button left up\n"
      "15 joy 1 button 3 down\n16 joy 1 button 3 up\n"
      "18 mouse 900 720\n18 button left down\n19 button left up\n"
      // "Neues Spiel", and a key ends the briefing.
      "22 mouse 100 50\n22 button left down\n23 button left up\n"
      "26 char 13\n"
      "40 joy 1 button 3 down\n"
      // A second pad, bound to nothing, comes and goes.
      "50 joy 2 attach 00112233445566778899aabbccddeeff\n"
      "54 joy 2 detach\n"
      "60 joy 1 detach\n"
      "70 joy 1 attach\n"
      "80 pause\n";
  std::map<int, Json> st = Run(script, 100, {4, 5, 17, 27, 39, 48, 50, 56, 59, 61, 62, 70, 79, 81, 95});
  ASSERT_FALSE(HasFailure());

  EXPECT_EQ(st[4]["inputDevices"].i(), 1);
  EXPECT_TRUE(st[4]["joysticks"].arr.empty());
  ASSERT_EQ(st[5]["joysticks"].size(), 1u);
  EXPECT_EQ(st[5]["joysticks"][0]["device"].i(), 1);
  EXPECT_TRUE(st[5]["joysticks"][0]["connected"].b);
  const std::string guid = st[5]["joysticks"][0]["guid"].str;
  EXPECT_EQ(guid.size(), 32u);
  EXPECT_EQ(st[5]["joysticks"][0]["name"].str, "Scripted joystick 1");

  EXPECT_EQ(st[17]["keyRows"][0]["code"].i(), 3);
  EXPECT_EQ(st[17]["keyRows"][0]["device"].i(), 1);
  EXPECT_FALSE(st[27]["menuActive"].b) << "the level runs";

  // Held from frame 40: the ship climbs.
  const double y39 = st[39]["players"][0]["posY"].d();
  EXPECT_LT(st[48]["players"][0]["posY"].d(), y39 - 10);

  ASSERT_EQ(st[50]["joysticks"].size(), 2u);
  EXPECT_EQ(st[50]["joysticks"][1]["guid"].str, "00112233445566778899aabbccddeeff");
  EXPECT_FALSE(st[56]["joysticks"][1]["connected"].b);
  EXPECT_EQ(st[56]["GameSpeed"].d(), 30) << "an unbound pad going changes nothing";
  EXPECT_LT(st[59]["players"][0]["posY"].d(), st[48]["players"][0]["posY"].d());

  // The bound pad goes: paused, and the HUD says why.
  EXPECT_EQ(st[61]["GameSpeed"].d(), 0);
  EXPECT_FALSE(st[61]["joysticks"][0]["connected"].b);
  EXPECT_TRUE(ShowsLine(st[61], "Joystick 1 getrennt - Pause"));
  EXPECT_EQ(st[62]["FrameTime"].d(), 0);
  EXPECT_EQ(st[70]["players"][0]["posY"].d(), st[62]["players"][0]["posY"].d());
  EXPECT_EQ(st[70]["levelPos"].d(), st[62]["levelPos"].d());

  // Plugged back: device 1 again, still paused until the Pause key.
  ASSERT_EQ(st[70]["joysticks"].size(), 2u);
  EXPECT_TRUE(st[70]["joysticks"][0]["connected"].b);
  EXPECT_EQ(st[70]["joysticks"][0]["device"].i(), 1);
  EXPECT_EQ(st[70]["joysticks"][0]["guid"].str, guid);
  EXPECT_EQ(st[79]["GameSpeed"].d(), 0);
  EXPECT_TRUE(ShowsLine(st[79], "Joystick 1 getrennt - Pause"));
  EXPECT_EQ(st[81]["GameSpeed"].d(), 30);
  EXPECT_LT(st[95]["players"][0]["posY"].d(), st[81]["players"][0]["posY"].d() - 10) << "flies on the pad";
  EXPECT_GT(st[95]["players"][0]["health"].d(), 0);

  IniFile ini;
  ini.Load(dir + "config.ini");
  EXPECT_EQ(ini.ReadInteger("players", "0upK", -1), 3);
  EXPECT_EQ(ini.ReadInteger("players", "0upD", -1), 1);

  const std::string log = ReadFile(dir + "skorvane.log");
  for (const char* line :
       {"\r\nJoystick gefunden: Scripted joystick 1 (Geraet 1)\r\nThe operation completed successfully.\r\n",
        "\r\nJoystick gefunden: Scripted joystick 2 (Geraet 2)\r\n",
        "\r\nJoystick getrennt: Scripted joystick 2 (Geraet 2)\r\n",
        "\r\nJoystick getrennt: Scripted joystick 1 (Geraet 1)\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// A pad that was there at the start-up and goes while a level runs, but is bound to nothing; the
// script's own checks on its new events.
TEST_F(HotplugSim, ScriptEventsAndUnboundPads) {
  std::map<int, Json> st =
      Run("1 char 32\n3 joy 2 detach\n4 joy 2 attach\n6 joy 3 detach\n", 8, {2, 3, 4, 6});
  ASSERT_FALSE(HasFailure());
  // Pads up to the highest named are there from the start-up; pad 2's first plug event is a
  // detach, so it is one of them, and so is pad 3.
  ASSERT_EQ(st[2]["joysticks"].size(), 3u);
  EXPECT_EQ(st[2]["joysticks"][1]["name"].str, "Scripted joystick 2");
  EXPECT_FALSE(st[3]["joysticks"][1]["connected"].b);
  EXPECT_TRUE(st[4]["joysticks"][1]["connected"].b);
  EXPECT_EQ(st[4]["joysticks"].size(), 3u);
  EXPECT_FALSE(st[6]["joysticks"][2]["connected"].b);
  EXPECT_TRUE(st[6]["joysticks"][0]["connected"].b);

  for (const char* bad : {"1 joy 1 attach 0011\n", "1 joy 1 attach 00112233445566778899aabbccddeefg\n",
                          "1 joy 1 detach now\n", "1 joy 17 attach\n", "1 joy 1 plug\n"}) {
    WriteFile(dir + "bad.script", bad);
    SimResult r = RunSim({"--program-folder", dir, "--null-device", "--script", dir + "bad.script"});
    EXPECT_EQ(r.exitCode, 2) << bad;
  }
}

}  // namespace
