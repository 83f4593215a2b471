// The player's language: which catalogue the environment picks, the catalogue itself (a gettext
// .mo file keyed by the German text) and the data files written in that language.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>

// NOTE: German is the original, not a catalogue: an empty code shows every text as written.
struct tlanguage {
  std::string code;                                    // catalogue name ("en"), empty for German
  std::unordered_map<std::string, std::string> texts;  // German -> shown, both Windows-1252
};
extern tlanguage language;

// gettext's choice from the variables alone (the locale need not be generated): LC_ALL, else
// LC_MESSAGES, else LANG names the locale; unless that is C or POSIX, LANGUAGE's colon list goes
// first. The first language named that is German (or C) or has a catalogue wins; ll_CC tries
// ll_CC then ll. Empty for German. Null and empty variables count as unset.
std::string ChooseLanguage(const char* languageList, const char* lcAll, const char* lcMessages,
                           const char* lang, const std::function<bool(const std::string&)>& hasCatalogue);

// Parses a compiled catalogue (either byte order); UTF-8 ids and texts become Windows-1252.
// Entries with a context or an empty text are left out. False with a reason when malformed.
bool ParseCatalogue(const std::string& bytes, std::unordered_map<std::string, std::string>& texts,
                    std::string& error);

// Where the compiled catalogue of code lies beside the binary in exeFolder: the build's
// locale/<code>/LC_MESSAGES/skorvane.mo, else the installed share/locale one; empty if neither.
std::string CatalogueFile(const std::string& exeFolder, const std::string& code);

// The catalogue code the process's environment picks ("" for German).
std::string SystemLanguage();
// Picks the language from the process's environment and loads its catalogue. A catalogue that
// can't be read leaves German, with one line on stderr (the log stays the game's German record).
void SetUpLanguage();
// Switches to the catalogue of code ("" for German), as a replay recorded in it asks. False (and
// German, with the reason in why) when this installation has no usable catalogue of that name.
bool UseLanguage(const std::string& code, std::string* why = nullptr);

// The text shown for a German source text (UTF-8 as written in the code), in Windows-1252.
std::string Tr(const char* german);
// Marks a German text for the catalogue where it is translated later, through Tr.
constexpr const char* TrMark(const char* german) {
  return german;
}

// The language's version of a data file: path with <code>/ before its file name when the
// language has one there (resolved), else path itself. Always path for German.
std::string LocalizedDataFile(const std::string& path);
