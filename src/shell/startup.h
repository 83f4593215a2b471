// The start-up sequence and the shutdown.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

extern bool packFound;
extern bool skipSave;
extern bool startupSucceeded;

enum class StartupEnd { Running, Normal, ConfigMissing, Terminated, IoFailure };
extern StartupEnd startupEnd;
// Why the start-up stopped (the configuration text, the failed step or the I/O error).
extern std::string startupError;

// How the start-up reports a message box (the game shows one, the harness writes stderr).
extern std::function<void(const std::string& title, const std::string& text)> showMessageHook;
// Set by the harness: the program folder instead of the binary's folder.
extern std::string programFolderOverride;
// Set by the harness: no window at all (recording device).
extern bool headlessStartup;
// Set by the game: a display nobody can see that SDL fell back to stops the start-up at the
// display step (the harness runs unseen on purpose).
extern bool requireVisibleDisplay;
// Set by the harness after seeding the generator itself.
extern bool fixedRandomSeed;
// Set while a replay plays: its options and scores are not the player's, so the shutdown writes
// nothing back.
extern bool keepPlayerFiles;

void RunStartup();
// Removes the extraction folder tree; false when a file could not be deleted.
bool DeleteFolder(const std::string& path);
// The main window's destruction: writes configuration, progress and scores, releases everything.
void Shutdown();

// The data pack's password (a build setting).
const std::string& PackPassword();
