// The data pack: Data, Gfx, Level and Enm of a program folder in one password-protected ZIP.
#pragma once
#include <string>

// Writes folder + "data.pak". The password comes from the build (never a literal here). False on
// any failure, with the reason on stderr.
bool WriteDataPack(const std::string& folder, const std::string& password);
