// The tests' view of the harness's state dumps and logs, parsed by nlohmann-json: plain values
// whose missing keys and indices read as null, so a wrong dump fails a comparison, not the run.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Json {
  enum Type { Null, Bool, Number, String, Array, Object } type = Null;
  bool b = false;
  double num = 0;
  std::string str;
  std::vector<Json> arr;
  std::map<std::string, Json> obj;

  bool has(const std::string& key) const { return type == Object && obj.count(key) != 0; }
  // Missing keys and out-of-range indices give a Null value (tests then fail on the comparison).
  const Json& operator[](const std::string& key) const;
  const Json& operator[](size_t i) const;
  size_t size() const { return type == Array ? arr.size() : obj.size(); }
  double d() const { return num; }
  long long i() const { return static_cast<long long>(num); }
};

// Throws std::runtime_error on malformed text.
Json ParseJson(const std::string& text);
// One object per line (draw logs, audio logs).
std::vector<Json> ParseJsonLines(const std::string& text);

// Equal in type and value all the way down; an object's keys in any order.
bool SameJson(const Json& a, const Json& b);
