// Program and data folders, and file names resolved the way the data files spell them:
// backslashes as separators and letter case ignored, on a case-sensitive file system.
#pragma once
#include <string>

// Both end with '/'.
extern std::string programFolder;
extern std::string dataFolder;

// Turns a game path ("C:/game/\Level\levels.txt", "data\Font.BMP") into an existing path when
// one matches without regard to letter case; otherwise the normalised path as written (so a
// create or an error message names what was asked for).
std::string ResolvePath(const std::string& path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Reads a whole file; false when it can't be opened.
bool ReadWholeFile(const std::string& path, std::string& out);
// The folder the running binary lies in, ending with '/'.
std::string ExecutableFolder();
