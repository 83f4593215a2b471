// Effect lists.
#include "effects/particles.h"

void CreateEffectLists() {}
void ClearEffectLists() {}
void FreeEffectLists() {}
