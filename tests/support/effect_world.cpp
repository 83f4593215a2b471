/*
 * Builds a small, repeatable world for effect tests by filling the program's global state with
 * known values: textures, options, level, effect lists and one player. Keys come from a set the
 * test fills and sprites go into a list it can count, through two hooks that are put back
 * afterwards. A test adds an enemy type first, since placing an enemy takes the index that
 * returns.
 */
#include "support/effect_world.h"

#include <filesystem>
#include <fstream>

#include "effects/particles.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "base/config.h"
#include "shell/frameloop.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "support/sim_runner.h"

// Static because HeldQuery is a plain function with no fixture at hand. It outlives each test, so
// SetUp and TearDown both clear it.
std::set<int> EffectWorld::held;

namespace {

bool HeldQuery(int32_t device, int32_t code) {
  return device == 0 && EffectWorld::held.count(code) != 0;
}

// 42 light pairs, then one engine point per bank frame (21 points).
void WriteLightFile(const std::string& path, int width) {
  // The file comes to 84 + 42 = 126 bytes. Width 51 gives an engine x of 25, width 111 gives 55.
  std::string bytes;
  for (int i = 0; i < 42; ++i) {
    bytes.push_back(static_cast<char>(i));
    bytes.push_back(static_cast<char>(100 + i));
  }
  for (int f = 0; f < 21; ++f) {
    bytes.push_back(static_cast<char>(width / 2));
    bytes.push_back(static_cast<char>(60));
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

void EffectWorld::SetUp() {
  textureTable.assign(60, texture{});
  FixedTextureBase = 0;
  const std::pair<int, int> frames[] = {{10, 21}, {12, 18}, {15, 3},  {16, 3},  {19, 20},
                                        {20, 20}, {21, 20}, {45, 21}, {47, 20}, {49, 6}};
  // Must run before the loop below, or it would set the listed banks back to one frame.
  for (texture& t : textureTable) t.frameCount = 1;
  for (const auto& [k, n] : frames) textureTable[static_cast<size_t>(k)].frameCount = n;

  gameConfig = tgameconfig{};
  gameConfig.glows = gameConfig.sparks = gameConfig.swaves = 1;
  gameConfig.PartDens = 1;
  // The effects as they always were: the calmer flashes have tests of their own.
  gameConfig.calmFlashes = 0;
  level = tlevel{};
  level.levelPos = 0;
  level.scrollSpeed = 0;
  CreateEffectLists();
  FrameTime = 1.0;
  tickFlag = false;
  // A fixed seed makes the random effects the same whichever tests ran before.
  SeedRandom(1);

  folder = MakeTempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(folder + "/Data");
  WriteLightFile(folder + "/Data/lights0.row", 51);
  WriteLightFile(folder + "/Data/lights1.row", 111);
  dataFolder = folder + "/";
  InitPlayers();
  std::string error;
  // A failure here ends SetUp and skips the test body, but TearDown still runs.
  ASSERT_TRUE(LoadShipTypes(error)) << error;
  lastPlayer = 0;
  ResetPlayersForLevel();
  held.clear();
  playerInput = HeldQuery;
  tplayer& p = playerStates[0];
  p.leftK = testkeys::left, p.rightK = testkeys::right, p.upK = testkeys::up, p.downK = testkeys::down;
  p.shoot1K = testkeys::fire, p.shoot2K = testkeys::rocket, p.changeK = testkeys::change;
  drawSpriteHook = [this](const DrawSpriteCall& c) { draws.push_back(c); };
}

// The draw hook holds a pointer to this fixture, so it must be gone before the fixture is.
void EffectWorld::TearDown() {
  drawSpriteHook = nullptr;
  playerInput = InputDown;
  held.clear();
}

// The single collision rectangle covers the full width and height. Returns the index to pass to
// AddVisibleEnemy.
int EffectWorld::AddEnemyType(int width, int height, int inv, int boss) {
  tenemytype t;
  t.width = width;
  t.height = height;
  t.inv = static_cast<uint8_t>(inv);
  t.boss = static_cast<uint8_t>(boss);
  t.str = 100;
  t.colRects = {tcolrect{0, width, 0, height}};
  level.enemyTypes.push_back(t);
  return static_cast<int>(level.enemyTypes.size()) - 1;
}

int EffectWorld::AddVisibleEnemy(int type, double x, double screenY, double hitPoints) {
  tenemy e;
  e.enemyType = type;
  e.x = x;
  // Level y runs against screen y: with levelPos 100, screen y 200 becomes 668. A later scroll
  // moves the enemy on the screen.
  e.y = 768 - screenY + level.levelPos;
  e.hitPoints = hitPoints;
  level.enemies.push_back(e);
  level.visibleEnemies.push_back(static_cast<int32_t>(level.enemies.size()) - 1);
  // An index into visibleEnemies, not into enemies.
  return static_cast<int>(level.visibleEnemies.size()) - 1;
}

int EffectWorld::DrawsOf(int fixedTexture) const {
  int n = 0;
  for (const DrawSpriteCall& c : draws) n += c.textureIndex == FixedTexture(fixedTexture);
  return n;
}
