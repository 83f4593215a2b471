// Player ships: ship types and light files, both players' state and their per-frame update.
#include "gameplay/players.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "audio/audio.h"
#include "base/config.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "base/timer.h"
#include "effects/geometry.h"
#include "effects/particles.h"
#include "effects/shots.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "platform/clock.h"
#include "world/level.h"
#include "world/scores.h"

// Each player ship lives in playerStates and flies as one of the ship types that LoadShipTypes
// fills at start-up. InitPlayers and ResetPlayersForLevel put that state at its starting values,
// and UpdatePlayers then moves it on each frame, from death and enemy contact through drawing to
// weapons and steering. The controls are read through ActionDown, which asks the replaceable
// function pointers playerInput and padLayoutInput. Contact works on level.visibleEnemies, so the
// enemy pass has to fill that list first. Ship positions are screen coordinates; shots and
// explosions get their y with level.levelPos taken off.
tinputquery playerInput = InputDown;

namespace {
// The binding of action a of player k, as {code, device}.
std::pair<int32_t, int32_t> BindingOf(int32_t k, int32_t a) {
  const tplayer& p = playerStates[k];
  switch (a) {
    case kActUp:
      return {p.upK, p.upD};
    case kActDown:
      return {p.downK, p.downD};
    case kActLeft:
      return {p.leftK, p.leftD};
    case kActRight:
      return {p.rightK, p.rightD};
    case kActFire:
      return {p.shoot1K, p.shoot1D};
    case kActRocket:
      return {p.shoot2K, p.shoot2D};
    case kActChange:
      return {p.changeK, p.changeD};
    default:
      // An action outside the list gets device -1. As that is not 0, ActionDown doesn't ask the
      // pad layout for it either.
      return {-1, -1};
  }
}

// An input a playing ship is bound to does what it was bound to, and nothing of the standard layout.
bool TakenByBinding(int32_t device, int32_t code) {
  // Only ships in play count: with lastPlayer 0, the bindings of the second player block nothing.
  for (int32_t k = 0; k <= lastPlayer && k < 2; ++k)
    for (int32_t a = 0; a < kActCount; ++a)
      if (BindingOf(k, a) == std::pair<int32_t, int32_t>{code, device}) return true;
  return false;
}

// Pads number their players from 1, hence k + 1. TakenByBinding goes along so that a bound button
// doesn't also trigger its standard action.
bool LivePadLayout(int32_t k, int32_t a) {
  const int32_t pad = PadOfPlayer(k + 1);
  return pad > 0 && PadLayoutDown(pad, a, TakenByBinding);
}
}  // namespace

// May be null, which switches the standard layout off. playerInput is called without such a check
// and must stay set.
tpadlayoutquery padLayoutInput = LivePadLayout;

bool ActionDown(int32_t k, int32_t a) {
  const auto [code, device] = BindingOf(k, a);
  if (playerInput(device, code)) return true;
  // Bound to a key, an action also takes the standard layout of the player's pad; bound to a pad,
  // it takes exactly that binding.
  return device == 0 && padLayoutInput && padLayoutInput(k, a);
}

// The assignment of a fresh tplayer resets every field, key and pad bindings included, so bindings
// have to be filled in after this call.
void InitPlayers() {
  for (tplayer& p : playerStates) {
    p = tplayer{};
    p.fireCooldown = 0;
    p.lightSet = 0;
    p.posX = 100;
    p.posY = 100;
    p.rockets = 1;
    p.weapon = 0;
    p.maxWeapon = 0;
    p.colour = 0xFFFF0000u;
    p.health = 300;
    p.lightPhase = 0;
    p.scoreShown = 0;
    p.score = 0;
    p.diff = 1.0;
    p.altSide = 0;
    p.rocketSide = 0;
    p.deathTimer = 0;
    p.changeCooldown = 0;
    // Points into shipTypes, so the values LoadShipTypes writes there show up without setting the
    // pointer again.
    p.ship = &shipTypes[0];
  }
}

// The file holds 84 bytes of light positions, 42 x/y pairs for 21 bank frames in two light sets,
// followed by engine points as further pairs. A file of 126 bytes thus has 21 engine points. Both
// size checks come before the first write, so a rejected file leaves the ship as it was.
bool ParseLightFile(const std::vector<uint8_t>& bytes, const std::string& fileName, tplayership& ship,
                    std::string& error) {
  if (bytes.size() < 84) {
    error = "Lichterdatei zu kurz: " + fileName;
    return false;
  }
  if ((bytes.size() - 84) % 2 != 0) {
    error = "Lichterdatei mit unvollstaendigem Eintrag: " + fileName;
    return false;
  }
  for (int i = 0; i < 42; ++i) {
    ship.lights[i][0] = bytes[static_cast<size_t>(2 * i)];
    ship.lights[i][1] = bytes[static_cast<size_t>(2 * i + 1)];
  }
  // Without this, reading a file a second time would append its engine points to the old ones.
  ship.engines.clear();
  for (size_t i = 84; i + 1 < bytes.size(); i += 2) ship.engines.emplace_back(bytes[i], bytes[i + 1]);
  return true;
}

// Stops at the first light file that fails, with the reason in error; that ship already has its
// name, size and factors by then, but not its lights.
bool LoadShipTypes(std::string& error) {
  struct row {
    const char* name;
    int32_t tex, width;
    double speedFactor, damageFactor, firepower;
    const char* lights;
  };
  static const row rows[2] = {{"Allrounder", 10, 51, 1.0, 1.0, 1.0, "Data\\lights0.row"},
                              {"Bomber", 45, 111, 0.9, 1.5, 1.3, "Data\\lights1.row"}};
  for (int i = 0; i < 2; ++i) {
    tplayership& s = shipTypes[i];
    const row& r = rows[i];
    s.name = r.name;
    s.textureIndex = FixedTexture(r.tex);
    s.width = r.width;
    s.height = 61;
    s.speedFactor = r.speedFactor;
    s.damageFactor = r.damageFactor;
    s.firepower = r.firepower;
    // One rectangle over the whole sprite, relative to the ship's upper left corner.
    s.colRects = {tcolrect{0, r.width, 0, 61}};
    std::string path = ResolvePath(dataFolder + r.lights);
    std::string raw;
    if (!ReadWholeFile(path, raw)) {
      error = "Lichterdatei nicht lesbar: " + path;
      return false;
    }
    std::vector<uint8_t> bytes(raw.begin(), raw.end());
    if (!ParseLightFile(bytes, path, s, error)) return false;
  }
  for (int k = 0; k < 2; ++k) ShipOf(k);
  return true;
}

// Puts both ships at their starting places, x 230 and 742, whether or not the second one plays.
// Fields not named here carry over from the level before, among them score, diff, ship and
// bindings.
void ResetPlayersForLevel() {
  for (int k = 0; k < 2; ++k) {
    tplayer& p = playerStates[k];
    p.fireCooldown = 0;
    p.lightSet = 0;
    p.posX = 230 + 512 * k;
    p.posY = 600;
    p.rockets = 1;
    p.weapon = 0;
    p.maxWeapon = 0;
    p.health = 300;
    p.lightPhase = 0;
    p.altSide = 0;
    p.rocketSide = 0;
    p.deathTimer = 0;
    ShipOf(k);
  }
}

void ResetScores() {
  scoreSpeed = 100;
  for (tplayer& p : playerStates) {
    // Cleared along with score; otherwise UpdatePlayers would let the display run down from the
    // old total.
    p.scoreShown = 0;
    p.score = 0;
  }
}

namespace {

constexpr uint32_t white = 0xFFFFFFFFu;

// Turns screen x into a stereo position: 0 gives -100, 512 gives 0 and 1024 gives 100. A position
// off the screen goes beyond that range.
int32_t PanOf(double x) {
  return RoundHalfEven((x - 512) / 5.12);
}

// Auto-fire turns the fire input round: the ship fires while it is let go, and holding it holds
// the fire. The rockets and the weapon change stay as they are.
bool FireWanted(int32_t k) {
  const bool held = ActionDown(k, kActFire);
  return gameConfig.autoFire[k] != 0 ? !held : held;
}

// The ship's collision rectangles as thin frames over the ship, for a player who asked to see
// what an enemy shot must touch.
void DrawHitbox(int32_t k) {
  const tplayer& p = playerStates[k];
  const double bx = RoundHalfEven(p.posX), by = RoundHalfEven(p.posY);
  const int32_t dot = FixedTexture(fixedtex::dot);
  constexpr double kLine = 2;
  constexpr uint32_t kFrame = 0xFFFFFFFFu, kFill = 0xFF40FF40u;
  for (const tcolrect& r : ShipOf(k).colRects) {
    const double x1 = bx + r.X1, x2 = bx + r.X2, y1 = by + r.Y1, y2 = by + r.Y2;
    const double w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0) continue;
    // A faint fill so the box reads on the ship, then the white frame.
    DrawSprite(dot, 165, 0, x1, y1, w, h, 0, kFill, 1, 0, 60, 0, 0);
    // The lines lie inside the rectangle, so the outer border of the frame is the true limit: on a
    // ship 51 wide the right line covers 49 to 51.
    DrawSprite(dot, 165, 0, x1, y1, w, kLine, 0, kFrame, 1, 0, 255, 0, 0);
    DrawSprite(dot, 165, 0, x1, y2 - kLine, w, kLine, 0, kFrame, 1, 0, 255, 0, 0);
    DrawSprite(dot, 165, 0, x1, y1, kLine, h, 0, kFrame, 1, 0, 255, 0, 0);
    DrawSprite(dot, 165, 0, x2 - kLine, y1, kLine, h, 0, kFrame, 1, 0, 255, 0, 0);
  }
}

// A weapon shot of player k: level-relative y 26 below the ship's top edge.
void Fire(int32_t k, int32_t kind, uint8_t continuous, double x, double direction, double speed,
          double damage) {
  const tplayer& p = playerStates[k];
  // The table damage is scaled by the ship: a shot of 20 does 26 from the Bomber with its
  // firepower of 1.3.
  AddShot(kind, continuous, k, x, p.posY - level.levelPos + 26, direction, damage * ShipOf(k).firepower,
          speed);
}

// One shot of a volley: offset is the sideways distance from the ship's centre, damage the value
// before firepower. Mirrored shots have both offset and direction with opposite signs.
struct weaponshot {
  double offset, direction, speed, damage;
};

// The caller checks fireCooldown; each weapon sets it anew here, and this alone decides its rate
// of fire.
void FireWeapon(int32_t k, double cx) {
  tplayer& p = playerStates[k];
  auto volley = [&](int32_t kind, uint8_t continuous, std::initializer_list<weaponshot> shots) {
    for (const weaponshot& w : shots)
      Fire(k, kind, continuous, cx + w.offset, w.direction, w.speed, w.damage);
  };
  switch (p.weapon) {
    case 0:
      p.fireCooldown = 5;
      PlaySample(sample::laser1, PanOf(cx), 50);
      volley(0, 0, {{-10, 1, 50, 20}, {10, -1, 50, 20}, {-13, 3, 45, 20}, {13, -3, 45, 20}});
      break;
    case 1: {
      p.fireCooldown = 2;
      const double t = plat::CurrentClock().TickMs();
      // The sine makes the volume swing between 20 and 30, once in about 1.26 seconds of clock
      // time.
      PlaySample(sample::shock1, PanOf(cx), RoundHalfEven((std::sin(t / 200) + 1) * 5 + 20));
      volley(2, 0, {{-8, 3, 45, 40}, {8, -3, 45, 40}});
      break;
    }
    case 2:
      p.fireCooldown = 8;
      PlaySample(sample::railgun, PanOf(cx), 50);
      volley(1, 1, {{-6, 1, 120, 230}, {6, -1, 120, 230}, {0, 0, 120, 230}});
      break;
    case 3:
      p.fireCooldown = 6;
      PlaySample(sample::laser2, PanOf(cx), 50);
      // One shot per call, from the left and the right in turn; altSide remembers which side is
      // next.
      Fire(k, 4, 1, cx + (p.altSide == 0 ? -12 : 12), 0, 60, 400);
      p.altSide = p.altSide == 0 ? 1 : 0;
      break;
    case 4:
      p.fireCooldown = 20;
      PlaySample(sample::nuke, PanOf(cx), 50);
      volley(6, 0, {{-10, 1, 20, 500}, {10, -1, 20, 500}});
      break;
    case 5:
      p.fireCooldown = 15;
      PlaySample(sample::railgun, PanOf(cx), 50);
      volley(5, 1, {{-11, 4, 30, 200}, {-7, 0, 32, 200}, {7, 0, 32, 200}, {11, -4, 30, 200}});
      break;
    default:
      break;  // a negative level from outside fires nothing
  }
}

// Exhaust of the engine points that belong to the current bank frame.
void SpawnExhaust(int32_t k, double drift) {
  const tplayer& p = playerStates[k];
  const tplayership& s = ShipOf(k);
  const double n = static_cast<double>(s.engines.size());
  // The engine points form 21 equal blocks, one per bank frame. With 42 points and bank 10, first
  // is 20 and last is 22 - 1 = 21. An empty list gives last -1, and the loop doesn't run.
  const int32_t first = RoundHalfEven(n * p.bank / 21);
  const int32_t last = RoundHalfEven(n * (p.bank + 1) / 21) - 1;
  for (int32_t i = first; i <= last; ++i) {
    // A bank outside 0 to 20 would lead to points that don't exist.
    if (i < 0 || i >= static_cast<int32_t>(s.engines.size())) continue;
    const double px = p.posX + s.engines[static_cast<size_t>(i)].first;
    const double py = p.posY + s.engines[static_cast<size_t>(i)].second;
    for (int j = 0; j < 2; ++j) {
      AddExhaust(p.colour, px - 3 + RandomRange(0, 6), py, drift, 1.0);
      AddExhaust(white, px - 1 + RandomRange(0, 2), py - 2, drift, 0.1);
    }
    const int32_t w = 25 + RandomRange(0, 2);
    const int32_t h = 25 + RandomRange(0, 2);
    const int32_t angle = RandomRange(0, 399);
    const int32_t intensity = 200 + RandomRange(0, 54);
    DrawSprite(FixedTexture(fixedtex::glow), 170, 0, px, py, w, h, angle, p.colour, 1, 0, intensity, 0.5,
               0.5);
  }
}

// The first call for a dead ship finds the timer at 0 and sets it to 90; later calls count it
// down, and the one that uses it up plays the blast and clears result. A further call would start
// the 90 again, so the caller has to act on that one report. result is never set to true here, so
// one ship can't hide the loss of the other.
void DeathSequence(int32_t k, bool& result) {
  tplayer& p = playerStates[k];
  const tplayership& s = ShipOf(k);
  if (p.deathTimer > 0) {
    // About one call in four adds an explosion. This goes by frames, while the timer goes by
    // FrameTime.
    if (RandomRange(0, 3) == 0) {
      const int32_t x = RoundHalfEven(p.posX) + RandomRange(0, s.width - 1);
      const int32_t y = RoundHalfEven(p.posY - level.levelPos) + RandomRange(0, s.height - 1);
      const double speed = 0.5 + RandomRange(0, 4) / 10.0;
      const int32_t size = 80 + RandomRange(0, 39);
      const int32_t intensity = 200 + RandomRange(0, 49);
      AddExplosion(x, y, FixedTexture(fixedtex::explo), speed, p.colour, size, intensity, 1);
    }
    p.deathTimer -= FrameTime;
    if (p.deathTimer <= 0) {
      PlaySample(RandomRange(0, 1) == 0 ? sample::explo : sample::explo1, PanOf(p.posX), 70);
      result = false;
    }
  } else {
    p.deathTimer = 90;
  }
}

// Contact also while dying: the wreck still rams what it meets.
void EnemyContact(int32_t k) {
  tplayer& p = playerStates[k];
  const tplayership& s = ShipOf(k);
  for (size_t e = 0; e < level.visibleEnemies.size(); ++e) {
    if (!ShipTouchesEnemy(k, static_cast<int32_t>(e))) continue;
    tenemy& en = VisibleEnemy(static_cast<int32_t>(e));
    // An enemy already in its death steps does no more harm.
    if (en.hitPoints <= 0) continue;
    const int32_t x = RoundHalfEven(p.posX + s.width / 2.0);
    const int32_t y = RoundHalfEven(p.posY + s.height / 2.0 - level.levelPos);
    for (int i = 0; i < 3; ++i) AddExplosion(x, y, FixedTexture(fixedtex::explo), 1.0, p.colour, 100, 200, 1);
    PlaySample(sample::explo, PanOf(p.posX), 70);
    // A ram costs what the enemy had left: 150 hit points at diff 1 take 150 from the Allrounder,
    // but 100 from the Bomber with its damageFactor of 1.5.
    p.health -= en.hitPoints * p.diff / s.damageFactor;
    // Starts the death steps in the next enemy pass, and keeps the second ship from being charged
    // for the same enemy in this frame.
    en.hitPoints = 0;
    // With killer -1 the final destruction pays no points for a rammed enemy.
    en.killer = -1;
  }
}

void DrawShipAndLights(int32_t k) {
  tplayer& p = playerStates[k];
  const tplayership& s = ShipOf(k);
  const int32_t frame = RoundHalfEven(p.bank);
  DrawSprite(s.textureIndex, 170, frame, p.posX, p.posY, s.width, s.height, 0, white, 0, 1, 255, 0, 0);
  if (gameConfig.hitbox[k] != 0) DrawHitbox(k);
  // The light rests until lightDelay has passed 20, then lightPhase grows by 40 per unit of
  // FrameTime. Beyond 255, after about 6.4 units, both start again and the other light set takes
  // its turn.
  if (p.lightDelay > 20)
    p.lightPhase += 40 * FrameTime;
  else
    p.lightDelay += FrameTime;
  if (p.lightPhase > 255) {
    p.lightPhase = 0;
    p.lightDelay = 0;
    p.lightSet = p.lightSet == 0 ? 1 : 0;
  }
  // The controls hold bank to 0..20; a wild value set from outside must not index past the table.
  const int32_t entry = std::clamp(frame, 0, 20) + 21 * (p.lightSet != 0 ? 1 : 0);
  const double lx = s.lights[entry][0];
  const double ly = s.lights[entry][1];
  // The glow grows from nothing to 17 across while its intensity falls from full to about 128. At
  // rest the phase is 0, so it has no size.
  DrawSprite(FixedTexture(fixedtex::glow), 170, 0, p.posX + lx, p.posY + ly, p.lightPhase / 15,
             p.lightPhase / 15, 0, p.colour, 1, 0,
             RoundHalfEven((255 - RoundHalfEven(p.lightPhase)) / 2.0 + 128), 0.5, 0.5);
}

}  // namespace

// Returns false in the frame in which a ship finishes exploding, and RunLevel then calls shipLost.
bool UpdatePlayers() {
  bool result = true;
  for (int32_t k = 0; k <= lastPlayer; ++k) {
    tplayer& p = playerStates[k];
    const tplayership& s = ShipOf(k);
    if (p.changeCooldown > 0) p.changeCooldown -= FrameTime;
    if (p.health <= 0) DeathSequence(k, result);
    // Comes after the death step, so a ship killed by this contact begins its death sequence in
    // the next frame; the health check further down takes its controls away at once.
    EnemyContact(k);
    // Closes a fiftieth of the gap each frame: from 0 towards 1000 it adds 20, then 19.6. It stops
    // once the rounded display equals the score.
    if (RoundHalfEven(p.scoreShown) != p.score) p.scoreShown += (p.score - p.scoreShown) / 50;
    DrawShipAndLights(k);
    // Bank 10 is level flight. The ship rolls back towards it in every frame, also while dying,
    // and steering works against that further down.
    if (RoundHalfEven(p.bank) < 10) p.bank += 0.5 * FrameTime;
    if (RoundHalfEven(p.bank) > 10) p.bank -= 0.5 * FrameTime;
    if (p.fireCooldown > 0) p.fireCooldown -= FrameTime;
    if (p.rocketCooldown > 0) p.rocketCooldown -= FrameTime;
    const double cx = p.posX + s.width / 2.0;
    const double step = 5 * FrameTime * ShipSpeed * s.speedFactor;
    const double bankStep = FrameTime * ShipSpeed * s.speedFactor / 2;
    bool upOrDown = false;
    if (p.health > 0) {
      if (ActionDown(k, kActRocket) && p.rocketCooldown <= 0 && p.rockets > 0) {
        p.rockets -= 1;
        p.rocketCooldown = 20;
        // Rockets leave from 9 left and 9 right of the centre in turn.
        const double x = p.rocketSide == 0 ? cx - 9 : cx + 9;
        p.rocketSide = p.rocketSide == 0 ? 1 : 0;
        AddShot(20, 0, k, x, p.posY - level.levelPos + 26, 0, 140, 10);
      }
      // Comes before the fire check, so the new weapon can fire in this same frame. A held key
      // steps on each time the cooldown runs out; with maxWeapon 2 the order is 0, 1, 2, 0.
      if (ActionDown(k, kActChange) && p.changeCooldown <= 0) {
        p.changeCooldown = 5;
        p.weapon += 1;
        if (p.weapon > p.maxWeapon) p.weapon = 0;
      }
      if (FireWanted(k) && p.fireCooldown <= 0 && p.weapon <= 5) FireWeapon(k, cx);
      if (ActionDown(k, kActLeft)) {
        // The limit is asked before the step, so the ship may come to rest up to one step beyond
        // it.
        if (p.posX > 0) p.posX -= step;
        if (p.bank > 0) p.bank -= bankStep;
      }
      if (ActionDown(k, kActRight)) {
        if (p.posX < 973) p.posX += step;
        if (p.bank < 20) p.bank += bankStep;
      }
      // A bank step can overshoot either end. The clamp has to come before SpawnExhaust, which
      // picks its engine points by bank.
      if (p.bank < 0) p.bank = 0;
      if (p.bank > 20) p.bank = 20;
      if (ActionDown(k, kActUp)) {
        upOrDown = true;
        if (tickFlag) SpawnExhaust(k, 0.1);
        if (p.posY > 0) p.posY -= step;
      } else if (ActionDown(k, kActDown)) {
        upOrDown = true;
        // 707 is the screen height of 768 less the ship height of 61.
        if (p.posY < 707) p.posY += step;
      }
    }
    // Full drift while hovering or dying, 0.1 while climbing, and no exhaust at all while flying
    // down. With both keys held, up wins.
    if ((!upOrDown || p.health <= 0) && tickFlag) SpawnExhaust(k, 1.0);
  }
  return result;
}

// True when the ship's upper left corner lies in the enemy or one of the enemy's four corners lies
// in the ship. e counts in level.visibleEnemies, not in level.enemies.
bool ShipTouchesEnemy(int32_t k, int32_t e) {
  const tplayer& p = playerStates[k];
  // The ship's corner inside the enemy is always asked first, even when a corner hits too.
  const bool hit = PointInEnemy(RoundHalfEven(p.posX), RoundHalfEven(p.posY), e);
  const tenemy& en = VisibleEnemy(e);
  const tenemytype& t = TypeOf(en);
  // Enemy y grows upwards and screen y downwards: an enemy at 968 with levelPos 300 stands at
  // screen y 100, and sinks as the level scrolls on.
  const double sy = 768 - en.y + level.levelPos;
  const double cx = en.x;
  const double w = t.width, h = t.height;
  const double corners[4][2] = {
      {cx - w / 2, sy - h / 2}, {cx + w / 2, sy - h / 2}, {cx - w / 2, sy + h / 2}, {cx + w / 2, sy + h / 2}};
  for (const auto& c : corners)
    if (PointInShip(RoundHalfEven(c[0]), RoundHalfEven(c[1]), k)) return true;
  return hit;
}
