// The English versions of the data's texts (briefings line by line, picture labels, level
// messages, credits, end text), keyed by the German text they translate. The game reads them
// from en/ beside the German files; the German files are written as before.
#pragma once
#include <string>
#include <vector>

// The English of a German text; an empty text stays empty. The generator stops on a German
// text without English, so no text of the campaign is left untranslated.
std::string English(const std::string& german);
std::vector<std::string> English(const std::vector<std::string>& german);
