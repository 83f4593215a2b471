// ctest runs this program once per test suite: every suite the program holds must be among the
// tests ctest knows, or its cases would silently never run.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "support/process.h"

namespace {

TEST(CtestSuites, CtestRunsEverySuiteOnceAndNothingElse) {
  std::set<std::string> suites;
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  for (int i = 0; i < all.total_test_suite_count(); ++i)
    suites.insert(std::string(all.GetTestSuite(i)->name()) + ".*");

  ChildProcess ctest;
  ASSERT_TRUE(
      ctest.Start({SKORVANE_CTEST, "-N", "--test-dir", SKORVANE_TESTS_BUILD_DIR}, EnvironmentWith({}, {})));
  ASSERT_TRUE(ctest.Wait(180)) << "ctest -N did not end";
  ASSERT_EQ(ctest.ExitCode(), 0) << ctest.StderrText();

  // "  Test  #12: StarsTest.*"
  std::multiset<std::string> listed;
  std::istringstream lines(ctest.StdoutText());
  for (std::string line; std::getline(lines, line);) {
    const size_t test = line.find("Test ");
    const size_t colon = line.find(": ");
    if (test != std::string::npos && colon != std::string::npos && line.find('#') < colon)
      listed.insert(line.substr(colon + 2));
  }
  for (const std::string& s : suites) EXPECT_EQ(listed.count(s), 1u) << s;
  for (const std::string& t : listed) EXPECT_EQ(suites.count(t), 1u) << "not a suite of the program: " << t;
}

}  // namespace
