/*
 * Calls HandleCommandLine with argument lists as a shell would pass them and checks the status,
 * the text on each stream and the values handed back. Status -1 means that the game should go on
 * and start, 0 that help or version text was the whole job, and 2 that the arguments were refused.
 * A replay's name and a network request come back through optional pointers at the end of the
 * call, which the tests pass only where they look at them.
 */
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
  // The parser expects the program name in front, as in main; the vector is taken by value so that
  // it can be added here.
  args.insert(args.begin(), "skorvane");
  char* outBuf = nullptr;
  char* errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  std::FILE* out = open_memstream(&outBuf, &outLen);
  std::FILE* err = open_memstream(&errBuf, &errLen);
  Outcome o;
  o.status = HandleCommandLine(static_cast<int>(args.size()), args.data(), out, err);
  // The buffers and lengths of open_memstream are only valid after a flush or close, so both
  // streams are closed before anything is copied. The buffers then belong to the caller and are
  // freed below.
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
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // help begins with the usage line.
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
      // Refusals keep standard output empty and put the usage on the error stream, so a script
      // reading the output never mistakes it for a result.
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
    // Starts with a stale value, so the check shows that the call really wrote the name. In the
    // run without arguments below it shows that the name is emptied.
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

// --host [PORT] and --join ADDRESS[:PORT]: what the game opens, or status 2 for a bad value.
TEST(CommandLine, HostAndJoinTable) {
  struct Case {
    std::vector<const char*> args;
    int status;
    bool host, join;
    const char* address;
    int port;
  } cases[] = {
      {{"--host"}, -1, true, false, "", 0},
      {{"--host", "5000"}, -1, true, false, "", 5000},
      {{"--host", "0"}, 2, false, false, "", 0},
      {{"--host", "70000"}, 2, false, false, "", 0},
      {{"--host", "12a"}, 2, false, false, "", 0},
      {{"--join", "example.org"}, -1, false, true, "example.org", 0},
      {{"--join", "10.0.0.2:5000"}, -1, false, true, "10.0.0.2:5000", 0},
      {{"--join", "[::1]:9"}, -1, false, true, "[::1]:9", 0},
      {{"--join"}, 2, false, false, "", 0},
      {{"--join", "host:"}, 2, false, false, "", 0},
      {{"--join", "host:99999"}, 2, false, false, "", 0},
  };
  std::FILE* devnull = std::fopen("/dev/null", "w");
  for (const Case& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "skorvane");
    tnetrequest net;
    const int status =
        HandleCommandLine(static_cast<int>(args.size()), args.data(), devnull, devnull, nullptr, &net);
    EXPECT_EQ(status, c.status) << args[1] << " " << (args.size() > 2 ? args[2] : "");
    // After a refusal the request is not looked at, so the last four values in those rows are only
    // fillers.
    if (status != -1) continue;
    EXPECT_EQ(net.host, c.host) << args[1];
    EXPECT_EQ(net.join, c.join) << args[1];
    EXPECT_EQ(net.address, c.address) << args[1];
    EXPECT_EQ(net.port, c.port) << args[1];
  }
  std::fclose(devnull);
}
