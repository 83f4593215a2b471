// Credits, end text and the default configuration file.
#pragma once

bool WriteTexts();
bool WriteConfig();
