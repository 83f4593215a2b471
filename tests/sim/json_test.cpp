// The harness's JSON against a stored sample of a short fixed run on a small level of our own: the
// state dump, the draw log and the audio log. Whatever writes them, the keys come in the same
// order and the values read back the same.
//
// The sample (fixtures/sim/json_sample/expected) was written before the writer moved to the JSON
// library. A run that changes on purpose (a new state key, other generated data) rewrites it with
// SKORVANE_WRITE_JSON_SAMPLE=1; look at the diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/level_fixture.h"
#include "support/sim_runner.h"

namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

const std::string kSample = std::string(SKORVANE_FIXTURES) + "/sim/json_sample/";

bool IsInteger(const ojson& v) {
  return v.is_number_integer();  // signed or unsigned
}

// Where got first differs from want, "" when it does not. Objects must list the same keys in the
// same order. A number written as an integer must have been one; a double may read back from
// either form (a whole double was written without a point before), but must read back equal.
std::string Difference(const ojson& want, const ojson& got, const std::string& at) {
  if (want.is_number() && got.is_number()) {
    if (IsInteger(got)) {
      if (!IsInteger(want)) return at + ": integer " + got.dump() + " where the sample has " + want.dump();
      return want == got ? "" : at + ": " + got.dump() + " instead of " + want.dump();
    }
    return want.get<double>() == got.get<double>() ? ""
                                                   : at + ": " + got.dump() + " instead of " + want.dump();
  }
  if (want.type() != got.type()) return at + ": " + got.dump() + " instead of " + want.dump();
  if (want.is_array()) {
    if (want.size() != got.size())
      return at + ": " + std::to_string(got.size()) + " entries instead of " + std::to_string(want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      std::string d = Difference(want[i], got[i], at + "[" + std::to_string(i) + "]");
      if (!d.empty()) return d;
    }
    return "";
  }
  if (want.is_object()) {
    auto w = want.begin();
    auto g = got.begin();
    for (; w != want.end() && g != got.end(); ++w, ++g) {
      if (w.key() != g.key())
        return at + ": key \"" + g.key() + "\" where the sample has \"" + w.key() + "\"";
      std::string d = Difference(w.value(), g.value(), at + "." + w.key());
      if (!d.empty()) return d;
    }
    if (w != want.end()) return at + ": \"" + w.key() + "\" is missing";
    if (g != got.end()) return at + ": \"" + g.key() + "\" is not in the sample";
    return "";
  }
  return want == got ? "" : at + ": " + got.dump() + " instead of " + want.dump();
}

// One value per line (the logs), as an array; a state dump is one line.
ojson ParseLines(const std::string& text) {
  ojson out = ojson::array();
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") != std::string::npos) out.push_back(ojson::parse(line));
  }
  return out;
}

TEST(HarnessJsonSample, TheComparisonCatchesOrderTypeAndValue) {
  const ojson sample = ojson::parse(R"({"a":1,"b":[0.5,"#FF00FF00"],"c":{"d":true}})");
  struct Case {
    const char* got;
    const char* difference;
  } cases[] = {
      {R"({"a":1,"b":[0.5,"#FF00FF00"],"c":{"d":true}})", ""},
      {R"({"a":1.0,"b":[0.5,"#FF00FF00"],"c":{"d":true}})", ""},  // a whole double, written with a point
      {R"({"b":[0.5,"#FF00FF00"],"a":1,"c":{"d":true}})", R"(s: key "b" where the sample has "a")"},
      {R"({"a":1,"b":[0.5000000000000001,"#FF00FF00"],"c":{"d":true}})",
       "s.b[0]: 0.5000000000000001 instead of 0.5"},
      {R"({"a":1,"b":[1,"#FF00FF00"],"c":{"d":true}})", "s.b[0]: integer 1 where the sample has 0.5"},
      {R"({"a":1,"b":[0.5,"#ff00ff00"],"c":{"d":true}})", R"(s.b[1]: "#ff00ff00" instead of "#FF00FF00")"},
      {R"({"a":1,"b":[0.5],"c":{"d":true}})", "s.b: 1 entries instead of 2"},
      {R"({"a":1,"b":[0.5,"#FF00FF00"],"c":{}})", R"(s.c: "d" is missing)"},
      {R"({"a":1,"b":[0.5,"#FF00FF00"],"c":{"d":1}})", "s.c.d: 1 instead of true"},
  };
  for (const Case& c : cases) EXPECT_EQ(Difference(sample, ojson::parse(c.got), "s"), c.difference) << c.got;
}

TEST(HarnessJsonSample, StateDrawLogAndAudioLogMatchTheStoredSample) {
  if (!fs::exists(std::string(SKORVANE_GAME_DIR) + "/Level/levels.txt"))
    GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
  LevelFixture fx("jsonsample");
  for (const char* folder : {"Level", "Enm"}) {
    fs::copy(kSample + folder, fx.dir() + folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // The fire key held from frame 2 on: shots and their samples.
  WriteFile(fx.dir() + "run.script", "2 key 157 down\n");
  const SimResult r =
      RunSim({"--program-folder", fx.dir(), "--null-device", "--level", "0", "--frames", "30", "--script",
              fx.dir() + "run.script", "--state", "30:" + fx.dir() + "state.json", "--draw-log",
              "30:" + fx.dir() + "draw.jsonl", "--audio-log", fx.dir() + "audio.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;

  const char* rewrite = std::getenv("SKORVANE_WRITE_JSON_SAMPLE");
  for (const char* file : {"state.json", "draw.jsonl", "audio.jsonl"}) {
    SCOPED_TRACE(file);
    const std::string output = ReadFile(fx.dir() + file);
    ASSERT_FALSE(output.empty());
    if (rewrite && std::string(rewrite) == "1") {
      WriteFile(kSample + "expected/" + file, output);
      continue;
    }
    const std::string sample = ReadFile(kSample + "expected/" + file);
    ASSERT_FALSE(sample.empty()) << "no sample " << kSample << "expected/" << file;
    EXPECT_EQ(Difference(ParseLines(sample), ParseLines(output), file), "");
  }
  if (rewrite && std::string(rewrite) == "1")
    GTEST_SKIP() << "sample rewritten in " << kSample << "expected/";
}

}  // namespace
