#include "shell/commandline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct Outcome {
  int status;
  std::string out, err;
};

Outcome Call(std::vector<const char*> args) {
  args.insert(args.begin(), "skorvane");
  char* outBuf = nullptr;
  char* errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  std::FILE* out = open_memstream(&outBuf, &outLen);
  std::FILE* err = open_memstream(&errBuf, &errLen);
  Outcome o;
  o.status = HandleCommandLine(static_cast<int>(args.size()), args.data(), out, err);
  std::fclose(out);
  std::fclose(err);
  o.out.assign(outBuf, outLen);
  o.err.assign(errBuf, errLen);
  std::free(outBuf);
  std::free(errBuf);
  return o;
}
}  // namespace

TEST(CommandLine, OnlyHelpAndVersionAreUnderstood) {
  Outcome none = Call({});
  EXPECT_EQ(none.status, -1);
  EXPECT_EQ(none.out + none.err, "");

  Outcome version = Call({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("skorvane ") + GameVersion() + "\n");
  EXPECT_EQ(version.err, "");

  Outcome help = Call({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Aufruf: skorvane [--help | --version | [--replay] DATEI | --host [PORT] | --join "
                           "ADRESSE[:PORT]]\n",
                           0),
            0u)
      << help.out;
  EXPECT_NE(help.out.find("XDG_DATA_HOME"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const std::vector<std::vector<const char*>> wrong = {
      {"-h"}, {"--Help"}, {"--fullscreen"}, {""}, {"--help", "--version"}, {"--version", "x"}};
  // A replay is one file, alone or after --replay.
  const std::vector<std::vector<const char*>> wrongReplay = {
      {"--replay"}, {"--replay", ""}, {"a", "b"}, {"--replay", "a", "b"}};
  for (const auto* list : {&wrong, &wrongReplay}) {
    for (const auto& args : *list) {
      Outcome o = Call(args);
      EXPECT_EQ(o.status, 2) << args[0];
      EXPECT_EQ(o.out, "") << args[0];
      EXPECT_NE(o.err.find("Aufruf: skorvane"), std::string::npos) << args[0];
    }
  }
  EXPECT_NE(Call({"--fullscreen"}).err.find("--fullscreen"), std::string::npos);
}

TEST(CommandLine, AReplayIsNamedAloneOrAfterReplay) {
  struct Case {
    std::vector<const char*> args;
    std::string file;
  } cases[] = {{{"run.skvreplay"}, "run.skvreplay"},
               {{"--replay", "/tmp/x y.skvreplay"}, "/tmp/x y.skvreplay"},
               {{"--replay", "-odd"}, "-odd"}};
  for (const Case& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "skorvane");
    std::string file = "old";
    std::FILE* devnull = std::fopen("/dev/null", "w");
    EXPECT_EQ(HandleCommandLine(static_cast<int>(args.size()), args.data(), devnull, devnull, &file), -1);
    std::fclose(devnull);
    EXPECT_EQ(file, c.file);
  }
  std::string file = "old";
  const char* none[] = {"skorvane"};
  EXPECT_EQ(HandleCommandLine(1, none, stdout, stderr, &file), -1);
  EXPECT_EQ(file, "");
}
