// Rumble pulses from what the frame did to the ships and the bosses.
#include "gameplay/rumble.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/config.h"
#include "gameplay/levelfiles.h"
#include "input/input.h"
#include "world/level.h"
#include "world/players.h"

namespace {

struct tpulse {
  double strength;  // at a setting of 100
  uint32_t ms;
  bool light;  // the high-frequency motor alone
};
constexpr tpulse kHit{0.4, 150, true};
constexpr tpulse kDestroyed{1.0, 500, false};
constexpr tpulse kBossDied{0.8, 800, false};

// What the last frame saw; not part of the running game's state (a replay and a loaded game
// rumble nothing on their own).
struct trumblewatch {
  int64_t load = -1;
  double health[2] = {0, 0};
  int32_t bosses = 0;
  bool allowed = false;
};
trumblewatch watch;

struct trumbleseat {
  int32_t ship = -1;
  std::vector<int32_t> pads;
};
trumbleseat seat;

int32_t BossesAlive() {
  int32_t n = 0;
  for (const tenemy& e : level.enemies)
    if (TypeOf(e).boss == 1 && e.hitPoints > 0) ++n;
  return n;
}

// The pads of player k: the one that flies it by default and those its bindings name.
std::vector<int32_t> PadsOf(int32_t k) {
  if (seat.ship >= 0) return k == seat.ship ? seat.pads : std::vector<int32_t>{};
  std::vector<int32_t> pads;
  if (const int32_t d = PadOfPlayer(k + 1)) pads.push_back(d);
  const tplayer& p = playerStates[k];
  for (int32_t d : {p.upD, p.downD, p.leftD, p.rightD, p.shoot1D, p.shoot2D, p.changeD})
    if (d >= 1 && std::find(pads.begin(), pads.end(), d) == pads.end()) pads.push_back(d);
  return pads;
}

void Pulse(const std::vector<int32_t>& pads, const tpulse& pulse) {
  const double setting = std::clamp(gameConfig.rumble, 0, 100) / 100.0;
  if (setting <= 0) return;
  for (int32_t d : pads) RumbleDevice(d, pulse.strength * setting, pulse.ms, pulse.light);
}

}  // namespace

void RumbleForFrame(bool allowed) {
  const int32_t players = std::clamp(lastPlayer, 0, 1) + 1;
  const bool fresh = watch.load != levelLoadCount;
  const int32_t bosses = BossesAlive();
  if (allowed && !fresh) {
    std::vector<int32_t> all;
    for (int32_t k = 0; k < players; ++k) {
      const double before = watch.health[k], now = playerStates[k].health;
      if (before > 0 && now <= 0)
        Pulse(PadsOf(k), kDestroyed);
      else if (now > 0 && now < before)
        Pulse(PadsOf(k), kHit);
      for (int32_t d : PadsOf(k))
        if (std::find(all.begin(), all.end(), d) == all.end()) all.push_back(d);
    }
    if (bosses < watch.bosses) Pulse(all, kBossDied);
  }
  if (!allowed && watch.allowed) {
    // A pulse still running stops with the pause.
    for (size_t d = 1; d < inputDevices.size(); ++d)
      if (inputDevices[d].rumble > 0) RumbleDevice(static_cast<int32_t>(d), 0, 0, false);
  }
  watch.load = levelLoadCount;
  for (int32_t k = 0; k < 2; ++k) watch.health[k] = playerStates[k].health;
  watch.bosses = bosses;
  watch.allowed = allowed;
}

void SetRumbleSeat(int32_t ship, std::vector<int32_t> pads) {
  seat.ship = ship;
  seat.pads = std::move(pads);
}

void ResetRumble() {
  watch = trumblewatch{};
  seat = trumbleseat{};
}
