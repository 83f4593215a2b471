// Effect lists and the purely visual effect kinds. Every update draws first, then advances, then
// drops spent records in the same pass.
#include "effects/particles.h"

#include "base/config.h"
#include "base/numeric.h"
#include "base/savestate.h"
#include "base/timer.h"
#include "effects/calm.h"
#include "effects/geometry.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "platform/app.h"
#include "world/level.h"

// Keeps short-lived visuals as records: the Add functions append them, and the Update functions
// hand WalkEffectList a step that draws a record, advances it by FrameTime and says whether it
// stays. Exhaust holds screen positions; the other kinds updated here hold level-relative y and
// add level.levelPos when drawn. Explosions and glows share one brightening allowance, so
// CalmFrameBegins must come before both in a frame, and whichever updates first takes from it
// first.
teffectlists effectLists;
[[maybe_unused]] const int savedEffectLists = SaveWithGame("effectLists", effectLists);

namespace {

constexpr uint32_t white = 0xFFFFFFFFu;

// An index outside the table counts as 0 frames, which makes an explosion with such a texture
// spent after its first pass.
int32_t FrameCountOf(int32_t textureIndex) {
  if (textureIndex < 0 || textureIndex >= static_cast<int32_t>(textureTable.size())) return 0;
  return textureTable[static_cast<size_t>(textureIndex)].frameCount;
}

}  // namespace

void CreateEffectLists() {
  effectLists = teffectlists{};
  effectLists.created = true;
}

void ClearEffectLists() {
  teffectlists& e = effectLists;
  e.exhaustList.clear();
  e.explosionList.clear();
  e.shotList.clear();
  e.debrisList.clear();
  e.glowList.clear();
  e.sparkList.clear();
  e.shockWaveList.clear();
  e.bonusList.clear();
  e.particleList.clear();
  e.decalList.clear();
}

void FreeEffectLists() {
  // This also resets created, so UpdateExplosions shows its message and returns until
  // CreateEffectLists runs again. ClearEffectLists leaves the flag alone.
  effectLists = teffectlists{};
}

void AddExhaust(uint32_t colour, double x, double y, double drift, double intensityFactor) {
  texhaust r;
  r.x = x;
  r.y = y;
  r.life = 255;
  r.drift = drift;
  r.intensityFactor = intensityFactor;
  r.colour = colour;
  effectLists.exhaustList.push_back(r);
}

void UpdateExhaust() {
  WalkEffectList(effectLists.exhaustList, [](texhaust& r) {
    // A new puff is 10 x 15 and shrinks towards 5 x 10 as its life runs out.
    DrawSprite(FixedTexture(fixedtex::glow), 170, 0, r.x, r.y, r.life / 51 + 5, r.life / 51 + 10, 0, r.colour,
               1, 0, RoundHalfEven(r.life * r.intensityFactor), 0.5, 0.5);
    // 255 at 30 per time unit lasts 8.5 units, unless the puff first drifts more than 15 beyond
    // the screen.
    r.life -= 30 * FrameTime;
    r.y += (r.drift * 2 + 5) * FrameTime;
    return r.life > 0 && r.x >= -15 && r.x <= 1039 && r.y >= -15 && r.y <= 783;
  });
}

tspot ScatterPoint(int32_t x, int32_t y, int32_t reach, int32_t span) {
  // Reach 10 with span 20 covers x - 10 to x + 10; the scatter is centred only when span is twice
  // reach.
  const int32_t sx = x - reach + RandomRange(0, span);
  const int32_t sy = y - reach + RandomRange(0, span);
  return {sx, sy};
}

void AddExplosion(int32_t x, int32_t y, int32_t texture, double animSpeed, uint32_t colour, int32_t size,
                  int32_t intensity, uint8_t withGlows) {
  if (withGlows == 1) {
    // Size 130 gives a coloured glow of 100 and a white one of 50. Their fades follow animSpeed,
    // so they last about 18.5 and 17 animation frames, ending near each other at any speed. With
    // glows switched off, AddGlow drops both and the explosion remains.
    AddGlow(x, y, RoundHalfEven(size / 1.3), colour, 64, animSpeed * 3.195);
    AddGlow(x, y, RoundHalfEven(size / 2.6), white, 32, animSpeed * 1.59);
  }
  texplosion r;
  r.x = x;
  r.y = y;
  r.size = size;
  r.colour = colour;
  r.animSpeed = animSpeed;
  r.frame = 0;
  r.texture = texture;
  r.rotation = RandomRange(0, 399);
  // Gives a spin between -3 and 3 in steps of a tenth, so explosions turn either way.
  r.rotationSpeed = (RandomRange(0, 60) - 30) / 10.0;
  r.intensity = intensity;
  effectLists.explosionList.push_back(r);
}

void UpdateExplosions() {
  if (!effectLists.created) {
    plat::ShowMessage("", "We're fucked!");
    return;
  }
  const double pos = level.levelPos;
  WalkEffectList(effectLists.explosionList, [pos](texplosion& r) {
    // CalmIntensity updates r.shown inside the record, which is how a held-back brightening
    // continues on the next frame.
    const int32_t intensity = CalmIntensity(r.shown, r.intensity, r.x, r.y + pos, r.size, r.size, r.colour);
    DrawSprite(r.texture, 170, RoundHalfEven(r.frame), r.x, r.y + pos, r.size, r.size,
               RoundHalfEven(r.rotation), r.colour, 1, 0, intensity, 0.5, 0.5);
    r.frame += r.animSpeed * FrameTime;
    r.rotation += r.rotationSpeed * FrameTime;
    // Tests the same rounding the draw uses, so a frame past the last is not drawn. With 16
    // frames, 15.4 still shows frame 15, while 15.5 rounds to 16 and ends the explosion.
    return RoundHalfEven(r.frame) < FrameCountOf(r.texture);
  });
}

void AddGlow(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t intensity, double fade) {
  if (gameConfig.glows != 1) return;
  tglow r;
  r.x = x;
  r.y = y;
  r.size = size;
  r.colour = colour;
  r.intensity = intensity;
  r.fade = fade;
  effectLists.glowList.push_back(r);
}

void UpdateGlows() {
  const double pos = level.levelPos;
  WalkEffectList(effectLists.glowList, [pos](tglow& r) {
    const int32_t intensity = CalmIntensity(r.shown, r.intensity, r.x, r.y + pos, r.size, r.size, r.colour);
    DrawSprite(FixedTexture(fixedtex::glow1), 160, 0, r.x, r.y + pos, r.size, r.size, 0, r.colour, 1, 0,
               intensity, 0.5, 0.5);
    // Fade is subtracted here, so it must be positive for the glow to end; with 0 it stays until
    // the list is cleared.
    r.intensity -= r.fade * FrameTime;
    return r.intensity > 5;
  });
}

void AddSpark(uint32_t colour, double x, double y, double speedFactor, double sizeFactor) {
  if (gameConfig.sparks != 1) return;
  tspark r;
  r.x = x;
  r.y = y;
  r.direction = RandomRange(0, 399);
  // Start speeds run from about 6.7 to 13 before speedFactor.
  r.startSpeed = (20 + RandomRange(0, 19)) / 3.0 * speedFactor;
  r.speed = r.startSpeed;
  r.colour = colour;
  r.sizeFactor = sizeFactor;
  r.intensityFactor = (5 + RandomRange(0, 5)) / 10.0;
  effectLists.sparkList.push_back(r);
}

void UpdateSparks() {
  const double pos = level.levelPos;
  WalkEffectList(effectLists.sparkList, [pos](tspark& r) {
    // A zero start speed would divide by zero: such a spark is spent at once.
    const double ratio = r.startSpeed != 0 ? r.speed / r.startSpeed : 0;
    DrawSprite(FixedTexture(fixedtex::spark), 160, 0, r.x, r.y + pos, 30 * r.sizeFactor, 10 * r.sizeFactor,
               r.direction, r.colour, 1, 0, RoundHalfEven(ratio * 200 * r.intensityFactor), 0.95, 0.5);
    // Directions have 400 units a turn, so 0.9 turns them into degrees: 100 becomes 90. Screen y
    // grows downwards, hence the subtraction below.
    r.x += CosDeg(r.direction * 0.9) * FrameTime * r.speed;
    r.y -= SinDeg(r.direction * 0.9) * FrameTime * r.speed;
    if (r.speed > 0) {
      // The slowing is linear: a spark starting at 12 comes to rest after 20 time units, its
      // brightness falling in proportion.
      r.speed -= 0.6 * FrameTime;
      return true;
    }
    return false;
  });
}

void AddParticle(int32_t texture, uint32_t colour, double x, double y, double direction, double speed,
                 double width, double height, double intensity, double fade) {
  tparticle r;
  r.x = x;
  r.y = y;
  // Here 0 moves up and 100 left, unlike a spark's direction. The velocity is fixed now;
  // afterwards direction only turns the sprite.
  r.vx = -SinDeg(direction * 0.9) * speed;
  r.vy = -CosDeg(direction * 0.9) * speed;
  r.direction = direction;
  r.texture = texture;
  // The frame is picked once and kept: particles vary but do not animate.
  r.frame = RandomRange(0, FrameCountOf(texture) - 1);
  r.intensity = intensity;
  r.fade = fade;
  r.colour = colour;
  r.width = width;
  r.height = height;
  effectLists.particleList.push_back(r);
}

void UpdateParticles() {
  const double pos = level.levelPos;
  WalkEffectList(effectLists.particleList, [pos](tparticle& r) {
    DrawSprite(r.texture, 160, r.frame, r.x, r.y + pos, r.width, r.height, r.direction, r.colour, 1, 0,
               RoundHalfEven(r.intensity), 0.5, 0.5);
    r.x += r.vx * FrameTime;
    r.y += r.vy * FrameTime;
    // Fade is added, so a dying particle needs a negative one: from 60 at -5 it is dropped after
    // 10 time units. Position does not end it.
    r.intensity += r.fade * FrameTime;
    return r.intensity > 10;
  });
}

void AddDecal(int32_t x, int32_t y, int32_t size) {
  tdecal r;
  r.x = x;
  r.y = y;
  r.strength = 10 + RandomRange(0, 4);
  r.size = size;
  r.rotation = RandomRange(0, 399);
  effectLists.decalList.push_back(r);
}

void UpdateDecals() {
  const double pos = level.levelPos;
  // Drawing adds levelPos, so r.y takes up only the difference between the two speeds; when they
  // are equal the decal stays fixed in the level.
  const double drift = level.baseLayerSpeed - level.scrollSpeed;
  WalkEffectList(effectLists.decalList, [pos, drift](tdecal& r) {
    // The negative intensity makes the decal darken the ground.
    DrawSprite(FixedTexture(fixedtex::decal), 190, 0, r.x, r.y + pos, r.size, r.size, r.rotation, white, 1, 0,
               -r.strength, 0.5, 0.5);
    r.y += drift * FrameTime;
    // Only the bottom edge ends a decal; one above the screen is kept until it has scrolled
    // through.
    return r.y + pos <= 768;
  });
}
