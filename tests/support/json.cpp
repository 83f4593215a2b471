/*
 * Parses text with nlohmann-json and copies the result into the tests' own Json tree. Lookups on
 * that tree fall back to one shared null value, so chained lookups through missing parts still
 * work. SameJson compares two such trees recursively.
 */
#include "support/json.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace {
// Lookups return references, so the null they fall back to must outlive each call.
const Json kNull;

Json From(const nlohmann::json& v) {
  using value_t = nlohmann::json::value_t;
  Json out;
  switch (v.type()) {
    case value_t::boolean:
      out.type = Json::Bool;
      out.b = v.get<bool>();
      break;
    case value_t::number_integer:
    case value_t::number_unsigned:
    case value_t::number_float:
      out.type = Json::Number;
      // Integers become doubles too, so 1 and 1.0 compare equal, and integers beyond 2^53 may lose
      // their last digits.
      out.num = v.get<double>();
      break;
    case value_t::string:
      out.type = Json::String;
      out.str = v.get<std::string>();
      break;
    case value_t::array:
      out.type = Json::Array;
      out.arr.reserve(v.size());
      for (const nlohmann::json& e : v) out.arr.push_back(From(e));
      break;
    case value_t::object:
      out.type = Json::Object;
      for (const auto& [key, e] : v.items()) out.obj.emplace(key, From(e));
      break;
    default:
      break;  // null
  }
  return out;
}
}  // namespace

const Json& Json::operator[](const std::string& key) const {
  if (type != Object) return kNull;
  auto it = obj.find(key);
  return it == obj.end() ? kNull : it->second;
}

const Json& Json::operator[](size_t i) const {
  if (type != Array || i >= arr.size()) return kNull;
  return arr[i];
}

Json ParseJson(const std::string& text) {
  try {
    // Library errors are turned into std::runtime_error, so callers need not know the parser.
    return From(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("json: ") + e.what());
  }
}

std::vector<Json> ParseJsonLines(const std::string& text) {
  std::vector<Json> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines are skipped; a malformed line throws and gives up the whole list.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out.push_back(ParseJson(line));
  }
  return out;
}

bool SameJson(const Json& a, const Json& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case Json::Null:
      return true;
    case Json::Bool:
      return a.b == b.b;
    case Json::Number:
      return a.num == b.num;
    case Json::String:
      return a.str == b.str;
    case Json::Array:
      if (a.arr.size() != b.arr.size()) return false;
      for (size_t i = 0; i < a.arr.size(); ++i)
        if (!SameJson(a.arr[i], b.arr[i])) return false;
      return true;
    case Json::Object:
      // With equal sizes, finding each key of a in b proves the key sets equal. has() is needed
      // because a missing key would otherwise equal a null value.
      if (a.obj.size() != b.obj.size()) return false;
      for (const auto& [k, v] : a.obj)
        if (!b.has(k) || !SameJson(v, b[k])) return false;
      return true;
  }
  return false;
}
