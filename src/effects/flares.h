// Light glows and lens flares.
#pragma once

void FillFlareElements();
