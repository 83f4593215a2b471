// The data pack: a password-protected ZIP extracted into a folder of its own.
#pragma once
#include <string>

namespace plat {

// Extracts every file of the archive below destFolder, keeping stored folder names. Entries that
// would land outside destFolder (absolute names, "..") or are links are skipped. False with a
// reason when the archive can't be opened; a file that fails is skipped (the loaders report it).
bool ExtractPack(const std::string& zipPath, const std::string& destFolder, const std::string& password,
                 std::string& error);

// Deletes a folder tree without following links out of it. False when a file couldn't be deleted.
bool DeleteFolderTree(const std::string& folder, std::string& error);

}  // namespace plat
