// What a folder holds, for tests that must show nothing landed where it should not.
#pragma once
#include <map>
#include <set>
#include <string>

// Every path below root (files and folders; links listed with a trailing '@', never followed),
// relative to it; the path skip and what lies below it left out.
std::set<std::string> Listing(const std::string& root, const std::string& skip = "");
// The regular files and links below root with their bytes ("<link>" for a link), relative to it;
// the names in leaveOut (relative) left out.
std::map<std::string, std::string> FilesBelow(const std::string& root,
                                              const std::set<std::string>& leaveOut = {});
