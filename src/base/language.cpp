// The player's language and its catalogue. Our own reader instead of the C library's gettext:
// that one ignores every catalogue while the locale isn't generated, and many systems have only
// C.UTF-8.
#include "base/language.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/paths.h"
#include "platform/codepage.h"

// The installed locale folder relative to the installed binary (set by the build).
#ifndef SKORVANE_LOCALE_FROM_BIN
#define SKORVANE_LOCALE_FROM_BIN "../share/locale"
#endif

tlanguage language;

namespace {

constexpr const char* kDomain = "skorvane";

bool IsSet(const char* v) {
  return v != nullptr && v[0] != '\0';
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= list.size()) {
    size_t colon = list.find(':', start);
    if (colon == std::string::npos) colon = list.size();
    if (colon > start) parts.push_back(list.substr(start, colon - start));
    start = colon + 1;
  }
  return parts;
}

// Catalogue names to try for one locale name ll_CC.codeset@modifier, most specific first; the
// codeset never names a catalogue.
std::vector<std::string> Variants(const std::string& name) {
  std::string rest = name, modifier;
  size_t at = rest.find('@');
  if (at != std::string::npos) {
    modifier = rest.substr(at);
    rest.erase(at);
  }
  size_t dot = rest.find('.');
  if (dot != std::string::npos) rest.erase(dot);
  std::string ll = rest, cc;
  size_t underscore = rest.find('_');
  if (underscore != std::string::npos) {
    ll = rest.substr(0, underscore);
    cc = rest.substr(underscore);
  }
  std::vector<std::string> out;
  if (ll.empty()) return out;
  if (!modifier.empty()) {
    if (!cc.empty()) out.push_back(ll + cc + modifier);
    out.push_back(ll + modifier);
  }
  if (!cc.empty()) out.push_back(ll + cc);
  out.push_back(ll);
  return out;
}

// Codes come from the environment and become parts of a path.
bool SafeCode(const std::string& code) {
  if (code.empty() || code.size() > 32) return false;
  for (char c : code) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '@' || c == '-';
    if (!ok) return false;
  }
  return true;
}

uint32_t Word(const std::string& b, size_t at, bool bigEndian) {
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return bigEndian ? byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3)
                   : byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
}

}  // namespace

std::string ChooseLanguage(const char* languageList, const char* lcAll, const char* lcMessages,
                           const char* lang, const std::function<bool(const std::string&)>& hasCatalogue) {
  std::string locale = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : IsSet(lang) ? lang : "C";
  // NOTE: gettext ignores LANGUAGE under the C locale, and the list, when used, replaces the
  // locale: it is not tried after the list.
  std::vector<std::string> names = {locale};
  if (locale != "C" && locale != "POSIX" && IsSet(languageList)) names = SplitList(languageList);
  for (const std::string& name : names) {
    if (name == "C" || name == "POSIX") return "";
    std::vector<std::string> variants = Variants(name);
    if (variants.empty()) continue;
    // ll is last; German and C.UTF-8 mean the original.
    const std::string& ll = variants.back();
    if (ll == "de" || ll == "C") return "";
    for (const std::string& v : variants) {
      if (hasCatalogue(v)) return v;
    }
  }
  return "";
}

bool ParseCatalogue(const std::string& bytes, std::unordered_map<std::string, std::string>& texts,
                    std::string& error) {
  texts.clear();
  if (bytes.size() < 28) {
    error = "too short for a catalogue";
    return false;
  }
  bool bigEndian = false;
  if (Word(bytes, 0, false) != 0x950412deu) {
    bigEndian = true;
    if (Word(bytes, 0, true) != 0x950412deu) {
      error = "not a compiled catalogue";
      return false;
    }
  }
  if ((Word(bytes, 4, bigEndian) >> 16) > 1) {
    error = "unknown catalogue revision";
    return false;
  }
  const uint64_t count = Word(bytes, 8, bigEndian);
  const uint64_t ids = Word(bytes, 12, bigEndian);
  const uint64_t strs = Word(bytes, 16, bigEndian);
  const uint64_t size = bytes.size();
  if (ids + 8 * count > size || strs + 8 * count > size) {
    error = "string tables beyond the end";
    return false;
  }
  auto entry = [&](uint64_t table, uint64_t i, std::string& out) {
    const uint64_t len = Word(bytes, static_cast<size_t>(table + 8 * i), bigEndian);
    const uint64_t at = Word(bytes, static_cast<size_t>(table + 8 * i + 4), bigEndian);
    if (at + len > size) return false;
    out.assign(bytes, static_cast<size_t>(at), static_cast<size_t>(len));
    return true;
  };
  for (uint64_t i = 0; i < count; ++i) {
    std::string id, str;
    if (!entry(ids, i, id) || !entry(strs, i, str)) {
      texts.clear();
      error = "string " + std::to_string(i) + " beyond the end";
      return false;
    }
    // The header has the empty id; a context is joined to its id by EOT; plural forms follow
    // their first form after a NUL, and we show only the first.
    if (id.empty() || id.find('\x04') != std::string::npos) continue;
    id = id.substr(0, id.find('\0'));
    str = str.substr(0, str.find('\0'));
    if (str.empty()) continue;
    texts[W1252(id)] = W1252(str);
  }
  return true;
}

std::string CatalogueFile(const std::string& exeFolder, const std::string& code) {
  const std::string rel = code + "/LC_MESSAGES/" + kDomain + ".mo";
  for (const std::string& folder : {exeFolder + "locale/", exeFolder + SKORVANE_LOCALE_FROM_BIN + "/"}) {
    if (FileExists(folder + rel)) return folder + rel;
  }
  return "";
}

std::string SystemLanguage() {
  const std::string exe = ExecutableFolder();
  return ChooseLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                        std::getenv("LANG"),
                        [&](const std::string& c) { return SafeCode(c) && !CatalogueFile(exe, c).empty(); });
}

void SetUpLanguage() {
  std::string code = SystemLanguage();
  std::string error;
  if (!UseLanguage(code, &error))
    std::fprintf(stderr, "skorvane: %s; the texts stay German\n", error.c_str());
}

bool UseLanguage(const std::string& code, std::string* why) {
  language = tlanguage{};
  if (code.empty()) return true;
  const std::string path = SafeCode(code) ? CatalogueFile(ExecutableFolder(), code) : "";
  std::string bytes, error;
  if (path.empty()) {
    error = "not found";
  } else if (!ReadWholeFile(path, bytes)) {
    error = "can't be read";
  } else if (ParseCatalogue(bytes, language.texts, error)) {
    language.code = code;
    return true;
  }
  if (why) *why = "catalogue " + (path.empty() ? code : path) + ": " + error;
  language = tlanguage{};
  return false;
}

std::string Tr(const char* german) {
  std::string key = W1252(german);
  if (!language.texts.empty()) {
    auto it = language.texts.find(key);
    if (it != language.texts.end()) return it->second;
  }
  return key;
}

std::string LocalizedDataFile(const std::string& path) {
  if (language.code.empty()) return path;
  const size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A regional catalogue (en_GB) still takes the language's data (en).
  std::vector<std::string> codes = {language.code};
  const size_t cut = language.code.find_first_of("_@");
  if (cut != std::string::npos) codes.push_back(language.code.substr(0, cut));
  for (const std::string& code : codes) {
    const std::string localized = ResolvePath(folder + code + "/" + name);
    if (FileExists(localized)) return localized;
  }
  return path;
}
