// A small streaming JSON writer for the harness's state dumps and logs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(const std::string& key);
  JsonWriter& Int(int64_t v);
  JsonWriter& Double(double v);
  JsonWriter& Bool(bool v);
  JsonWriter& Null();
  // Game text (Windows-1252) written as UTF-8.
  JsonWriter& String(const std::string& text);
  // "#AARRGGBB"
  JsonWriter& Colour(uint32_t argb);

  // key + value in one call
  JsonWriter& Field(const std::string& key, int64_t v) { return Key(key).Int(v); }
  JsonWriter& Field(const std::string& key, int32_t v) { return Key(key).Int(v); }
  JsonWriter& Field(const std::string& key, uint32_t v) { return Key(key).Int(v); }
  JsonWriter& Field(const std::string& key, uint8_t v) { return Key(key).Int(v); }
  JsonWriter& Field(const std::string& key, double v) { return Key(key).Double(v); }
  JsonWriter& Field(const std::string& key, bool v) { return Key(key).Bool(v); }
  JsonWriter& Field(const std::string& key, const std::string& v) { return Key(key).String(v); }
  JsonWriter& Field(const std::string& key, const char* v) { return Key(key).String(v); }
  JsonWriter& ColourField(const std::string& key, uint32_t v) { return Key(key).Colour(v); }

  const std::string& str() const { return out_; }

 private:
  void Separate();
  void RawString(const std::string& text);
  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written yet
  bool afterKey_ = false;
};
