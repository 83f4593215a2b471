// Level catalogue, level files, briefing texts and the level bitmap list.
#pragma once

bool WriteLevels();
