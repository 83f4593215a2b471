// The built-in pilot: a short look-ahead over the visible threats, replanned every frame.
#include "sim/pilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <tuple>

#include "base/simmath.h"
#include "base/timer.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "gameplay/hud.h"
#include "gameplay/levelfiles.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "input/input.h"
#include "net/session.h"
#include "replay/replay_file.h"
#include "world/frontend.h"

namespace {

constexpr double kFade = 0.93;    // later danger is less certain
constexpr double kGoalX = 0.035;  // health points one unit off the wanted column is worth
constexpr double kGoalY = 0.012;

struct tmover {
  double x, y;    // screen position now
  double vx, vy;  // screen movement per time unit
  double damage;  // health the ship loses on contact
  double age;     // time units since it was fired
  uint64_t id;    // the same for a shot in every frame it flies
};

using tkey = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// An enemy as the pilot sees it: its hit box on the screen and where it drifts.
struct tbody {
  double left, top, right, bottom;  // screen box now
  double vx, vy;
  double damage;
  bool boss;
  tkey key;  // schedule identity of its enemy
};

// A move held for some frames, then no key to the horizon.
struct tplan {
  int dx, dy, frames;
};

struct tworld {
  double t = 1;  // time units of a frame
  std::vector<tmover> shots;
  std::vector<tbody> bodies;
  std::vector<int32_t> bodyEnemy;  // level.enemies index of each body, -1: gone since
};

// What the pilot saw at one moment of its own clock.
struct tsight {
  double time;
  tworld world;
};

// The skills: the expert first reaches the keys in the frame it sees a change; the others are
// near what a beginner and a regular player of such games manage.
const tpilotskill skills[] = {
    {9, 6, 12, 16, 40, 0.25},  // novice: 0.3 s to react
    {6, 10, 5, 7, 16, 0.1},    // average: 0.2 s
    {0, 14, 0, 0, 0, 0},       // expert
};

PilotSkill currentSkill = PilotSkill::expert;
uint32_t currentSeed = 1;

uint64_t Mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// 0 <= u < 1 from a hash.
double Unit(uint64_t h) {
  return double(h >> 11) * 0x1.0p-53;
}

struct tpilot {
  int64_t loadCount = -1;
  double clock = 0;           // time units seen so far
  std::deque<tsight> memory;  // sights not yet reacted to, oldest first
  uint64_t random = 0;        // the pilot's own generator
  int32_t aimFor[2] = {-1, -1};
  double aimSince[2] = {0, 0};
  double aimOffset[2] = {0, 0};
  int lastDx[2] = {0, 0}, lastDy[2] = {0, 0};
  // last seen screen centre of each enemy, by its schedule identity
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, std::pair<double, double>> lastSeen;
  int32_t target[2] = {-1, -1};  // index into level.enemies
  // A weapon change walks through every level in between, so the wanted weapon only changes
  // once a new wish has held for a while.
  int32_t weapon[2] = {-1, -1};
  int32_t wish[2] = {-1, -1};
  int32_t wishFrames[2] = {0, 0};
};

tpilot pilot;

const tpilotskill& Skill() {
  return skills[static_cast<int>(currentSkill)];
}

void Forget() {
  pilot = tpilot{};
  pilot.random = Mix(uint64_t(currentSeed) * 3 + static_cast<uint64_t>(currentSkill));
}

double Draw() {
  pilot.random = Mix(pilot.random);
  return Unit(pilot.random);
}

// Schedule identity of entry i; `nth` tells apart enemies that share type and start.
tkey KeyOf(size_t i, std::map<tkey, int32_t>& seen) {
  const tenemy& e = level.enemies[i];
  tkey base{e.enemyType, e.startX, e.startY, 0};
  int32_t nth = seen[base]++;
  return {e.enemyType, e.startX, e.startY, nth};
}

tworld Observe() {
  tworld w;
  w.t = FrameTime > 0 ? FrameTime : 1.0;
  const double pos = level.levelPos, scroll = level.scrollSpeed;
  for (const tshot& s : effectLists.shotList) {
    if (s.owner != enemyShotOwner) continue;
    double vx = -SinDeg(s.direction * 0.9) * s.speed, vy = -CosDeg(s.direction * 0.9) * s.speed;
    // a continuous shot stays while it overlaps: count a few time units of contact
    double damage = s.continuous ? s.damage * 4 : s.damage;
    // where and when it was fired: shots fly straight in the level
    uint64_t id = Mix(uint64_t(int64_t(std::llround((pilot.clock - s.age) * 4))));
    id = Mix(id ^ uint64_t(int64_t(std::llround(s.x - vx * s.age))));
    id = Mix(id ^ uint64_t(int64_t(std::llround(s.y - (vy * s.age)))) ^ (uint64_t(uint32_t(s.kind)) << 40));
    w.shots.push_back({s.x, s.y + pos, vx, vy + scroll, damage, s.age, id});
  }
  std::map<tkey, int32_t> seen;
  std::map<tkey, std::pair<double, double>> now;
  std::vector<bool> visible(level.enemies.size(), false);
  for (int32_t v : level.visibleEnemies)
    if (v >= 0 && static_cast<size_t>(v) < visible.size()) visible[static_cast<size_t>(v)] = true;
  for (size_t i = 0; i < level.enemies.size(); ++i) {
    const tenemy& e = level.enemies[i];
    tkey key = KeyOf(i, seen);
    if (!visible[i]) continue;
    const tenemytype& type = TypeOf(e);
    double sy = EnemyScreenY(e);
    now[key] = {e.x, sy};
    double vx = 0, vy = scroll;
    auto last = pilot.lastSeen.find(key);
    if (last != pilot.lastSeen.end()) {
      vx = (e.x - last->second.first) / w.t;
      vy = (sy - last->second.second) / w.t;
    }
    if (e.hitPoints <= 0 || type.colRects.empty()) continue;
    double left = std::round(e.x) - std::round(type.width / 2.0), top = sy - type.height / 2.0;
    double l = 1e9, r = -1e9, tp = 1e9, b = -1e9;
    for (const tcolrect& c : type.colRects) {
      l = std::min(l, double(c.X1)), r = std::max(r, double(c.X2));
      tp = std::min(tp, double(c.Y1)), b = std::max(b, double(c.Y2));
    }
    w.bodies.push_back(
        {left + l, top + tp, left + r, top + b, vx, vy, std::min(e.hitPoints, 2000.0), type.boss != 0, key});
    w.bodyEnemy.push_back(static_cast<int32_t>(i));
  }
  pilot.lastSeen = std::move(now);
  return w;
}

// The world the pilot acts on: what it saw a reaction time ago, carried on as it was moving then,
// without the shots it has not noticed yet and with the paths it misjudges.
tworld Perceive(const tworld& w) {
  const tpilotskill& skill = Skill();
  if (skill.reaction <= 0 && skill.noticeMean <= 0 && skill.shotError <= 0) return w;
  pilot.memory.push_back({pilot.clock, w});
  size_t pick = 0;  // the newest sight old enough; at the start the first one
  for (size_t i = 0; i < pilot.memory.size(); ++i)
    if (pilot.memory[i].time <= pilot.clock - skill.reaction + 1e-6) pick = i;
  pilot.memory.erase(pilot.memory.begin(), pilot.memory.begin() + static_cast<std::ptrdiff_t>(pick));
  const tsight& sight = pilot.memory.front();
  const double dt = pilot.clock - sight.time;
  tworld p;
  p.t = w.t;
  for (tmover m : sight.world.shots) {
    const uint64_t h = Mix(m.id ^ (uint64_t(currentSeed) << 20));
    const double notice = std::min(-skill.noticeMean * SimLog(1 - Unit(h)), 4 * skill.noticeMean);
    if (m.age < notice) continue;
    m.x += m.vx * dt + (2 * Unit(Mix(h)) - 1) * skill.shotError;
    m.y += m.vy * dt;
    p.shots.push_back(m);
  }
  std::map<tkey, int32_t> index;
  for (size_t b = 0; b < w.bodies.size(); ++b) index[w.bodies[b].key] = w.bodyEnemy[b];
  for (tbody b : sight.world.bodies) {
    b.left += b.vx * dt, b.right += b.vx * dt, b.top += b.vy * dt, b.bottom += b.vy * dt;
    auto it = index.find(b.key);
    p.bodies.push_back(b);
    p.bodyEnemy.push_back(it == index.end() ? -1 : it->second);
  }
  return p;
}

struct tship {
  double x, y, w, h, step;
  double diff, damageFactor;
};

// The ship after one frame of holding (dx, dy), with the game's edge tests before the move.
void Move(const tship& s, double& x, double& y, int dx, int dy) {
  if (dx < 0 && x > 0) x -= s.step;
  if (dx > 0 && x < 973) x += s.step;
  if (dy < 0 && y > 0)
    y -= s.step;
  else if (dy > 0 && y < 707)
    y += s.step;
}

// Distance from a point to the ship's box, 0 inside.
double Outside(double px, double py, double x, double y, double w, double h) {
  double dx = std::max({x - px, 0.0, px - (x + w)});
  double dy = std::max({y - py, 0.0, py - (y + h)});
  return std::max(dx, dy);
}

double Danger(const tship& s, const tworld& w, const tplan& p, double& endX, double& endY) {
  double x = s.x, y = s.y, danger = 0, fade = 1;
  const double shotFactor = s.diff * s.damageFactor, hullFactor = s.diff / s.damageFactor;
  for (int j = 1; j <= Skill().horizon; ++j) {
    // shots and hulls of frame j meet the ship where the frame before left it
    const double tj = j * w.t;
    for (const tmover& m : w.shots) {
      double px = m.x + m.vx * tj, py = m.y + m.vy * tj;
      if (std::fabs(px - (x + s.w / 2)) > s.w / 2 + 24 || std::fabs(py - (y + s.h / 2)) > s.h / 2 + 24)
        continue;
      double d = Outside(px, py, x, y, s.w, s.h);
      double hit = d <= 0 ? 1.0 : (d < 10 ? 0.45 * (1 - d / 10) + 0.1 : 0.1 * (1 - (d - 10) / 14));
      danger += fade * hit * m.damage * shotFactor;
    }
    for (const tbody& b : w.bodies) {
      double l = b.left + b.vx * tj, r = b.right + b.vx * tj, t = b.top + b.vy * tj,
             bt = b.bottom + b.vy * tj;
      double gapX = std::max(l - (x + s.w), x - r), gapY = std::max(t - (y + s.h), y - bt);
      double gap = std::max(gapX, gapY);
      if (gap > 30) continue;
      double hit = gap <= 0 ? 1.0 : 0.3 * (1 - gap / 30);
      double damage = b.boss ? 1000 : b.damage * hullFactor;
      danger += fade * hit * damage;
    }
    if (j <= p.frames) Move(s, x, y, p.dx, p.dy);
    fade *= kFade;
  }
  endX = x, endY = y;
  return danger;
}

bool UsefulBonus(const tplayer& p, int32_t kind) {
  if (kind == 0) return p.maxWeapon < maxWeaponLevel && p.maxWeapon < level.maxGun;
  if (kind == 1) return p.health < 280;
  return true;
}

double BonusScreenY(const tbonus& b) {
  return b.y + level.levelPos;
}

// Which ship goes for each bonus on the screen (-1: none), so two ships do not race for one.
// Repairs go to the more damaged ship. Weapon modules go to the better-armed ship: the top
// levels outgun the lower ones by far, and a level holds too few modules to arm both. Otherwise,
// and on equal terms, the nearer ship.
std::vector<int32_t> ClaimBonuses() {
  std::vector<int32_t> claim(effectLists.bonusList.size(), -1);
  for (size_t i = 0; i < claim.size(); ++i) {
    const tbonus& b = effectLists.bonusList[i];
    double by = BonusScreenY(b);
    if (by < 40 || by > 740) continue;
    double bestNeed = 1e18;
    for (int32_t k = 0; k <= lastPlayer; ++k) {
      const tplayer& p = playerStates[k];
      if (p.health <= 0 || !UsefulBonus(p, b.kind)) continue;
      const tplayership& ship = ShipOf(k);
      double have = b.kind == 0 ? -p.maxWeapon : (b.kind == 1 ? p.health / 40 : 0);
      const double dx = b.x - (p.posX + ship.width / 2.0), dy = by - (p.posY + ship.height / 2.0);
      double d = std::sqrt(dx * dx + dy * dy);
      double need = have * 1e4 + d;
      if (need < bestNeed) bestNeed = need, claim[i] = k;
    }
  }
  return claim;
}

// The enemy to fire at: low on the screen first (it is about to get away), near, and not too
// hard; the last choice keeps a bonus so the ship does not dither between two.
int32_t ChooseTarget(int32_t k, const tship& s, const tworld& w) {
  int32_t best = -1;
  double bestScore = -1e18;
  for (size_t b = 0; b < w.bodies.size(); ++b) {
    const tbody& body = w.bodies[b];
    int32_t e = w.bodyEnemy[b];
    if (e < 0) continue;  // destroyed while the pilot was still reacting
    const tenemy& en = level.enemies[static_cast<size_t>(e)];
    if (TypeOf(en).inv) continue;
    if (body.bottom > 560 || body.bottom < 0) continue;  // nothing to shoot at from below
    double cx = (body.left + body.right) / 2;
    double score =
        body.bottom - 0.6 * std::fabs(cx - (s.x + s.w / 2)) - std::min(en.hitPoints, 3000.0) * 0.03;
    if (body.boss) score += 250;
    if (e == pilot.target[k]) score += 90;
    if (score > bestScore) bestScore = score, best = static_cast<int32_t>(b);
  }
  pilot.target[k] = best >= 0 ? w.bodyEnemy[static_cast<size_t>(best)] : -1;
  return best;
}

// The weapon for the moment: the strongest single-target gun against a boss or a big hull, the
// nuke against a crowd, otherwise the widest strong spread.
int32_t WantedWeapon(const tplayer& p, const tworld& w, int32_t target) {
  bool big = target >= 0 && (w.bodies[static_cast<size_t>(target)].boss ||
                             w.bodies[static_cast<size_t>(target)].damage > 600);
  int crowd = 0;
  for (const tbody& b : w.bodies) crowd += !b.boss && b.damage < 300;
  static const int32_t bossOrder[] = {5, 3, 2, 1, 4, 0}, crowdOrder[] = {4, 5, 3, 1, 2, 0},
                       normalOrder[] = {5, 3, 1, 2, 4, 0};
  const int32_t* order = big ? bossOrder : (crowd >= 6 ? crowdOrder : normalOrder);
  for (int i = 0; i < 6; ++i)
    if (order[i] <= p.maxWeapon) return order[i];
  return 0;
}

bool WantsRocket(const tplayer& p, const tworld& w) {
  if (p.rockets <= 0 || p.rocketCooldown > 0) return false;
  int small = 0;
  bool boss = false;
  for (const tbody& b : w.bodies) {
    boss = boss || (b.boss && b.bottom > 0);
    small += !b.boss && b.bottom > 0;
  }
  // a rocket's blast clears every ordinary enemy on the screen; against a boss it is plain damage
  return boss || small >= 6;
}

struct tcontrols {
  bool up = false, down = false, left = false, right = false, fire = false, rocket = false, change = false;
};

// How far off its target's column the ship lines up; a new target or a while on the same one
// brings a new error.
double Aim(int32_t k, int32_t enemy) {
  const double error = Skill().aimError;
  if (error <= 0) return 0;
  if (enemy != pilot.aimFor[k] || pilot.clock - pilot.aimSince[k] >= 20) {
    pilot.aimFor[k] = enemy;
    pilot.aimSince[k] = pilot.clock;
    pilot.aimOffset[k] = (2 * Draw() - 1) * error;
  }
  return pilot.aimOffset[k];
}

tcontrols Decide(int32_t k, const tworld& w, const std::vector<int32_t>& claim) {
  tcontrols c;
  const tplayer& p = playerStates[k];
  if (p.health <= 0) return c;
  const tplayership& ship = ShipOf(k);
  tship s{p.posX,
          p.posY,
          double(ship.width),
          double(ship.height),
          5 * w.t * ShipSpeed * ship.speedFactor,
          p.diff,
          ship.damageFactor};

  // Where the ship wants to be: under its target (with the lead its shots need), low on the
  // screen, or on a bonus it can use.
  int32_t target = ChooseTarget(k, s, w);
  double goalX = 512 - s.w / 2, goalY = 600;
  if (target >= 0) {
    const tbody& b = w.bodies[static_cast<size_t>(target)];
    double flight = std::max(0.0, (s.y - b.bottom) / 45.0);
    double cx = (b.left + b.right) / 2 + b.vx * flight;
    goalX = cx - s.w / 2 + Aim(k, w.bodyEnemy[static_cast<size_t>(target)]);
    goalY = std::clamp(b.bottom + 170, 560.0, 690.0);
  }
  double bestBonus = 1e18;
  for (size_t i = 0; i < claim.size(); ++i) {
    if (claim[i] != k) continue;
    const tbonus& b = effectLists.bonusList[i];
    double by = BonusScreenY(b);
    const double dx = b.x - (s.x + s.w / 2), dy = by - (s.y + s.h / 2);
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < bestBonus) bestBonus = d, goalX = b.x - s.w / 2, goalY = by + level.scrollSpeed * 4 - s.h / 2;
  }

  static const int dirs[9][2] = {{0, 0},   {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                 {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  const int horizon = Skill().horizon;
  const int holds[] = {1, 3, 6, horizon};
  double best = 1e18;
  tplan chosen{0, 0, horizon};
  for (const auto& d : dirs)
    for (int hold : holds) {
      if (d[0] == 0 && d[1] == 0 && hold != horizon) continue;
      tplan plan{d[0], d[1], hold};
      double ex = 0, ey = 0;
      double cost = Danger(s, w, plan, ex, ey);
      cost += kGoalX * std::fabs(ex - goalX) + kGoalY * std::fabs(ey - goalY);
      // keep room to dodge: a ship pressed into an edge or a corner has only one way out
      double edge = std::max(0.0, 60 - ex) + std::max(0.0, ex - (1024 - s.w - 60));
      cost += 0.03 * edge + 0.02 * std::max(0.0, ey - 660);
      if (cost < best - 1e-9) best = cost, chosen = plan;
    }
  if (Skill().slip > 0 && Draw() < Skill().slip) chosen.dx = pilot.lastDx[k], chosen.dy = pilot.lastDy[k];
  pilot.lastDx[k] = chosen.dx, pilot.lastDy[k] = chosen.dy;
  c.left = chosen.dx < 0;
  c.right = chosen.dx > 0;
  c.up = chosen.dy < 0;
  c.down = chosen.dy > 0;
  c.fire = true;
  c.rocket = WantsRocket(p, w);
  int32_t wish = WantedWeapon(p, w, target);
  if (wish != pilot.wish[k]) pilot.wish[k] = wish, pilot.wishFrames[k] = 0;
  if (pilot.weapon[k] < 0 || pilot.weapon[k] > p.maxWeapon || ++pilot.wishFrames[k] >= 20)
    pilot.weapon[k] = wish;
  c.change = p.changeCooldown <= 0 && p.weapon != pilot.weapon[k];
  return c;
}

void Hold(int32_t code, int32_t device, uint8_t keys[256], std::vector<plat::JoyState>& joysticks) {
  if (device == 0) {
    if (code >= 0 && code < 256) keys[code] = 0x80;
    return;
  }
  if (device < 0 || static_cast<size_t>(device) >= inputDevices.size()) return;
  int32_t source = inputDevices[static_cast<size_t>(device)].source;
  if (source < 0 || static_cast<size_t>(source) >= joysticks.size()) return;
  plat::JoyState& j = joysticks[static_cast<size_t>(source)];
  if (code >= 0 && code <= 127) {
    j.buttons[code] = true;
    return;
  }
  if (code >= kPadButtonCode && code < kPadButtonCode + plat::kPadButtonCount) {
    j.padButtons[code - kPadButtonCode] = true;
    return;
  }
  if (code >= kPadAxisCode && code < kPadCodeEnd) {
    j.padAxes[(code - kPadAxisCode) / 2] = (code - kPadAxisCode) % 2 ? 32767 : -32768;
    return;
  }
  int32_t* axis = code < 130 ? &j.x : (code < 132 ? &j.y : &j.z);
  if (code >= 128 && code <= 133) *axis = (code % 2) ? 255 : -255;
}

}  // namespace

const tpilotskill& PilotSkillOf(PilotSkill skill) {
  return skills[static_cast<int>(skill)];
}

bool ParsePilotSkill(const char* text, PilotSkill& skill) {
  static const char* const names[] = {"novice", "average", "expert"};
  for (int i = 0; i < 3; ++i)
    if (std::strcmp(text, names[i]) == 0) {
      skill = static_cast<PilotSkill>(i);
      return true;
    }
  return false;
}

void SetPilotSkill(PilotSkill skill, uint32_t seed) {
  currentSkill = skill;
  currentSeed = seed;
  Forget();
}

void PilotPress(uint8_t keys[256], std::vector<plat::JoyState>& joysticks) {
  if (menuActive || outcomeDone) return;
  if (pilot.loadCount != levelLoadCount) {
    // a new level (or the same one again): nothing seen before holds
    Forget();
    pilot.loadCount = levelLoadCount;
  }
  pilot.clock += FrameTime > 0 ? FrameTime : 1.0;
  const tworld w = Perceive(Observe());
  const std::vector<int32_t> claim = ClaimBonuses();
  for (int32_t k = 0; k <= lastPlayer; ++k) {
    // In a network match this side flies its own ship only, with this machine's own keys.
    const bool net = NetMatchRunning();
    if (net && k != NetLocalPlayer()) continue;
    tcontrols c = Decide(k, w, claim);
    const bool pressed[kReplayActions] = {c.up, c.down, c.left, c.right, c.fire, c.rocket, c.change};
    const tplayer& p = playerStates[k];
    const int32_t bound[kReplayActions][2] = {
        {p.upK, p.upD},         {p.downK, p.downD},     {p.leftK, p.leftD},    {p.rightK, p.rightD},
        {p.shoot1K, p.shoot1D}, {p.shoot2K, p.shoot2D}, {p.changeK, p.changeD}};
    for (int a = 0; a < kReplayActions; ++a) {
      if (!pressed[a]) continue;
      int32_t code = bound[a][0], device = bound[a][1];
      if (net) NetLocalBinding(a, device, code);
      Hold(code, device, keys, joysticks);
    }
  }
}
