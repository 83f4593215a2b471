// INI reading and in-place writing.
#include "base/ini.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/atomicfile.h"
#include "base/paths.h"

// Keeps an INI file as a list of lines and answers lookups from a hash index built over them.
// Loading splits the text and builds the index; writing edits the lines and rebuilds it, so the
// lines are what counts and the index is only derived. Section and key names are trimmed and
// lower-cased on both sides of a lookup, which makes letter case irrelevant. Saving joins the
// lines again, so comments and unknown entries pass through. The number parsers refuse malformed
// text as a whole instead of taking a valid beginning.
std::string TrimBlanks(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return s.substr(a, b - a);
}

// Changes only the bytes A to Z, so the result doesn't depend on the locale and the bytes of
// umlauts stay as they are.
std::string LowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Writes out only on success, so a caller may keep its own default there. Signs, decimal and 0x
// digits are accepted; any other character refuses the whole text.
bool ParseIniInteger(const std::string& raw, int32_t& out) {
  std::string t = TrimBlanks(raw);
  if (t.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (t[i] == '+' || t[i] == '-') {
    neg = t[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Refuses a sign or a 0x prefix with no digits after it.
  if (i >= t.size()) return false;
  uint64_t v = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    // Tested after each digit, so v is at most 32 bits wide before the next step and the 64-bit
    // product can't overflow, however long the text is.
    if (v > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    // Hexadecimal fills all 32 bits: 0xFFFFFFFF is -1.
    uint32_t bits = static_cast<uint32_t>(v);
    if (neg) bits = 0u - bits;
    out = static_cast<int32_t>(bits);
    return true;
  }
  if (!neg && v > 2147483647ull) return false;
  if (neg && v > 2147483648ull) return false;
  // Negated in 64 bits because -2147483648 is valid while 2147483648 doesn't fit in an int32_t.
  out = neg ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  return true;
}

bool ParseIniFloat(const std::string& raw, double& out) {
  std::string t = TrimBlanks(raw);
  if (t.empty()) return false;
  // Only sign, digits, one point and an exponent: strtod alone would take "nan", "inf" and hex.
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') digits = true;
    else if (c == '.' && !point) point = true;
    else break;
  }
  // At least one digit is needed before the exponent: ".5" and "1." pass, "." and "nan" don't.
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool expDigits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) expDigits = true;
    if (!expDigits) return false;
  }
  // Anything left over refuses the value: "1.2.3" stops at the second point and fails here.
  if (i != t.size()) return false;
  // Parse with the C locale's point regardless of the process locale.
  double value = 0;
  if (std::sscanf(t.c_str(), "%lf", &value) != 1) return false;
  out = value;
  return true;
}

std::string FormatIniFloat(double value) {
  char buf[64];
  // 15 digits hide the rounding noise of a double: 0.1 + 0.2 is written as 0.3.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

namespace {
std::string IndexKey(const std::string& section, const std::string& key) {
  // The separator keeps the two names apart: without it, section "ab" with key "c" would share an
  // entry with section "a" and key "bc".
  return LowerAscii(TrimBlanks(section)) + '\x01' + LowerAscii(TrimBlanks(key));
}

bool IsSectionLine(const std::string& line, std::string& name) {
  std::string t = TrimBlanks(line);
  if (t.size() < 2 || t.front() != '[') return false;
  // Text behind the bracket is ignored, so "[Gen] ; note" still opens Gen.
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = TrimBlanks(t.substr(1, close - 1));
  return true;
}

bool IsKeyLine(const std::string& line, std::string& key, std::string& value) {
  std::string t = TrimBlanks(line);
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
  // Splits at the first equals sign, so "a=b=c" has the value "b=c". A comment behind a value
  // belongs to the value: "music=1 ; on" is not a number, and ReadInteger returns the default.
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = TrimBlanks(t.substr(0, eq));
  value = TrimBlanks(t.substr(eq + 1));
  return !key.empty();
}
}  // namespace

bool IniFile::Load(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    // Clears what an earlier load left, so a failed load doesn't answer with old values.
    LoadFromText("");
    return false;
  }
  LoadFromText(text);
  return true;
}

void IniFile::LoadFromText(const std::string& text) {
  lines_.clear();
  // One CRLF makes the whole file CRLF when it is saved; an empty or missing file starts with CRLF
  // too.
  crlf_ = text.empty() || text.find("\r\n") != std::string::npos;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  Reindex();
}

// Has to run after every change to lines_, or the readers would answer from old values. Keys above
// the first section are not indexed.
void IniFile::Reindex() {
  values_.clear();
  sections_.clear();
  std::string section;
  bool inSection = false;
  for (const std::string& line : lines_) {
    std::string name, key, value;
    if (IsSectionLine(line, name)) {
      section = name;
      inSection = true;
      sections_.emplace(LowerAscii(name), true);
    } else if (inSection && IsKeyLine(line, key, value)) {
      values_.emplace(IndexKey(section, key), value);  // emplace keeps the first
    }
  }
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  return values_.count(IndexKey(section, key)) != 0;
}

bool IniFile::HasSection(const std::string& section) const {
  return sections_.count(LowerAscii(TrimBlanks(section))) != 0;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  auto it = values_.find(IndexKey(section, key));
  return it == values_.end() ? def : it->second;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
  auto it = values_.find(IndexKey(section, key));
  if (it == values_.end()) return def;
  int32_t v;
  return ParseIniInteger(it->second, v) ? v : def;
}

uint8_t IniFile::ReadByte(const std::string& section, const std::string& key, int32_t def) const {
  // The mask applies to the default as well: 256 becomes 0 and -1 becomes 255.
  return static_cast<uint8_t>(ReadInteger(section, key, def) & 0xFF);
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
  auto it = values_.find(IndexKey(section, key));
  if (it == values_.end()) return def;
  double v;
  return ParseIniFloat(it->second, v) ? v : def;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  std::string wantSection = LowerAscii(TrimBlanks(section));
  std::string wantKey = LowerAscii(TrimBlanks(key));
  bool inTarget = false, found = false;
  // Moves only on the section header and on key lines, so a new key goes directly below the last
  // key and above blank lines or comments that end the section.
  size_t lastInSection = 0;  // line after which a new key goes
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string name, k, v;
    if (IsSectionLine(lines_[i], name)) {
      if (found) break;  // only the first section of that name counts
      inTarget = LowerAscii(name) == wantSection;
      if (inTarget) {
        found = true;
        lastInSection = i;
      }
    } else if (inTarget) {
      if (IsKeyLine(lines_[i], k, v)) {
        if (LowerAscii(k) == wantKey) {
          size_t eq = lines_[i].find('=');
          // Keeps the key's spelling and everything up to the equals sign; the rest of the line is
          // replaced. Writing 7 over "Key = 5" gives "Key =7".
          lines_[i] = lines_[i].substr(0, eq + 1) + value;
          Reindex();
          return;
        }
        lastInSection = i;
      }
    }
  }
  if (found) {
    // With no key in the section yet, lastInSection is the header, and the new line goes right
    // below it.
    lines_.insert(lines_.begin() + static_cast<long>(lastInSection) + 1, key + "=" + value);
  } else {
    // Sets the new section off with a blank line, unless the file is empty or already ends with
    // one.
    if (!lines_.empty() && !TrimBlanks(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + section + "]");
    lines_.push_back(key + "=" + value);
  }
  Reindex();
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FormatIniFloat(value));
}

std::string IniFile::Text() const {
  std::string out;
  const char* eol = crlf_ ? "\r\n" : "\n";
  for (const std::string& line : lines_) {
    out += line;
    // Each line gets an ending, so a file whose last line had none gains one when saved.
    out += eol;
  }
  return out;
}

bool IniFile::Save(const std::string& path) const {
  std::string error;
  // The reason for a failure stays here; the caller learns only that saving failed.
  return WriteFileAtomic(ResolvePath(path), Text(), error);
}
