// Crash-safe replacement of a small file: a killed process or a power cut leaves either the old
// or the new content, never a torn or empty file.
#pragma once
#include <string>

// Writes bytes to path + ".tmp" in the same folder, flushes it to disk, renames it over path and
// flushes the folder. A temporary file left by a killed run is removed first, never followed
// (it is unlinked and created anew, exclusively). False with a reason when any step fails; the
// old file is then untouched and the temporary file gone. path is used as given (resolve it
// first where letter case matters).
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& error);

// The name of the temporary file WriteFileAtomic uses for path.
std::string AtomicTempPath(const std::string& path);
