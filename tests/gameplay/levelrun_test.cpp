/*
 * Runs small generated levels through the simulation harness and compares the saved frame states
 * with values worked out here, covering movement, visibility, dying, guns, bosses, rewards and
 * level changes within a frame. A test first writes its enemy files, level file and catalogue
 * through LevelFixture; fx.Run then plays a level and returns the requested frames as Json, keyed
 * by frame number. Many levels use speed 0, which keeps the level position at -768 and makes an
 * enemy's screen y simply -y. The hit test alone works on the global level object directly, and
 * clears it afterwards.
 */
#include "gameplay/levelrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/ini.h"
#include "effects/geometry.h"
#include "gameplay/players.h"
#include "support/level_fixture.h"

namespace {

// Player 0's ship after the level start (both ships stand still without input).
constexpr double kShipX = 230, kShipY = 600;

// One enemy of the pattern test. Its lines go into the enemy file and are also read back for the
// reference calculation, so both sides start from the same text.
struct Mover {
  std::string name;
  std::vector<std::string> move;  // [Move] lines
  double x, y;                    // level file position
  int frames;                     // frames compared
};

// One frame of the movement formulas, as the enemy pass applies them to a live enemy on screen.
void Step(int patt, double moveX, double moveY, double mx1, double my1, double height, double levelPos,
          double scroll, double startX, double startY, double& x, double& y) {
  // The horizontal value doubles as divisor in the sine and homing patterns, so 0 is replaced by
  // 1. Pattern 0 adds moveX itself, where 0 is fine.
  double div = moveX == 0 ? 1 : moveX;
  switch (patt) {
    case 0:
      // Level y grows upwards and screen y downwards, so subtracting moveY moves the enemy down
      // the screen.
      x += moveX;
      y -= moveY;
      break;
    case 1:
      // x is computed afresh from the start position and isn't added up. It must come before the
      // change of y, because its phase uses the old y.
      x = startX - std::sin((y - levelPos) / div) * moveY;
      y -= my1;
      break;
    case 2:
      x = startX - std::sin((y + levelPos) / div) * moveY;
      // The left side is the screen y of the top edge. Above mx1 the enemy sinks by my1 a frame;
      // after that it gains just the scroll, which cancels the level's own movement and leaves it
      // at a fixed screen height.
      if (768 - y + levelPos - height / 2 < mx1)
        y = y + scroll - my1;
      else
        y += scroll;
      break;
    case 3:
      // The reverse order of pattern 1: x moves first, and the wave in y already uses the new x.
      x -= mx1;
      y = startY - std::sin((x - levelPos) / div) * moveY;
      break;
    case 4: {
      // A step is the distance divided by div plus a constant part towards the ship. From x = 1000
      // with div 20 and moveY 0.5 that is (230 - 1000) / 20 - 0.5 = -39, so x becomes 961.
      x += x < kShipX ? (kShipX - x) / div + moveY : (kShipX - x) / div - moveY;
      // The ship's height is a screen value, so the enemy's y is converted first. The step is then
      // subtracted, since a larger screen y means a smaller level y.
      double s = 768 - y + levelPos;
      y -= s < kShipY ? (kShipY - s) / div + moveY : (kShipY - s) / div - moveY;
      break;
    }
    default:
      break;
  }
}

// Reads a value through the ini parser from the mover's own lines, with def for a key that is
// absent, such as My1 in the straight pattern.
double Num(const std::vector<std::string>& lines, const std::string& key, double def) {
  IniFile ini;
  std::vector<std::string> all = {"[Move]"};
  all.insert(all.end(), lines.begin(), lines.end());
  ini.LoadFromText(Ini(all));
  return ini.ReadFloat("Move", key, def);
}

}  // namespace

TEST(LevelRun, MovementPatternsFollowTheirFormulasFrameByFrame) {
  // Start heights are negative because screen y is -y at the beginning: -100 is 100 below the top
  // edge. The holding enemy starts at 30, so at screen y -30, and comes into view when scrolling
  // has brought it past -15, in frame 9.
  const std::vector<Mover> movers = {
      {"straight", {"Patt=0", "Mx=1.5", "My=0.5"}, 600, -100, 100},
      {"weave", {"Patt=1", "Mx=40", "My=30", "My1=1"}, 700, -200, 100},
      {"hold", {"Patt=2", "Mx=40", "My=20", "Mx1=100", "My1=2"}, 800, 30, 100},
      {"sideways", {"Patt=3", "Mx=50", "My=25", "Mx1=2"}, 900, -300, 100},
      {"still", {"Patt=7", "Mx=5", "My=5"}, 500, -400, 100},
      {"no wavelength", {"Patt=1", "Mx=0", "My=10", "My1=1"}, 650, -150, 100},
      {"homing", {"Patt=4", "Mx=20", "My=0.5"}, 1000, -100, 30},
  };
  LevelFixture fx("patterns");
  const double scroll = 2;
  std::vector<std::string> level = {"[General]", "Speed=2", "Length=100000", "[EnemyCFG]"};
  std::vector<std::string> schedule = {"[Enemies]"};
  for (size_t i = 0; i < movers.size(); ++i) {
    std::string n = std::to_string(i);
    std::vector<std::string> enm = {"[Gen]", "Width=30", "Height=30", "AnimRate=0", "[Move]"};
    enm.insert(enm.end(), movers[i].move.begin(), movers[i].move.end());
    fx.EnemyFile("m" + n + ".enm", Ini(enm));
    // Type number, schedule number and index in movers are the same, so enemies[i] in a state
    // belongs to movers[i].
    level.push_back(n + "=m" + n + ".enm");
    schedule.push_back(n + "t=" + n);
    schedule.push_back(n + "x=" + std::to_string(movers[i].x));
    schedule.push_back(n + "y=" + std::to_string(movers[i].y));
  }
  level.insert(level.end(), schedule.begin(), schedule.end());
  fx.LevelFile("patterns.lvl", Ini(level));
  fx.Catalogue({"patterns.lvl"});
  std::vector<int> frames;
  // Frames 1 to 10 are taken singly, then steps of seven: 17, 24 and so on up to 94. The next
  // would be 101, so frame 100 is added by hand for the final checks.
  for (int f = 1; f <= 100; f += (f < 10 ? 1 : 7)) frames.push_back(f);
  frames.push_back(100);
  std::map<int, Json> states = fx.Run(0, frames);
  ASSERT_FALSE(states.empty());

  for (size_t i = 0; i < movers.size(); ++i) {
    const Mover& m = movers[i];
    double moveX = Num(m.move, "Mx", 0), moveY = Num(m.move, "My", 0);
    double mx1 = Num(m.move, "Mx1", 0), my1 = Num(m.move, "My1", 0);
    int patt = static_cast<int>(Num(m.move, "Patt", 0));
    double x = m.x, y = m.y;
    // nearbyint sends halves to the even neighbour under the default rounding mode, as the level
    // loader's start values do.
    double startX = std::nearbyint(m.x), startY = std::nearbyint(m.y);
    int onScreenFrames = 0;
    for (int f = 1; f <= m.frames; ++f) {
      // Enemies move before the level scrolls, so frame 1 still uses -768. The state saved after
      // frame 100 already holds 100 scroll steps, which gives -568.
      double levelPos = -768 + scroll * (f - 1);
      double sy = 768 - y + levelPos;
      // Half the height of 30 is 15. An enemy outside these edges isn't moved, so the reference
      // must skip those frames too or it would run ahead.
      if (-15 < sy && sy < 783) {
        Step(patt, moveX, moveY, mx1, my1, 30, levelPos, scroll, startX, startY, x, y);
        ++onScreenFrames;
      }
      // The reference has to be stepped through each frame up to the limit, but it can be compared
      // just where a state was saved.
      if (!states.count(f)) continue;
      const Json& e = states[f]["enemies"][i];
      ASSERT_EQ(e["type"].i(), static_cast<long long>(i)) << m.name;
      EXPECT_NEAR(e["x"].d(), x, 1e-9) << m.name << " frame " << f;
      EXPECT_NEAR(e["y"].d(), y, 1e-9) << m.name << " frame " << f;
      EXPECT_EQ(e["moveX"].d(), moveX) << m.name;
    }
    // Without this, an enemy that stood off the screen throughout would match its untouched
    // reference and prove nothing.
    EXPECT_GT(onScreenFrames, m.frames / 2) << m.name << " was on screen long enough to show its pattern";
  }
  // The holding pattern ends with its top edge at screen y 100.
  const Json& hold = states[100]["enemies"][2];
  // Uses the position after 100 frames, the one saved with the state. The enemy sinks 2 a frame
  // and may pass the mark within its last step, hence the tolerance of 2.
  double holdTop = 768 - hold["y"].d() + (-768 + scroll * 100) - 15;
  EXPECT_NEAR(holdTop, 100, 2.0);
  EXPECT_EQ(states[100]["levelPos"].d(), -768 + scroll * 100);
}

TEST(LevelRun, OnScreenTestIsStrictAtBothEdges) {
  // Speed 0: the level position stays at -768, so screen y is -y. Height 30: on screen for
  // -15 < screen y < 783.
  struct Case {
    // Written as level y, so the sign is turned: 15 is screen y -15, exactly on the edge and out,
    // while 14.5 is just in. At the bottom, -782.5 is in and -783 is out.
    double y;
    bool visible;
  } cases[] = {{15, false},   {14.5, true},  {0, true},   {-782.5, true},
               {-783, false}, {-900, false}, {200, false}};
  LevelFixture fx("onscreen");
  fx.EnemyFile("still.enm", Ini({"[Gen]", "Height=30", "[Move]", "Patt=9"}));
  std::vector<std::string> level = {"[General]", "Speed=0", "[EnemyCFG]", "0=still.enm", "[Enemies]"};
  int n = 0;
  for (const Case& c : cases) {
    level.push_back(std::to_string(n) + "t=0");
    level.push_back(std::to_string(n) + "x=500");
    level.push_back(std::to_string(n) + "y=" + std::to_string(c.y));
    ++n;
  }
  fx.LevelFile("edges.lvl", Ini(level));
  fx.Catalogue({"edges.lvl"});
  std::map<int, Json> states = fx.Run(0, {1, 3});
  ASSERT_FALSE(states.empty());
  for (int f : {1, 3}) {
    // The entries are indexes into the enemy list. Nothing moves or dies here, so they equal the
    // case numbers, and frame 3 must give the same list as frame 1.
    const Json& visible = states[f]["visibleEnemies"];
    std::vector<long long> got;
    for (size_t i = 0; i < visible.size(); ++i) got.push_back(visible[i].i());
    std::vector<long long> want;
    for (size_t i = 0; i < std::size(cases); ++i)
      if (cases[i].visible) want.push_back(static_cast<long long>(i));
    EXPECT_EQ(got, want) << "frame " << f;
  }
}

TEST(LevelRun, DeathSequencesRunTheirStepsAndTiming) {
  // Str 0: dying from the first frame on screen. Speed 0 and frame time 1.
  LevelFixture fx("death");
  // This type still has a hit point and nobody shoots at it; it is the Count of 0 that removes it
  // in the first frame.
  fx.EnemyFile("zero.enm", Ini({"[Gen]", "Str=1", "[Explo]", "Count=0", "[Move]", "Patt=9"}));
  fx.EnemyFile("one.enm", Ini({"[Gen]", "Str=0", "[Explo]", "Count=1", "Delay=0", "[Move]", "Patt=9"}));
  fx.EnemyFile("three.enm", Ini({"[Gen]", "Str=0", "[Explo]", "Count=3", "Delay=10", "[Move]", "Patt=9"}));
  fx.LevelFile("death.lvl", Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=zero.enm", "1=one.enm",
                                 "2=three.enm", "[Enemies]", "0t=0", "0x=300", "0y=-300", "1t=1", "1x=500",
                                 "1y=-300", "2t=2", "2x=700", "2y=-300"}));
  fx.Catalogue({"death.lvl"});
  std::map<int, Json> s = fx.Run(0, {1, 2, 9, 10, 19, 20, 29, 30, 31});
  ASSERT_FALSE(s.empty());
  // The total stays at the number loaded, although the list has already lost an enemy.
  EXPECT_EQ(s[1]["enemyTotal"].i(), 3);

  // Frame 1: the Count 0 type is gone without ever being visible; Count 1 did its one step.
  ASSERT_EQ(s[1]["enemies"].size(), 2u);
  EXPECT_EQ(s[1]["enemies"][0]["type"].i(), 1);
  EXPECT_EQ(s[1]["enemies"][0]["deathStep"].i(), 1);
  EXPECT_EQ(s[1]["visibleEnemies"].size(), 2u);
  // Indexes count in the list after the removal, so the two survivors are 0 and 1 and not their
  // schedule numbers 1 and 2.
  EXPECT_EQ(s[1]["visibleEnemies"][0].i(), 0);
  EXPECT_EQ(s[1]["visibleEnemies"][1].i(), 1);
  // Frame 2: the Count 1 type is destroyed.
  ASSERT_EQ(s[2]["enemies"].size(), 1u);
  EXPECT_EQ(s[2]["enemies"][0]["type"].i(), 2);
  EXPECT_EQ(s[2]["visibleEnemies"].size(), 1u);
  EXPECT_EQ(s[2]["visibleEnemies"][0].i(), 0);

  // The timer gains 1 a frame. When it reaches the Delay of 10, the step rises and the timer
  // returns to 0, so frame 9 shows 9 and frame 10 shows step 1 with timer 0.
  struct Expect {
    int frame, step;
    double timer;
  } steps[] = {{2, 0, 2}, {9, 0, 9}, {10, 1, 0}, {19, 1, 9}, {20, 2, 0}, {29, 2, 9}, {30, 3, 0}};
  for (const Expect& e : steps) {
    const Json& three = s[e.frame]["enemies"][0];
    EXPECT_EQ(three["deathStep"].i(), e.step) << "frame " << e.frame;
    EXPECT_EQ(three["deathTimer"].d(), e.timer) << "frame " << e.frame;
    EXPECT_EQ(s[e.frame]["visibleEnemies"].size(), 1u) << "frame " << e.frame;
  }
  // The third step came in frame 30; the enemy leaves one frame after its last step, as the Count
  // 1 type did in frame 2.
  EXPECT_EQ(s[31]["enemies"].size(), 0u);
  EXPECT_EQ(s[31]["visibleEnemies"].size(), 0u);
}

TEST(LevelRun, GunTimersBelongToTheTypeAndAlternateTargets) {
  LevelFixture fx("guns");
  {
    IniFile cfg;
    cfg.Load(fx.dir() + "config.ini");
    // The value is the last player's index, so 1 means two ships, and the aimed gun has two
    // targets to alternate between.
    cfg.WriteInteger("Options", "playercnt", 1);
    cfg.Save(fx.dir() + "config.ini");
  }
  fx.EnemyFile("gunner.enm", Ini({"[Gen]", "Str=100", "[Shoot]", "0GFX=0", "0Del=5", "0Aim=1", "1GFX=0",
                                  "1Del=3", "1Aim=0", "[Move]", "Patt=9"}));
  fx.LevelFile("guns.lvl", Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=gunner.enm", "[Enemies]", "0t=0",
                                "0x=400", "0y=-200", "1t=0", "1x=600", "1y=-200"}));
  fx.Catalogue({"guns.lvl"});
  std::map<int, Json> s = fx.Run(0, {1, 5, 6, 10, 11, 16});
  ASSERT_FALSE(s.empty());
  // Two enemies share this type, yet the timer rises by 1 a frame and not by 2. It reaches the
  // interval of 5 in frame 5; frame 6 starts again at 1 with the other player as target, and frame
  // 11 returns to player 0.
  struct Expect {
    int frame;
    double timer;
    int target;
  } expect[] = {{1, 1, 0}, {5, 5, 0}, {6, 1, 1}, {10, 5, 1}, {11, 1, 0}, {16, 1, 1}};
  for (const Expect& e : expect) {
    const Json& gun = s[e.frame]["enemyTypes"][0]["guns"][0];
    EXPECT_EQ(gun["timer"].d(), e.timer) << "frame " << e.frame;
    EXPECT_EQ(gun["target"].i(), e.target) << "frame " << e.frame;
  }
  // Del 3: fires at timer 3, resets the frame after: 1 2 3 | 1 2 3 ...
  EXPECT_EQ(s[5]["enemyTypes"][0]["guns"][1]["timer"].d(), 2);
  EXPECT_EQ(s[6]["enemyTypes"][0]["guns"][1]["timer"].d(), 3);
}

// PointInEnemy against a hand-built level state.
TEST(LevelRun, PointInEnemyIsStrictlyInsideAHitRectangle) {
  // PointInEnemy reads the global level, so the test builds one by hand from an empty object.
  level = tlevel{};
  tenemytype T;
  T.width = 31;  // half is 15.5, rounded to 16
  T.height = 20;
  // The order is left, right, top, bottom, counted from the enemy's top left corner. With that
  // corner at 84, 58, the second rectangle covers x 104 to 115 and y 63 to 78, so 105, 64 and 114,
  // 77 are the innermost corners that hit.
  T.colRects = {{0, 10, 0, 10}, {20, 31, 5, 20}};
  level.enemyTypes.push_back(T);
  tenemytype bare = T;
  bare.colRects.clear();
  level.enemyTypes.push_back(bare);
  level.levelPos = -500;
  tenemy e;
  e.x = 100;  // left = 100 - 16 = 84
  e.y = 200;  // top = rounded(768 - 200 - 500 - 10) = 58
  e.enemyType = 0;
  level.enemies = {e, e};
  level.enemies[1].enemyType = 1;
  // The third argument of PointInEnemy selects an entry of this list. Both enemies stand at the
  // same place, so a difference between 0 and 1 can come from the rectangles alone.
  level.visibleEnemies = {0, 1};
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{85, 59, true},  {84, 59, false}, {85, 58, false}, {93, 67, true},   {94, 60, false},
               {85, 68, false}, {105, 64, true}, {114, 77, true}, {115, 70, false}, {104, 64, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(PointInEnemy(c.x, c.y, 0), c.hit) << c.x << "," << c.y;
    EXPECT_FALSE(PointInEnemy(c.x, c.y, 1)) << "no rectangles: never hit";
  }
  EXPECT_FALSE(PointInEnemy(85, 59, 2)) << "index past visibleEnemies";
  // Leaves no hand-made enemies in the global for a later test in this process.
  level = tlevel{};
}

namespace {

struct ShotInfo {
  double x, y, direction;
};

// Keeps the shots with owner -2, the enemies' mark, in list order. The tests rely on that order to
// match a shot with the enemy that fired it.
std::vector<ShotInfo> EnemyShots(const Json& state) {
  std::vector<ShotInfo> out;
  const Json& shots = state["shots"];
  for (size_t i = 0; i < shots.size(); ++i) {
    if (shots[i]["owner"].i() != -2) continue;
    out.push_back({shots[i]["x"].d(), shots[i]["y"].d(), shots[i]["direction"].d()});
  }
  return out;
}

}  // namespace

TEST(LevelRun, GunsFireFromTheTurnedMuzzleAndAimWithTheTargetPlayer) {
  LevelFixture fx("muzzle");
  {
    IniFile cfg;
    cfg.Load(fx.dir() + "config.ini");
    cfg.WriteInteger("Options", "playercnt", 1);
    cfg.Save(fx.dir() + "config.ini");
  }
  // Type 0 straight at angle 0, type 1 turned by 100 units (a quarter turn counter-clockwise),
  // type 2 aimed with its muzzle at the centre.
  fx.EnemyFile("fixed.enm", Ini({"[Gen]", "Str=100", "[Shoot]", "0GFX=21", "0PosX=10", "0PosY=0", "0Aim=0",
                                 "0Angle=5", "0Del=5", "0Speed=3", "[Move]", "Patt=9"}));
  fx.EnemyFile("turned.enm", Ini({"[Gen]", "Str=100", "SRot=100", "[Shoot]", "0GFX=21", "0PosX=10", "0PosY=0",
                                  "0Aim=0", "0Del=5", "0Speed=3", "[Move]", "Patt=9"}));
  fx.EnemyFile("aimed.enm", Ini({"[Gen]", "Str=100", "[Shoot]", "0GFX=21", "0Aim=1", "0Del=5", "0Speed=3",
                                 "[Move]", "Patt=9"}));
  fx.LevelFile("muzzle.lvl", Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=fixed.enm", "1=turned.enm",
                                  "2=aimed.enm", "[Enemies]", "0t=0", "0x=400", "0y=-200", "1t=0", "1x=500",
                                  "1y=-250", "2t=1", "2x=600", "2y=-300", "3t=2", "3x=255", "3y=-200"}));
  fx.Catalogue({"muzzle.lvl"});
  // With an interval of 5 the first volley comes in frame 5 and the second in frame 10; frame 4
  // shows that nothing leaves early.
  std::map<int, Json> s = fx.Run(0, {4, 5, 10});
  ASSERT_FALSE(s.empty());
  EXPECT_TRUE(EnemyShots(s[4]).empty()) << "nothing fires before the first interval has passed";
  std::vector<ShotInfo> volley = EnemyShots(s[5]);
  ASSERT_EQ(volley.size(), 4u);
  // Both enemies of type 0 fire in the same frame, 10 to the left of their centres.
  EXPECT_DOUBLE_EQ(volley[0].x, 390);
  // Shot heights grow downwards, from 768 - y: an enemy at y = -200 gives 968. Adding the level
  // position of -768 turns that into screen y 200.
  EXPECT_DOUBLE_EQ(volley[0].y, 968);
  EXPECT_DOUBLE_EQ(volley[0].direction, 5);
  EXPECT_DOUBLE_EQ(volley[1].x, 490);
  EXPECT_DOUBLE_EQ(volley[1].y, 1018);
  // Turned a quarter: the muzzle is 10 below the centre and the shot leaves along the turn.
  EXPECT_NEAR(volley[2].x, 600, 1e-9);
  EXPECT_NEAR(volley[2].y, 1068 + 10, 1e-9);
  EXPECT_DOUBLE_EQ(volley[2].direction, 100);
  // Aimed at player 0 straight below (x = ship x + 25) with no scrolling: straight down.
  EXPECT_DOUBLE_EQ(volley[3].x, 255);
  // 100 units are a quarter turn, so 200 is half a turn from straight up.
  EXPECT_DOUBLE_EQ(volley[3].direction, 200);
  // The next volley of the aimed gun goes to player 1.
  std::vector<ShotInfo> next = EnemyShots(s[10]);
  ASSERT_FALSE(next.empty());
  // Where the second ship stands without input. The lambda lets the constant be filled field by
  // field.
  const tplayer ship1 = [] {
    tplayer p;
    p.posX = 742;
    p.posY = 600;
    return p;
  }();
  // The aimed enemy is last in the schedule, so its new shot is the last in the list. The expected
  // angle runs from its centre at screen y 200 to a point 25 right of and 30 below the ship's
  // position.
  EXPECT_DOUBLE_EQ(next.back().direction, AngleTo(255, 968 - 768, ship1.posX + 25, ship1.posY + 30));
}

TEST(LevelRun, MuzzleOffsetsSquareAndSumIn32BitIntegers) {
  // One gun per type on an enemy at angle 0. Past about 46340 the 32-bit sum of the squares wraps:
  // 70000 squared leaves 605032704, so the muzzle is only about 24597 from the centre; 50000
  // squared wraps negative, which has no root, and that muzzle stays at the centre.
  struct Case {
    // The offsets lie on both sides of the limit. 46341 is the first whole number whose square,
    // 2147488281, no longer fits in a signed 32-bit integer, so even that offset ends at the
    // centre.
    int posX, posY;
    int32_t squares;  // the wrapped sum; 0 or less: at the centre
  } cases[] = {{10, 0, 100},
               {0, 70000, 605032704},
               {70000, 0, 605032704},
               {0, 50000, -1794967296},
               {-46341, 0, -2147479015},
               {-3, 4, 25}};
  LevelFixture fx("muzzle32");
  std::vector<std::string> enemyCfg = {"[General]", "Speed=0", "[EnemyCFG]"}, schedule = {"[Enemies]"};
  // Gun timers belong to the type, and with one type for each case the guns fire together in frame
  // 5, in schedule order. Enemies stand 100 apart and the shots have speed 0, so a shot's position
  // is its muzzle.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i);
    fx.EnemyFile(
        "m" + n + ".enm",
        Ini({"[Gen]", "Str=100", "[Shoot]", "0GFX=21", "0PosX=" + std::to_string(cases[i].posX),
             "0PosY=" + std::to_string(cases[i].posY), "0Aim=0", "0Del=5", "0Speed=0", "[Move]", "Patt=9"}));
    enemyCfg.push_back(n + "=m" + n + ".enm");
    for (const std::string& l : {n + "t=" + n, n + "x=" + std::to_string(100 + 100 * i), n + "y=-200"})
      schedule.push_back(l);
  }
  enemyCfg.insert(enemyCfg.end(), schedule.begin(), schedule.end());
  fx.LevelFile("muzzle.lvl", Ini(enemyCfg));
  fx.Catalogue({"muzzle.lvl"});
  std::map<int, Json> s = fx.Run(0, {5});
  ASSERT_FALSE(s.empty());
  std::vector<ShotInfo> volley = EnemyShots(s[5]);
  ASSERT_EQ(volley.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::to_string(c.posX) + ", " + std::to_string(c.posY));
    double ox = 0, oy = 0;
    // A wrapped sum of 0 or less has no usable root, so the expected offset stays at zero.
    if (c.squares > 0) {
      const double d = std::sqrt(static_cast<double>(c.squares));
      // After a wrap the root can be shorter than the offset: 70000 / 24597 is about 2.8, outside
      // the domain of acos. The clamp makes it 1, so the angle is 0 and not NaN.
      const double a = std::acos(std::clamp(c.posX / d, -1.0, 1.0)) * 180 / 3.14159265358979323846;
      // acos covers half a circle, so the sign of posY picks the other half. The offset -3, 4 has
      // length 5 and gives about 126.9 degrees, then 306.9, which puts the muzzle 3 to the right
      // and 4 below the centre: posX is mirrored, posY is not.
      const double w = c.posY > 0 ? a + 180 : 180 - a;
      ox = CosDeg(w) * d;
      oy = -SinDeg(w) * d;
    }
    EXPECT_NEAR(volley[i].x, 100 + 100.0 * i + ox, 1e-6);
    EXPECT_NEAR(volley[i].y, 968 + oy, 1e-6);
  }
  EXPECT_NEAR(volley[0].x, 90, 1e-9) << "an ordinary offset is not affected";
  EXPECT_NEAR(volley[1].y, 968 + std::sqrt(605032704.0), 1e-6);
  EXPECT_NEAR(volley[3].y, 968, 1e-9);
}

TEST(LevelRun, BossFlagsAndBar) {
  LevelFixture fx("boss");
  // The boss flag keeps the low byte: 256 becomes 0, an ordinary enemy, and 257 becomes 1, a boss.
  fx.EnemyFile("b256.enm", Ini({"[Gen]", "Boss=256", "Str=40", "[Move]", "Patt=9"}));
  fx.EnemyFile("b257.enm", Ini({"[Gen]", "Boss=257", "Str=40", "[Move]", "Patt=9"}));
  // The real boss waits at screen y -500, above the screen, while the ordinary enemy is in view.
  // The level therefore has a boss, but it isn't yet counted as alive or visible.
  fx.LevelFile("waiting.lvl", Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=b256.enm", "1=b257.enm",
                                   "[Enemies]", "0t=0", "0x=300", "0y=-300", "1t=1", "1x=500", "1y=500"}));
  fx.LevelFile("shown.lvl", Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=b256.enm", "1=b257.enm",
                                 "[Enemies]", "0t=1", "0x=500", "0y=-300"}));
  fx.LevelFile("fake.lvl", Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=b256.enm", "[Enemies]", "0t=0",
                                "0x=500", "0y=-300"}));
  fx.Catalogue({"waiting.lvl", "shown.lvl", "fake.lvl"});
  struct Case {
    int level;
    bool hasBoss, bossAlive, bossVisible;
  } cases[] = {{0, true, false, false}, {1, true, true, true}, {2, false, false, false}};
  for (const Case& c : cases) {
    std::map<int, Json> s = fx.Run(c.level, {2});
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[2]["hasBoss"].b, c.hasBoss) << c.level;
    EXPECT_EQ(s[2]["bossAlive"].b, c.bossAlive) << c.level;
    EXPECT_EQ(s[2]["bossVisible"].b, c.bossVisible) << c.level;
    if (c.bossVisible) {
      // An unhurt boss fills 29 segments.
      EXPECT_EQ(s[2]["bossBar"].i(), 29);
    }
  }
}

TEST(LevelRun, FinalDestructionLeavesExplosionsBonusAndSlowMotion) {
  // Str 0 and Anim 0: the explosions stand still and stay countable.
  LevelFixture fx("final");
  fx.EnemyFile("one.enm", Ini({"[Gen]", "Str=0", "[Explo]", "Count=1", "Size=40", "[Move]", "Patt=9"}));
  fx.EnemyFile("slow.enm", Ini({"[Gen]", "Str=0", "[Explo]", "Count=1", "BTime=1", "[Move]", "Patt=9"}));
  fx.EnemyFile("three.enm",
               Ini({"[Gen]", "Str=0", "[Explo]", "Count=3", "Delay=10", "Size=40", "[Move]", "Patt=9"}));
  fx.LevelFile("slow.lvl", Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=slow.enm", "[Enemies]", "0t=0",
                                "0x=500", "0y=-300"}));
  fx.LevelFile("final.lvl",
               Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=one.enm", "1=three.enm", "[Enemies]", "0t=0",
                    "0x=500.4", "0y=-300.6", "0bon=2", "1t=1", "1x=700", "1y=-300"}));
  fx.Catalogue({"final.lvl", "slow.lvl"});
  std::map<int, Json> s = fx.Run(0, {1, 2, 9, 10, 20, 30, 31});
  ASSERT_FALSE(s.empty());
  // A final destruction leaves four explosions: the first type's in frame 2. The second type adds
  // one each at its steps in frames 10 and 20, none at its last step in frame 30, and four when it
  // goes in frame 31, so 4 + 2 + 4 = 10.
  struct Expect {
    int frame;
    long long explosions;
  } expect[] = {{1, 0}, {2, 4}, {9, 4}, {10, 5}, {20, 6}, {30, 6}, {31, 10}};
  for (const Expect& e : expect) {
    EXPECT_EQ(s[e.frame]["counts"]["explosions"].i(), e.explosions) << "frame " << e.frame;
  }
  // Index 4 is the first one after the four of the final destruction, so it belongs to the second
  // type, whose Size is 40.
  EXPECT_EQ(s[10]["explosions"][4]["size"].i(), 20) << "intermediate explosions are half size";
  EXPECT_EQ(s[2]["explosions"][0]["size"].i(), 40);
  EXPECT_EQ(s[31]["slowTimer"].d(), 0);
  const Json& bonuses = s[2]["bonuses"];
  // Enemy 1 is still dying and has no bon key, so the single bonus is that of enemy 0.
  ASSERT_EQ(bonuses.size(), 1u);
  EXPECT_EQ(bonuses[0]["x"].i(), 500);
  // The place is rounded: 768 + 300.6 = 1068.6 becomes 1069, and x 500.4 becomes 500.
  EXPECT_EQ(bonuses[0]["y"].i(), 1069);
  EXPECT_EQ(bonuses[0]["kind"].i(), 2);
  EXPECT_EQ(s[31]["players"][0]["score"].i(), 0) << "nobody hit them: no score";

  std::map<int, Json> slow = fx.Run(1, {1, 2});
  ASSERT_FALSE(slow.empty());
  EXPECT_EQ(slow[1]["slowTimer"].d(), 0);
  EXPECT_EQ(slow[2]["slowTimer"].d(), 105) << "set by the destruction, after this frame's slow-motion step";
}

TEST(LevelRun, AKillScoresThePointsAndFlashesTheShownScore) {
  LevelFixture fx("scoreflash");
  WriteFile(fx.dir() + "config.ini",
            "[Gen]\r\nConfig=1\r\n[Options]\r\nplayercnt=0\r\n[players]\r\n0shoot1K=57\r\n0diff=1.5\r\n"
            "0R=0\r\n0G=0\r\n0B=255\r\n");
  fx.EnemyFile("target.enm",
               Ini({"[Gen]", "Str=20", "Width=80", "Height=80", "Points=100", "[Col]", "0X1=0", "0X2=80",
                    "0Y1=0", "0Y2=80", "[Explo]", "Count=1", "Delay=0", "[Move]", "Patt=9"}));
  // x = 255 is the ship's 230 plus 25, so the target hangs straight above the guns at screen y
  // 300.
  fx.LevelFile("score.lvl", Ini({"[General]", "Speed=0", "[EnemyCFG]", "0=target.enm", "[Enemies]", "0t=0",
                                 "0x=255", "0y=-300"}));
  fx.Catalogue({"score.lvl"});
  WriteFile(fx.dir() + "fire.script", "1 key 57 down\n");
  // Saves all 20 frames, since the frame of the kill is found from the states and not fixed in
  // advance.
  std::vector<int> frames;
  for (int f = 1; f <= 20; ++f) frames.push_back(f);
  std::map<int, Json> s = fx.Run(0, frames, {"--script", fx.dir() + "fire.script"});
  ASSERT_FALSE(s.empty());
  int killed = 0;
  // The kill is the first frame with an empty enemy list. The final destruction and the score fall
  // into that frame, and the frame before must still show 0.
  for (int f = 1; f <= 20 && !killed; ++f)
    if (s[f]["enemies"].size() == 0) killed = f;
  ASSERT_GT(killed, 0) << "the target was shot down";
  EXPECT_EQ(s[killed]["players"][0]["score"].i(), 150) << "points times the difficulty factor";
  EXPECT_EQ(s[killed - 1]["players"][0]["score"].i(), 0);

  // The flash: one glow per digit of the shown score (still "0"), over the score at screen y 34.
  std::string log = fx.dir() + "draw.jsonl";
  // Plays the level a second time with the same script, now that the frame to log is known. This
  // needs both runs to kill the target in the same frame.
  fx.Run(0, {killed},
         {"--script", fx.dir() + "fire.script", "--draw-log", std::to_string(killed) + ":" + log});
  int flashes = 0;
  for (const Json& d : ParseJsonLines(ReadFile(log))) {
    // Other glows may use the same picture, so the width of 50 picks out the flash over a digit.
    if (d["texture"].str.find("glow.jpg") == std::string::npos || d["width"].d() != 50) continue;
    ++flashes;
    EXPECT_DOUBLE_EQ(d["x"].d(), 10);
    EXPECT_DOUBLE_EQ(d["y"].d(), 34);
    EXPECT_DOUBLE_EQ(d["height"].d(), 40);
    // The player's own colour from the configuration, 0, 0, 255, written with alpha first.
    EXPECT_EQ(d["color"].str, "#FF0000FF");
  }
  EXPECT_EQ(flashes, 1);
}

TEST(LevelRun, ALevelLoadedByTheRunFinishesThatFrameOnTheNewLevel) {
  // A short level whose outcome is decided at position 200: won, the fly-off ends in FinishLevel
  // and the next level loads; failed (a kill limit nobody can meet), the ships explode and the
  // game over loads the same level again. Either load happens in the middle of a frame, whose
  // remaining steps then run on the new level: it ends the frame scrolled once at its own speed.
  struct Case {
    // The level index and position expected at the end tell the two ways of reloading apart: one
    // scroll step at speed 7 gives -761, one at speed 20 gives -748.
    const char* what;
    const char* killLimit;
    int levelIndex;
    double levelPos;
  } cases[] = {{"won: the next level", "0", 1, -768 + 7},
               {"failed: the same level again", "1", 0, -768 + 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelFixture fx("reload");
    fx.EnemyFile("still.enm", Ini({"[Gen]", "Str=10", "[Move]", "Patt=9"}));
    // The enemy hangs far above anything the level reaches, so it stays alive. With a kill limit
    // of 0 that doesn't matter; with 1 it fails the mission.
    const std::string tail =
        "[Bg]\r\n0IMG=0\r\n0Speed=2\r\n[EnemyCFG]\r\n0=still.enm\r\n[Enemies]\r\n"
        "0t=0\r\n0x=500\r\n0y=900000\r\n";
    fx.LevelFile("a.lvl", "[General]\r\nSpeed=20\r\nLength=200\r\nkilllimit=" + std::string(c.killLimit) +
                              "\r\n" + tail);
    // The message position lies before the start at -768, so the message is due at once. It is
    // still in the list at the end, which shows that the message step of the loading frame ran
    // before the load.
    fx.LevelFile("b.lvl", "[General]\r\nSpeed=7\r\nLength=200\r\n" + tail +
                              "[Messages]\r\n0TXT=Gleich\r\n0POS=-2000\r\n");
    fx.Catalogue({"a.lvl", "b.lvl"});
    std::map<int, Json> s = fx.Run(0, {599});
    ASSERT_FALSE(s.empty());
    ASSERT_EQ(s[599]["levelIndex"].i(), c.levelIndex);
    EXPECT_TRUE(s[599]["briefingActive"].b);
    EXPECT_FALSE(s[599]["outcomeDone"].b);
    // Long after the load the position is still one step from the start, because the briefing
    // holds the level there.
    EXPECT_EQ(s[599]["levelPos"].d(), c.levelPos);
    if (c.levelIndex == 1) {
      EXPECT_EQ(s[599]["levelMessages"].size(), 1u) << "the due messages were handed out before the load";
    }
  }
}

TEST(LevelRun, BundledFirstLevelBringsEnemiesThroughTheScreen) {
  // The generated first level with player 0 taking no damage (difficulty factor 0), so it runs
  // its whole course without a game over.
  LevelFixture fx("bundled");
  {
    IniFile cfg;
    cfg.Load(fx.dir() + "config.ini");
    cfg.WriteInteger("Options", "playercnt", 0);
    cfg.WriteString("players", "0diff", "0");
    cfg.Save(fx.dir() + "config.ini");
  }
  // No catalogue is written here, so index 0 is the first level the fixture generated. The late
  // frames let enemies cross the whole screen.
  std::map<int, Json> s = fx.Run(0, {1, 500, 1500, 3000});
  ASSERT_FALSE(s.empty());
  const long long total = s[1]["enemyTotal"].i();
  ASSERT_GT(total, 0);
  EXPECT_EQ(static_cast<long long>(s[1]["enemies"].size()), total);
  // Summed over three moments, since a single frame may happen to have no enemy or shot in view.
  int visibleSeen = 0, shotsSeen = 0;
  for (int f : {500, 1500, 3000}) {
    const Json& st = s[f];
    EXPECT_FALSE(st["menuActive"].b) << "frame " << f;
    visibleSeen += static_cast<int>(st["visibleEnemies"].size());
    for (const Json& shot : st["shots"].arr) shotsSeen += shot["owner"].i() == -2;
  }
  EXPECT_GT(visibleSeen, 0) << "enemies came onto the screen";
  EXPECT_GT(shotsSeen, 0) << "and fired";
  // By frame 3000 some have passed the bottom edge (they stay in the list) and others wait.
  const Json& last = s[3000];
  double pos = last["levelPos"].d();
  int left = 0, waiting = 0, moved = 0;
  for (size_t i = 0; i < last["enemies"].size(); ++i) {
    const Json& e = last["enemies"][i];
    // The height belongs to the type, so the enemy's type number leads to it.
    double half = last["enemyTypes"][static_cast<size_t>(e["type"].i())]["height"].d() / 2;
    double sy = 768 - e["y"].d() + pos;
    // The opposite of the strict on-screen test: an edge that is exactly reached counts as
    // outside, as in the visibility test above.
    left += sy >= 768 + half;
    waiting += sy <= -half;
    moved += e["x"].d() != e["startX"].d() || e["y"].d() != e["startY"].d();
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(waiting, 0);
  EXPECT_GT(moved, 0);
  // The position must still rise between frames 1500 and 3000, so the level was neither held nor
  // loaded again from its start.
  EXPECT_GT(pos, s[1500]["levelPos"].d());
}
