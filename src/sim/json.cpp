// Game text and colours in the harness's JSON.
#include "sim/json.h"

#include <cstdio>

#include "base/text.h"

// Builds JSON values for text and colours and prints them; text becomes UTF-8 on entry, so
// JsonLine can dump it.
json GameText(const std::string& text) {
  return Utf8From1252(text);
}

// Starting from array() makes an empty list print as [] instead of null.
json GameTexts(const std::vector<std::string>& texts) {
  json list = json::array();
  for (const std::string& t : texts) list.push_back(GameText(t));
  return list;
}

// Zero-padded to eight digits: 0xFF gives "#000000FF".
json Colour(uint32_t argb) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%08X", argb);
  return buf;
}

std::string JsonLine(const json& value) {
  return value.dump();
}
