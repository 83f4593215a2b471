// The include lines of src/ keep to the floors of the README's table.
#include "support/floors.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/sim_runner.h"

namespace {
const std::string kSource = SKORVANE_SOURCE_DIR;

std::string Report(const std::vector<tfloorbreach>& breaches) {
  std::string out;
  for (const tfloorbreach& b : breaches) out += b.text + "\n";
  return out;
}
}  // namespace

TEST(Floors, TableListsEveryFolderOfSrcTopToBottom) {
  const tfloors floors = ReadFloors(kSource + "/README.md");
  ASSERT_FALSE(floors.empty()) << "README.md has no floors: line";
  EXPECT_EQ(floors.at("sim"), 0);
  EXPECT_LT(floors.at("shell"), floors.at("frontend"));
  EXPECT_LT(floors.at("effects"), floors.at("world"));
  EXPECT_EQ(floors.at("graphics"), floors.at("audio"));
  EXPECT_EQ(floors.at("audio"), floors.at("input"));
  EXPECT_LT(floors.at("base"), floors.at("platform"));
  for (const auto& entry : std::filesystem::directory_iterator(kSource + "/src")) {
    if (entry.is_directory()) {
      EXPECT_TRUE(floors.count(entry.path().filename().string())) << entry.path() << " is on no floor";
    }
  }
}

TEST(Floors, NoIncludeOfSrcRunsUpAFloor) {
  const tfloors floors = ReadFloors(kSource + "/README.md");
  ASSERT_FALSE(floors.empty());
  const std::vector<tfloorbreach> breaches = FindFloorBreaches(kSource + "/src", floors);
  EXPECT_TRUE(breaches.empty()) << Report(breaches);
}

// NOTE: the pairs below include each other and are still to be untangled; the list may only
// shrink. A new circle, or one of these gone without its line removed, fails the test.
TEST(Floors, NoCircleAmongTheUnitsOfOneFloor) {
  const std::vector<std::vector<std::string>> untangledLater = {
      {"effects/particles", "effects/shockwaves"},
      {"frontend/keys", "frontend/menunav"},
      {"graphics/display", "graphics/textures"},
      {"shell/frameloop", "shell/startup"},
  };
  const tfloors floors = ReadFloors(kSource + "/README.md");
  ASSERT_FALSE(floors.empty());
  std::vector<std::vector<std::string>> found;
  std::string report;
  for (const tunitcircle& c : FindUnitCircles(kSource + "/src", floors)) {
    found.push_back(c.units);
    report += c.text + "\n";
  }
  EXPECT_EQ(found, untangledLater) << report;
}

// The circle check on a small tree: a unit's own header, includes down a floor and a chain that
// does not close are no circle; the level files reaching back into the game tick close one.
TEST(Floors, FixtureWithACircleOnOneFloorIsNamedWithItsIncludes) {
  const tfloors floors = ReadFloors(kSource + "/README.md");
  const std::string dir = MakeTempFolder("circles");
  WriteFile(dir + "gameplay/game.h", "#pragma once\n");
  WriteFile(dir + "gameplay/game.cpp",
            "#include \"gameplay/game.h\"\n#include \"gameplay/levelrun.h\"\n#include \"world/level.h\"\n");
  WriteFile(dir + "gameplay/levelrun.h", "#pragma once\n#include \"world/level.h\"\n");
  WriteFile(dir + "gameplay/levelrun.cpp",
            "#include \"gameplay/levelrun.h\"\n#include \"gameplay/levelfiles.h\"\n");
  WriteFile(dir + "gameplay/levelfiles.h", "#pragma once\n");
  WriteFile(dir + "gameplay/levelfiles.cpp",
            "#include \"gameplay/levelfiles.h\"\n#include \"gameplay/levelwatch.h\"\n");
  WriteFile(dir + "gameplay/levelwatch.h", "#pragma once\n");
  WriteFile(dir + "world/level.h", "#pragma once\n");
  WriteFile(dir + "world/level.cpp", "#include \"world/level.h\"\n");
  std::vector<tunitcircle> circles = FindUnitCircles(dir, floors);
  EXPECT_TRUE(circles.empty()) << circles[0].text;

  // The fault: the level files include the game tick for its watch.
  WriteFile(dir + "gameplay/levelfiles.cpp",
            "#include \"gameplay/levelfiles.h\"\n#include \"gameplay/game.h\"\n");
  circles = FindUnitCircles(dir, floors);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].units,
            (std::vector<std::string>{"gameplay/game", "gameplay/levelrun", "gameplay/levelfiles"}));
  EXPECT_NE(circles[0].text.find("gameplay/levelfiles.cpp:2"), std::string::npos) << circles[0].text;
  EXPECT_NE(circles[0].text.find("gameplay/game.cpp:2"), std::string::npos) << circles[0].text;

  // Two folders of one floor count as one floor; a header including a header closes one too.
  WriteFile(dir + "graphics/display.h", "#pragma once\n#include \"audio/audio.h\"\n");
  WriteFile(dir + "audio/audio.cpp", "#include \"graphics/display.h\"\n");
  circles = FindUnitCircles(dir, floors);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].units, (std::vector<std::string>{"audio/audio", "graphics/display"}));
  EXPECT_EQ(circles[1].units.front(), "gameplay/game");

  // A circle through two floors is a breach upwards, not a circle of one floor.
  WriteFile(dir + "world/level.cpp", "#include \"world/level.h\"\n#include \"gameplay/game.h\"\n");
  EXPECT_EQ(FindUnitCircles(dir, floors).size(), 2u);
  EXPECT_EQ(FindFloorBreaches(dir, floors).size(), 1u);
  std::filesystem::remove_all(dir);
}

// The check itself, on a small tree with the README's own table.
TEST(Floors, FixtureWithAnUpwardIncludeIsNamedByItsPair) {
  const tfloors floors = ReadFloors(kSource + "/README.md");
  const std::string dir = MakeTempFolder("floors");
  WriteFile(dir + "main.cpp", "#include \"sim/harness.h\"\n");
  WriteFile(dir + "gameplay/levelrun.h", "#pragma once\n#include \"world/level.h\"\n");
  WriteFile(dir + "gameplay/hud.cpp",
            "#include \"gameplay/levelrun.h\"\n#include <vector>\n#include \"stb_image.h\"\n");
  WriteFile(dir + "world/level.h", "#pragma once\n#include \"base/numeric.h\"\n");
  WriteFile(dir + "graphics/display.cpp", "#include \"audio/audio.h\"\n#include \"input/input.h\"\n");
  EXPECT_TRUE(FindFloorBreaches(dir, floors).empty()) << Report(FindFloorBreaches(dir, floors));

  // The fault: an effect reaching up into the level run for the enemies.
  WriteFile(dir + "effects/shots.cpp",
            "#include \"effects/shots.h\"\n\n  #  include \"gameplay/levelrun.h\"\n");
  std::vector<tfloorbreach> breaches = FindFloorBreaches(dir, floors);
  ASSERT_EQ(breaches.size(), 1u) << Report(breaches);
  EXPECT_EQ(breaches[0].file, "effects/shots.cpp");
  EXPECT_EQ(breaches[0].line, 3);
  EXPECT_EQ(breaches[0].included, "gameplay/levelrun.h");
  EXPECT_NE(breaches[0].text.find("effects/"), std::string::npos);
  EXPECT_NE(breaches[0].text.find("gameplay/"), std::string::npos);

  // A folder the table does not know is a finding too, not a free pass.
  WriteFile(dir + "misc/helpers.h", "#include \"sim/harness.h\"\n");
  breaches = FindFloorBreaches(dir, floors);
  ASSERT_EQ(breaches.size(), 2u) << Report(breaches);
  EXPECT_EQ(breaches[0].file, "effects/shots.cpp");
  EXPECT_EQ(breaches[1].file, "misc/helpers.h");
  EXPECT_TRUE(breaches[1].included.empty());
  std::filesystem::remove_all(dir);
}

// The JSON library is the harness's: no unit of the game includes it.
TEST(Floors, JsonLibraryStaysInTheHarness) {
  std::vector<std::string> users;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource + "/src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = std::filesystem::relative(entry.path(), kSource + "/src").generic_string();
    if (ReadFile(entry.path().string()).find("<nlohmann/") == std::string::npos) continue;
    users.push_back(file);
    EXPECT_EQ(file.rfind("sim/", 0), 0u) << file << " includes the JSON library";
  }
  EXPECT_FALSE(users.empty()) << "the harness writes its JSON through the library";
}
