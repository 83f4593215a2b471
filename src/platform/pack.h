// The data pack: a password-protected ZIP extracted into a folder of our own, which is marked,
// held for the run and removed whole at the end (or by the next start after a killed run).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// What one pack may put on disk. Bytes count what was decompressed, kept or not, so a pack of
// lying entries can't make the start-up work on without end.
struct PackLimits {
  uint64_t entryBytes = uint64_t{256} << 20;
  uint64_t totalBytes = uint64_t{1} << 30;
  uint64_t entries = 100000;
};

// Receives one log line (UTF-8) for every entry that is skipped or removed again.
using PackLog = std::function<void(const std::string& line)>;

// Why a stored name must not be extracted ("absoluter Pfad", "'..' im Pfad", ...), or nullptr
// when it may; parts gets the folder and file names it stands for. One table holds every rule.
const char* RejectEntryName(const std::string& name, std::vector<std::string>& parts);

// Extracts the archive below destFolder (a folder we made), keeping stored folder names. An entry
// that a name rule rejects, a link, a second entry whose name equals an earlier one without
// regard to letter case, and entries beyond the limits are skipped; an entry that fails its
// check (CRC, authentication) or can't be written whole is removed again. Each is logged; the
// loaders later find such a file missing. Files are created exclusively and never through a link.
// False with a reason only when the archive can't be opened.
bool ExtractPack(const std::string& zipPath, const std::string& destFolder, const std::string& password,
                 std::string& error, const PackLog& log = {}, const PackLimits& limits = {});

// Creates a fresh extraction folder (owner-only) in parent under names drawn from drawName until
// one is free, puts our marker in it and holds the marker locked for the run. folder gets the
// path, ending with '/'.
bool CreateExtractFolder(const std::string& parent, const std::function<std::string()>& drawName,
                         std::string& folder, std::string& error);
// Lets go of the marker lock (after the folder is gone, or at exit).
void ReleaseExtractFolder();
// Removes the extraction folders in parent that a killed run left behind: names "tmp" and five
// digits that carry our marker and whose marker no live run holds. Only those; returns their names.
std::vector<std::string> RemoveStaleExtractFolders(const std::string& parent);
// The marker's file name inside an extraction folder.
extern const char* const kExtractMarker;

// Deletes a folder tree, names beginning with a point included, without following links out of
// it (a link is removed itself). False with a reason when something could not be deleted.
bool DeleteFolderTree(const std::string& folder, std::string& error);

}  // namespace plat
