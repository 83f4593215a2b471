// Sprites, backgrounds, upper layers, previews and briefing pictures of levels 5 to 8.
#pragma once

void GenerateCampaignArt();
