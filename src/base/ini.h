// The one INI reader and writer of the game (config.ini, level files, enemy files, Bitmaps.gfx,
// Music.msx). Section and key names match without regard to letter case; the first of duplicated
// sections or keys wins; a missing key or malformed number gives the caller's default.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class IniFile {
 public:
  // Reads the file; a missing or unreadable file reads as empty (false returned).
  bool Load(const std::string& path);
  void LoadFromText(const std::string& text);

  bool HasKey(const std::string& section, const std::string& key) const;
  bool HasSection(const std::string& section) const;
  // Value as written, blanks around it removed; def when the key is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def = "") const;
  // Decimal or 0x hexadecimal; def when missing or not a number.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
  // Low 8 bits of ReadInteger.
  uint8_t ReadByte(const std::string& section, const std::string& key, int32_t def) const;
  // Point as decimal mark whatever the locale; def when missing or malformed.
  double ReadFloat(const std::string& section, const std::string& key, double def) const;

  // Updates the first occurrence in place, or appends the key to the section (created at the
  // end when missing). Every other line is kept as it was.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  // Shortest form with 15 significant digits: 1, 0.5, 1.2.
  void WriteFloat(const std::string& section, const std::string& key, double value);

  std::string Text() const;
  // Replaces the file whole (temporary file, flush, rename): a crash never leaves it torn.
  bool Save(const std::string& path) const;

 private:
  void Reindex();
  std::vector<std::string> lines_;
  bool crlf_ = true;
  std::unordered_map<std::string, std::string> values_;
  std::unordered_map<std::string, bool> sections_;
};

// Number parsing shared with the other text readers (levels.txt and the like).
bool ParseIniInteger(const std::string& text, int32_t& out);
bool ParseIniFloat(const std::string& text, double& out);
std::string FormatIniFloat(double value);
std::string TrimBlanks(const std::string& s);
std::string LowerAscii(std::string s);
