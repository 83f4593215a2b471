/*
 * Resets the shared language state, fills its texts from the English catalogue, and resets it
 * again on destruction so that English texts don't leak into later tests.
 */
#include "support/language_fixture.h"

#include <gtest/gtest.h>

#include "base/language.h"
#include "base/paths.h"

EnglishTexts::EnglishTexts() {
  language = tlanguage{};
  const std::string path = CatalogueFile(std::string(SKORVANE_GAME_DIR) + "/", "en");
  std::string bytes, error;
  EXPECT_TRUE(!path.empty() && ReadWholeFile(path, bytes)) << "no English catalogue in " << SKORVANE_GAME_DIR;
  EXPECT_TRUE(ParseCatalogue(bytes, language.texts, error)) << error;
  language.code = "en";
}

EnglishTexts::~EnglishTexts() {
  language = tlanguage{};
}
