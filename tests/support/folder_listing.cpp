/*
 * Walks a folder tree and returns its contents keyed by paths relative to the root with forward
 * slashes, either as bare names or with file contents, so that two states of a folder can be
 * compared.
 */
#include "support/folder_listing.h"

#include <filesystem>

#include "support/sim_runner.h"

namespace fs = std::filesystem;

std::set<std::string> Listing(const std::string& root, const std::string& skip) {
  std::set<std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), root).generic_string();
    // The added slash keeps a sibling such as "logs2" when skip is "logs".
    if (!skip.empty() && (rel == skip || rel.rfind(skip + "/", 0) == 0)) {
      if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
      continue;
    }
    out.insert(rel + (it->is_symlink() ? "@" : ""));
  }
  return out;
}

std::map<std::string, std::string> FilesBelow(const std::string& root,
                                              const std::set<std::string>& leaveOut) {
  std::map<std::string, std::string> out;
  for (auto& f : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(f.path(), root).generic_string();
    if (leaveOut.count(rel)) continue;
    // Links are tested first, because is_regular_file follows them.
    if (f.is_symlink())
      out[rel] = "<link>";
    else if (f.is_regular_file())
      out[rel] = ReadFile(f.path().string());
  }
  return out;
}
