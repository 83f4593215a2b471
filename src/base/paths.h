// Program and data folders, and file names resolved the way the data files spell them:
// backslashes as separators and letter case ignored, on a case-sensitive file system.
#pragma once
#include <string>

// All three end with '/'. programFolder holds what ships with the game (config.ini as shipped,
// data.pak or the data folders, Music); dataFolder is where the data is read from (the extraction
// folder of the pack, or programFolder); userFolder receives what the game writes (config.ini,
// scores.ini, Game.sav, skorvane.log, the extraction folder).
extern std::string programFolder;
extern std::string dataFolder;
extern std::string userFolder;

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

// The program folder seen from the binary's folder: the binary's own folder when the game lies
// beside it (the build layout: config.ini, data.pak or Level there), else the installed data
// folder relative to it (bin/../share/skorvane) when that exists, else the binary's own folder.
// installed tells which of the two was taken.
std::string FindProgramFolder(const std::string& exeFolder, bool& installed);
// $XDG_DATA_HOME/skorvane/, or $HOME/.local/share/skorvane/ when XDG_DATA_HOME is unset, empty or
// relative; empty when no absolute home is known either. Arguments may be null.
std::string UserDataFolder(const char* xdgDataHome, const char* home);
// Where the player's files go: an installed game never writes into its own tree (another user,
// or root, may run it too); the build layout keeps them beside the game while it may write there.
std::string ChooseUserFolder(const std::string& programFolder, bool installed, bool writable,
                             const std::string& userDataFolder);
// The process may create files in folder.
bool FolderWritable(const std::string& folder);
// Makes a user folder apart from the program folder ready: creates what is missing of it (0700:
// it will hold the decrypted extraction folder) and, when it has no config.ini yet, copies the
// shipped one into it. False with a reason when that fails.
bool PrepareUserFolder(const std::string& programFolder, const std::string& userFolder, std::string& error);
// Sets programFolder and userFolder for a start: from the binary's place, or from override (the
// harness's program folder, never an installed layout), and prepares a separate user folder.
// False with a reason when no user folder can be found or prepared; userFolder is then empty and
// nothing may be written.
bool SetUpFolders(const std::string& override, std::string& error);
