// JSON of the harness's state dumps and logs, on nlohmann::ordered_json: keys keep the order they
// are set in, which the dumps' readers and the stored samples rely on.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;

// Game text is Windows-1252; JSON strings must be UTF-8 (the library refuses anything else).
json GameText(const std::string& text);
json GameTexts(const std::vector<std::string>& texts);
// "#AARRGGBB"
json Colour(uint32_t argb);
// Compact, on one line, as the dumps and logs are written.
std::string JsonLine(const json& value);
