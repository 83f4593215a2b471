// Effect lists and the visual effect kinds.
#include "effects/particles.h"

teffectlists effectLists;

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
  effectLists = teffectlists{};
}

void AddExhaust(uint32_t, double, double, double, double) {}
void AddExplosion(int32_t, int32_t, int32_t, double, uint32_t, int32_t, int32_t, uint8_t) {}
void AddGlow(int32_t, int32_t, int32_t, uint32_t, int32_t, double) {}
void AddSpark(uint32_t, double, double, double, double) {}
void AddParticle(int32_t, uint32_t, double, double, double, double, double, double, double, double) {}
void AddDecal(int32_t, int32_t, int32_t) {}
void UpdateExhaust() {}
void UpdateExplosions() {}
void UpdateGlows() {}
void UpdateSparks() {}
void UpdateParticles() {}
void UpdateDecals() {}
