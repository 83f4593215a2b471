// The build's English catalogue loaded for a test's own process, as the game loads it for a
// player on an English desktop; German again when the test ends.
#pragma once

class EnglishTexts {
 public:
  EnglishTexts();
  ~EnglishTexts();
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;
};
