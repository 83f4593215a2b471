// ZIP archives written by tests: data packs with hostile entries, damaged bytes and lying sizes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
  enum Kind { File, Folder, Link } kind = File;
  std::string name;
  std::string data;     // a file's bytes, or a link's target
  bool encrypt = true;  // AES-256 with the archive's password
  bool store = false;   // no compression
  uint64_t zeros = 0;   // when > 0: the file is this many zero bytes, streamed
};

// Writes the entries in order; "" on success, else the reason.
std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries,
                     const std::string& password);
// The files of the game folder's data folders (Data, Gfx, Level, Enm), stored and encrypted;
// sounds and music are left out (the start-up goes on without them, and the pack is half as big).
std::vector<ZipEntry> GameDataEntries(const std::string& gameFolder);
// A program folder prog for a start from a data pack: config.ini and Music of the game folder,
// and data.pak of GameDataEntries followed by extra. "" on success, else the reason.
std::string WritePackedProgramFolder(const std::string& prog, const std::vector<ZipEntry>& extra,
                                     const std::string& password);
// Flips the byte at offset within the stored data of the entry named name; false when not found.
bool CorruptEntryData(const std::string& path, const std::string& name, size_t offset);
// Writes size as the entry's uncompressed size into both its headers; false when not found.
bool PatchUncompressedSize(const std::string& path, const std::string& name, uint32_t size);
