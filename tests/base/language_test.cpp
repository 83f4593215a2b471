/*
 * Checks how a language is picked from environment variables, how its compiled catalogue is found
 * and parsed, and how Tr and LocalizedDataFile then answer; the Catalogues tests check the
 * translation files themselves. MakeCatalogue builds catalogue bytes in memory, so the parser
 * tests need no built file. MarkedTexts, ReadPo and Linguas read the source tree instead, which
 * must therefore be present when the tests run. Tr and LocalizedDataFile work from the global
 * language, so a test that assigns it puts back an empty tlanguage at its end, or later tests
 * would inherit its texts.
 */
#include "base/language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "graphics/font.h"
#include "platform/codepage.h"
#include "support/language_fixture.h"
#include "support/sim_runner.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = std::string(SKORVANE_SOURCE_DIR) + "/";

// A compiled catalogue in gettext's layout: header, both string tables, then the strings.
std::string MakeCatalogue(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian) {
  // Appends v as four bytes, whatever the machine's own order. For i = 0 the shift is 24 in big
  // endian and 0 in little, so 0x950412de begins with 95 or with de.
  auto word = [&](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      int shift = bigEndian ? 8 * (3 - i) : 8 * i;
      out += static_cast<char>((v >> shift) & 0xFF);
    }
  };
  const uint32_t n = static_cast<uint32_t>(entries.size());
  // Offsets count from the start of the data. The header is seven words, 28 bytes, and each table
  // row is a length and an offset, 8 bytes. With two entries the id table starts at 28, the string
  // table at 44 and the first string at 60.
  const uint32_t ids = 28, strs = ids + 8 * n;
  uint32_t at = strs + 8 * n;
  std::string head, tables, data;
  word(head, 0x950412de);
  word(head, 0);
  word(head, n);
  word(head, ids);
  word(head, strs);
  word(head, 0);
  word(head, 0);
  std::string idTable, strTable;
  for (const auto& [id, str] : entries) {
    word(idTable, static_cast<uint32_t>(id.size()));
    word(idTable, at);
    data += id + '\0';
    at += static_cast<uint32_t>(id.size()) + 1;
  }
  for (const auto& [id, str] : entries) {
    word(strTable, static_cast<uint32_t>(str.size()));
    word(strTable, at);
    data += str + '\0';
    at += static_cast<uint32_t>(str.size()) + 1;
  }
  return head + idTable + strTable + data;
}

// msgid -> msgstr of a .po file (single-line strings, as ours are written).
std::map<std::string, std::string> ReadPo(const std::string& path) {
  std::map<std::string, std::string> out;
  std::istringstream in(ReadFile(path));
  std::string line, id;
  bool haveId = false;
  // Takes what stands between the first quote and the last character of the line, which must be
  // the closing quote. \n becomes a line break; any other escape gives the character after the
  // backslash, so \" gives a quote.
  auto unquote = [](const std::string& s) {
    std::string q = s.substr(s.find('"') + 1);
    q.pop_back();
    std::string r;
    for (size_t i = 0; i < q.size(); ++i) {
      if (q[i] == '\\' && i + 1 < q.size()) {
        ++i;
        r += q[i] == 'n' ? '\n' : q[i];
      } else {
        r += q[i];
      }
    }
    return r;
  };
  // A long text goes on in quoted lines of its own after its msgid or msgstr line.
  std::string str;
  bool inStr = false;
  // Stores the entry once its last continuation line is in. The header, whose id is empty, is
  // dropped, while an empty msgstr is stored, so a caller can tell an untranslated text from a
  // missing one. A repeated id keeps the last text.
  auto flush = [&] {
    if (inStr && !id.empty()) out[id] = str;
    inStr = false;
  };
  while (std::getline(in, line)) {
    if (line.rfind("msgid \"", 0) == 0) {
      flush();
      id = unquote(line);
      haveId = true;
    } else if (line.rfind("msgstr \"", 0) == 0 && haveId) {
      str = unquote(line);
      inStr = true;
      haveId = false;
    } else if (line.rfind("\"", 0) == 0) {
      (inStr ? str : id) += unquote(line);
    } else {
      flush();
    }
  }
  flush();
  return out;
}

// Every text the code hands to Tr or TrMark, as written.
std::set<std::string> MarkedTexts() {
  std::set<std::string> texts;
  // Group 2 is the literal between the quotes, escapes left undecoded. \b keeps out longer names
  // that merely end in Tr, and the closing parenthesis must follow the quote at once, so a call
  // with a variable or with several joined literals is not collected.
  const std::regex marked(R"re(\bTr(Mark)?\("((?:[^"\\]|\\.)*)"\))re");
  for (const auto& entry : fs::recursive_directory_iterator(kSource + "src")) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name == "language.h") continue;  // the declarations' own comments
    const std::string text = ReadFile(entry.path().string());
    for (std::sregex_iterator it(text.begin(), text.end(), marked), end; it != end; ++it)
      texts.insert((*it)[2].str());
  }
  return texts;
}

std::vector<std::string> Linguas() {
  std::vector<std::string> langs;
  std::istringstream in(ReadFile(kSource + "po/LINGUAS"));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') langs.push_back(line);
  return langs;
}

}  // namespace

TEST(Language, ChosenFromTheVariablesInGettextsOrder) {
  const auto enOnly = [](const std::string& c) { return c == "en"; };
  // An empty result means the original German texts. LC_ALL and LC_MESSAGES each outrank LANG, and
  // an empty LC_ALL or LANGUAGE counts as unset. German in the LANGUAGE list ends the search, so
  // de:en gives no catalogue, while fr:en passes over the missing French and reaches en.
  struct Case {
    const char *languageList, *lcAll, *lcMessages, *lang;
    std::string chosen;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en_GB.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en", "en"},
      {nullptr, nullptr, nullptr, "en_US.UTF-8@euro", "en"},
      {nullptr, nullptr, nullptr, "C", ""},
      {nullptr, nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", ""},
      {nullptr, nullptr, nullptr, "fr_FR.UTF-8", ""},  // no catalogue: the original
      {"en", nullptr, nullptr, "de_DE.UTF-8", "en"},
      {"en", nullptr, nullptr, "C", ""},  // gettext ignores LANGUAGE under C
      {"en", nullptr, nullptr, nullptr, ""},
      {"en", nullptr, nullptr, "C.UTF-8", "en"},
      {"fr:en", nullptr, nullptr, "de_DE.UTF-8", "en"},
      {"de:en", nullptr, nullptr, "en_US.UTF-8", ""},
      {"fr", nullptr, nullptr, "en_US.UTF-8", ""},  // the list replaces the locale
      {":en_AU:", nullptr, nullptr, "de_DE", "en"},
      {"", nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, "de_DE.UTF-8", nullptr, "en_US.UTF-8", ""},
      {nullptr, "", nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, "en_US.UTF-8", "de_DE.UTF-8", "en"},
      {nullptr, nullptr, "C", "en_US.UTF-8", ""},
      {"en", "C", nullptr, "en_US.UTF-8", ""},
  };
  for (const Case& c : cases) {
    auto show = [](const char* v) { return v ? "\"" + std::string(v) + "\"" : std::string("unset"); };
    EXPECT_EQ(ChooseLanguage(c.languageList, c.lcAll, c.lcMessages, c.lang, enOnly), c.chosen)
        << "LANGUAGE " << show(c.languageList) << ", LC_ALL " << show(c.lcAll) << ", LC_MESSAGES "
        << show(c.lcMessages) << ", LANG " << show(c.lang);
  }
}

TEST(Language, RegionalAndModifierCataloguesComeBeforeTheLanguagesOwn) {
  std::vector<std::string> asked;
  // Refuses every candidate, so ChooseLanguage has to go through its whole list and asked records
  // the order. The character set UTF-8 is dropped before the first question.
  auto record = [&](const std::string& c) {
    asked.push_back(c);
    return false;
  };
  EXPECT_EQ(ChooseLanguage(nullptr, nullptr, nullptr, "en_GB.UTF-8@oxford", record), "");
  EXPECT_EQ(asked, (std::vector<std::string>{"en_GB@oxford", "en@oxford", "en_GB", "en"}));
  auto gb = [](const std::string& c) { return c == "en_GB" || c == "en"; };
  EXPECT_EQ(ChooseLanguage(nullptr, nullptr, nullptr, "en_GB.UTF-8", gb), "en_GB");
}

TEST(Language, CatalogueReadInEitherByteOrderWithoutHeaderContextsOrPluralTails) {
  // Only the plain translated texts should come back: the header's empty id, the id with a \x04
  // context mark and the empty translation are left out. Of a plural entry the part before the NUL
  // remains. Its lengths are given outright, 9 + 1 + 10 = 20 for the id, because a std::string
  // built from the bare literal would end at that NUL.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"", "Content-Type: text/plain; charset=UTF-8\n"},
      {"Zurueck", "Back"},
      {"Keine Beschreibung verf\xc3\xbc"
       "gbar.",
       "Caf\xc3\xa9"},
      {std::string("Menu\x04Optionen"), "Options (menu)"},
      {std::string("1 Spieler\0%d Spieler", 20), std::string("1 Player\0%d Players", 19)},
      {"Leer", ""},
  };
  for (bool bigEndian : {false, true}) {
    std::unordered_map<std::string, std::string> texts;
    std::string error;
    ASSERT_TRUE(ParseCatalogue(MakeCatalogue(entries, bigEndian), texts, error)) << error;
    const std::unordered_map<std::string, std::string> expected = {
        {"Zurueck", "Back"},
        {"Keine Beschreibung verf\xfcgbar.", "Caf\xe9"},  // Windows-1252 both sides
        {"1 Spieler", "1 Player"},
    };
    EXPECT_EQ(texts, expected) << (bigEndian ? "big" : "little") << " endian";
  }
}

TEST(Language, MalformedCataloguesAreRefusedWithAReason) {
  // 81 bytes: 28 of header, 32 of tables, 21 of strings, with Back at 73. The last bad sample
  // drops 6 bytes, so header and tables stay whole but the 75 bytes left cut Back in half.
  const std::string good = MakeCatalogue({{"Zurueck", "Back"}, {"Hoch", "Up"}}, false);
  std::string lyingCount = good;
  lyingCount[8] = '\x7f';  // 127 entries: the tables run past the end
  std::string lyingOffset = good;
  lyingOffset[28 + 8 + 4 + 2] = '\x7f';  // the second id starts far beyond the end
  for (const std::string& bad : {std::string(), good.substr(0, 27), std::string(40, 'x'), lyingCount,
                                 lyingOffset, good.substr(0, good.size() - 6)}) {
    std::unordered_map<std::string, std::string> texts = {{"stale", "entry"}};
    std::string error;
    EXPECT_FALSE(ParseCatalogue(bad, texts, error)) << bad.size() << " bytes";
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(texts.empty());
  }
}

TEST(Language, TrShowsTheCataloguesTextOrTheGermanOneInWindows1252) {
  language = tlanguage{};
  EXPECT_EQ(Tr("Zurueck"), "Zurueck");
  EXPECT_EQ(Tr("Keine Beschreibung verfügbar."), "Keine Beschreibung verf\xfcgbar.");
  language.code = "en";
  // The keys are in Windows-1252 while the source passes UTF-8, so Tr has to convert before it
  // looks up; otherwise the text with the umlaut would not be found.
  language.texts = {{"Zurueck", "Back"}, {"Keine Beschreibung verf\xfcgbar.", "None"}};
  EXPECT_EQ(Tr("Zurueck"), "Back");
  EXPECT_EQ(Tr("Keine Beschreibung verfügbar."), "None");
  EXPECT_EQ(Tr("Hoch"), "Hoch") << "a text the catalogue lacks stays German";
  language = tlanguage{};
}

TEST(Language, DataFilesInTheLanguagesFolderWinWhereTheyExist) {
  const std::string dir = MakeTempFolder("langdata");
  WriteFile(dir + "Level/brief1.txt", "de");
  WriteFile(dir + "Level/brief2.txt", "de");
  WriteFile(dir + "Level/EN/Brief1.TXT", "en");
  // The answer is a path as spelled on disk, so lower-case en finds Level/EN and brief1.txt finds
  // Brief1.TXT. en_GB has no folder and falls back to en; without a match the asked path comes
  // back.
  struct Case {
    std::string code, asked, found;
  } cases[] = {
      {"", dir + "Level/brief1.txt", dir + "Level/brief1.txt"},
      {"en", dir + "Level/brief1.txt", dir + "Level/EN/Brief1.TXT"},
      {"en", dir + "Level\\brief1.txt", dir + "Level/EN/Brief1.TXT"},
      {"en_GB", dir + "Level/brief1.txt", dir + "Level/EN/Brief1.TXT"},
      {"en", dir + "Level/brief2.txt", dir + "Level/brief2.txt"},  // a player's file without English
      {"fr", dir + "Level/brief1.txt", dir + "Level/brief1.txt"},
  };
  for (const Case& c : cases) {
    language = tlanguage{c.code, {}};
    EXPECT_EQ(LocalizedDataFile(c.asked), c.found) << c.code << " " << c.asked;
  }
  language = tlanguage{};
}

TEST(Language, CatalogueFoundBesideTheBuildsBinaryOrInTheInstalledLocaleFolder) {
  const std::string root = MakeTempFolder("langlayout");
  WriteFile(root + "build/game/locale/en/LC_MESSAGES/skorvane.mo", "x");
  WriteFile(root + "usr/share/locale/en/LC_MESSAGES/skorvane.mo", "x");
  fs::create_directories(root + "usr/bin");
  EXPECT_EQ(CatalogueFile(root + "build/game/", "en"), root + "build/game/locale/en/LC_MESSAGES/skorvane.mo");
  // Compared below with fs::equivalent, which asks for the same file, not the same spelling of its
  // path.
  const std::string installed = CatalogueFile(root + "usr/bin/", "en");
  ASSERT_FALSE(installed.empty());
  EXPECT_TRUE(fs::equivalent(installed, root + "usr/share/locale/en/LC_MESSAGES/skorvane.mo")) << installed;
  EXPECT_EQ(CatalogueFile(root + "build/game/", "fr"), "");
}

TEST(Catalogues, EveryMarkedTextIsInTheTemplateAndTranslatedInEveryLanguage) {
  const std::set<std::string> marked = MarkedTexts();
  ASSERT_GT(marked.size(), 40u);
  const auto pot = ReadPo(kSource + "po/skorvane.pot");
  std::set<std::string> potIds;
  for (const auto& [id, str] : pot) potIds.insert(id);
  EXPECT_EQ(potIds, marked) << "run scripts/update-po.sh";
  const std::vector<std::string> langs = Linguas();
  ASSERT_FALSE(langs.empty());
  for (const std::string& lang : langs) {
    const auto po = ReadPo(kSource + "po/" + lang + ".po");
    for (const std::string& id : marked) {
      auto it = po.find(id);
      ASSERT_NE(it, po.end()) << lang << ": \"" << id << "\" missing; run scripts/update-po.sh";
      EXPECT_FALSE(it->second.empty()) << lang << ": \"" << id << "\" untranslated";
    }
  }
}

TEST(Catalogues, EnglishTextsUseOnlyTheFontsGlyphs) {
  const auto po = ReadPo(kSource + "po/en.po");
  ASSERT_FALSE(po.empty());
  for (const auto& [id, str] : po) {
    for (char ch : W1252(str)) {
      // The font is asked for the lower-case glyph of A to Z; other characters, accented capitals
      // included, are looked up as they are. Only a space may lack a glyph.
      const char lower = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
      EXPECT_TRUE(ch == ' ' || GlyphIndex(lower) >= 0) << "\"" << str << "\": '" << ch << "'";
    }
  }
}

TEST(Catalogues, TheBuiltEnglishCatalogueNamesTheMenuAsAsked) {
  EnglishTexts english;
  // Stops here if the catalogue was not loaded, as Tr would then answer in German; Credits and
  // Scores, alike in both languages, would still pass.
  ASSERT_EQ(language.code, "en");
  const std::map<std::string, std::string> menu = {
      {"Neues Spiel", "New Game"}, {"Levelwahl", "Select Level"},
      {"Credits", "Credits"},      {"Spielersetup", "Player Setup"},
      {"Zurueck", "Back"},         {"Steuerung", "Controls"},
      {"Scores", "Scores"},        {"1 Spieler", "1 Player"},
      {"2 Spieler", "2 Players"},  {"Wechseln", "Change"},
      {"Optionen", "Options"},
  };
  for (const auto& [german, english] : menu) EXPECT_EQ(Tr(german.c_str()), english);
}
