// Models of the later campaign levels (see campaign_models.cpp).
#pragma once
#include "art/models.h"

Model ModelCarrierBoss();
Model ModelFlagshipBoss();
Model ModelFreighter();
Model ModelBunker();
Model ModelRaider();
