// The start-up log "skorvane.log" in the program folder: plain CRLF lines, Windows-1252 bytes.
#pragma once
#include <string>

// Creates (or empties) folder + "skorvane.log"; false when it can't be created.
bool LogCreate(const std::string& folder);
// Appends text and CRLF; the file is opened and closed for every line so nothing is lost on a
// crash. Text is Windows-1252 (see W1252). False when the file can't be written; a call before
// LogCreate is ignored.
bool LogWrite(const std::string& text);
// The path LogCreate bound, empty before.
const std::string& LogPath();
