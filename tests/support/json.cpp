#include "support/json.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {
const Json kNull;

struct Parser {
  const std::string& s;
  size_t p = 0;
  void Ws() {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\n' || s[p] == '\r' || s[p] == '\t')) ++p;
  }
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("json: ") + what + " at " + std::to_string(p));
  }
  void Expect(char c) {
    Ws();
    if (p >= s.size() || s[p] != c) Fail("unexpected character");
    ++p;
  }
  std::string Str() {
    Expect('"');
    std::string out;
    while (p < s.size() && s[p] != '"') {
      char c = s[p++];
      if (c == '\\') {
        if (p >= s.size()) Fail("bad escape");
        char e = s[p++];
        switch (e) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'r': out += '\r'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'u': {
            if (p + 4 > s.size()) Fail("bad \\u");
            unsigned cp = static_cast<unsigned>(std::stoul(s.substr(p, 4), nullptr, 16));
            p += 4;
            if (cp < 0x80) out += static_cast<char>(cp);
            else if (cp < 0x800) {
              out += static_cast<char>(0xC0 | (cp >> 6));
              out += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
              out += static_cast<char>(0xE0 | (cp >> 12));
              out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
              out += static_cast<char>(0x80 | (cp & 0x3F));
            }
            break;
          }
          default: out += e;
        }
      } else {
        out += c;
      }
    }
    if (p >= s.size()) Fail("unterminated string");
    ++p;
    return out;
  }
  Json Value() {
    Ws();
    if (p >= s.size()) Fail("unexpected end");
    Json v;
    char c = s[p];
    if (c == '{') {
      ++p;
      v.type = Json::Object;
      Ws();
      if (p < s.size() && s[p] == '}') {
        ++p;
        return v;
      }
      for (;;) {
        std::string k = Str();
        Expect(':');
        v.obj[k] = Value();
        Ws();
        if (p < s.size() && s[p] == ',') {
          ++p;
          continue;
        }
        Expect('}');
        return v;
      }
    }
    if (c == '[') {
      ++p;
      v.type = Json::Array;
      Ws();
      if (p < s.size() && s[p] == ']') {
        ++p;
        return v;
      }
      for (;;) {
        v.arr.push_back(Value());
        Ws();
        if (p < s.size() && s[p] == ',') {
          ++p;
          continue;
        }
        Expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.type = Json::String;
      v.str = Str();
      return v;
    }
    if (s.compare(p, 4, "true") == 0) {
      p += 4;
      v.type = Json::Bool;
      v.b = true;
      return v;
    }
    if (s.compare(p, 5, "false") == 0) {
      p += 5;
      v.type = Json::Bool;
      return v;
    }
    if (s.compare(p, 4, "null") == 0) {
      p += 4;
      return v;
    }
    char* end = nullptr;
    v.num = std::strtod(s.c_str() + p, &end);
    if (end == s.c_str() + p) Fail("bad value");
    p = static_cast<size_t>(end - s.c_str());
    v.type = Json::Number;
    return v;
  }
};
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
  Parser parser{text};
  Json v = parser.Value();
  parser.Ws();
  if (parser.p != text.size()) parser.Fail("trailing text");
  return v;
}

std::vector<Json> ParseJsonLines(const std::string& text) {
  std::vector<Json> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out.push_back(ParseJson(line));
  }
  return out;
}
